// What the headless backend lets tests see and answer.
#pragma once

#include <string>
#include <vector>

#include "platform/Display.h"

struct NullBoxRecord {
    std::string caption;
    std::string text;
    int type;
    int answer;
};

const std::vector<NullBoxRecord>& NullVideoBoxes();

// Called with every page the headless backend is given to show, and its palette (tests follow fades with it).
using NullPresentWatch = void (*)(const uint8_t* pixels, const DdPaletteEntry* palette);
void NullVideoWatchPresents(NullPresentWatch watch);
