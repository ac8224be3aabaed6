// Placeholder of the new-equipment offer until its screen lands.
#pragma once

#include <cstdint>

// The finished battle's date and the next battle's date the campaign keeps for the offer.
extern int16_t gOfferFromYear, gOfferFromMonth, gOfferToYear, gOfferToMonth;
// The offer of a nation's equipment that became available between the two dates.
void ShowNewEquipmentScreen(int nation, int fromYear, int fromMonth, int toYear, int toMonth);
