// Modal loops, waits, message boxes, text entry, popup menus and the text box overlay (declared in Gui.h).
#pragma once

#include "shell/Gui.h"
