// Button and panel drawing, highlight and button animations.
#pragma once

void RunButtonAnimations();
void SetHighlightedButton(int index);
