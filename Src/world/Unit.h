// The unit table and the unit life cycle.
#pragma once

void ClearUnitTable();
