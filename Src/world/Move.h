// Movement range and occupancy.
#pragma once

void ClearMoveGrid();
