// Thin stand-ins for the routines of other modules that movement and combat call, until those modules land
// (each goes when its real routine is written, so a twin is a link error, never a silent choice); none of them
// draws from the dice.
#include "world/CombatPending.h"

#include "world/Move.h"
#include "world/Path.h"
#include "world/RulesPending.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "platform/Banned.h"
