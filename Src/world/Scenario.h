// The scenario record, scenario files and the scenario list.
#pragma once

void FreeScenarioList();
