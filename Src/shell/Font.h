// Fonts, text drawing, the fixed text boxes and the hover help.
#pragma once

#include <cstdint>

bool LoadFont();
void FreeFont();
void EmptyTextHook();
void HideHelpText();
void RepaintTextBox(int box);
