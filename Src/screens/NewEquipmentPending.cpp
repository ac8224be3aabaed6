// Placeholder of the new-equipment offer: it behaves as an offer with nothing in it.
#include "screens/NewEquipmentPending.h"

#include "screens/Screens.h"
#include "platform/Banned.h"

int16_t gOfferFromYear = 99, gOfferFromMonth = 0, gOfferToYear = 99, gOfferToMonth = 0;

void ShowNewEquipmentScreen(int, int, int, int, int) { CloseNewEquipmentScreen(); }
