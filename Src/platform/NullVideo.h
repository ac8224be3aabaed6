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
// The next system message box gets this answer (IDOK, IDYES, ...).
void NullVideoQueueAnswer(int answer);
