// What the headless backend lets tests see and answer.
#pragma once

#include <string>
#include <vector>

struct NullBoxRecord {
    std::string caption;
    std::string text;
    int type;
    int answer;
};

const std::vector<NullBoxRecord>& NullVideoBoxes();
