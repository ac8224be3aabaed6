// The deployment list the turn-start panel and the map's deploy button ask for.
#pragma once

#include "screens/Deploy.h"
