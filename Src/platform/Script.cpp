// Timed input scripts: each line a step, "wait MS" moves the script's clock on.
#include "platform/Script.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>

#include "platform/Backend.h"
#include "platform/Window.h"
#include "platform/Banned.h"

namespace {
// Plays a text file of timed steps as if a user were at the mouse and keyboard. Load turns each
// line into an event with an offset in milliseconds, Start sets the moment the offsets count from,
// and Deliver, called again and again with the current time, hands due events to Run, which feeds
// the input queue. Message-box answers take another way: Run appends them to gAnswers, shared by
// all players, and TakeScriptedAnswer removes them in the same order.
std::deque<int> gAnswers;

// Answers 0 for an unknown name. Letters and digits have their upper-case ASCII code as key code,
// so "a" gives 65; "F12" gives VK_F1 + 11, and "F25" gives 0. The plus key needs its name, since
// Run splits combinations at '+'.
uint32_t ParseKeyName(std::string name) {
    for (auto& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    static const struct {
        const char* name;
        uint32_t vk;
    } names[] = {{"ESC", VK_ESCAPE},  {"ESCAPE", VK_ESCAPE}, {"ENTER", VK_RETURN},      {"RETURN", VK_RETURN},
                 {"SPACE", VK_SPACE}, {"BACK", VK_BACK},     {"BACKSPACE", VK_BACK},    {"TAB", VK_TAB},
                 {"UP", VK_UP},       {"DOWN", VK_DOWN},     {"LEFT", VK_LEFT},         {"RIGHT", VK_RIGHT},
                 {"HOME", VK_HOME},   {"END", VK_END},       {"INSERT", VK_INSERT},     {"DELETE", VK_DELETE},
                 {"ADD", VK_ADD},     {"PLUS", VK_ADD},      {"SUBTRACT", VK_SUBTRACT}, {"MINUS", VK_SUBTRACT},
                 {"SHIFT", VK_SHIFT}, {"CTRL", VK_CONTROL},  {"ALT", VK_MENU},          {"PGUP", VK_PRIOR},
                 {"PGDN", VK_NEXT}};
    for (auto& n : names)
        if (name == n.name) return n.vk;
    if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        int f = std::atoi(name.c_str() + 1);
        if (f >= 1 && f <= 24) return VK_F1 + uint32_t(f - 1);
    }
    if (name.size() == 1 && (std::isalnum(static_cast<unsigned char>(name[0])))) return uint32_t(name[0]);
    return 0;
}

}  // namespace

// Leaves answer untouched when the queue is empty, so callers put their default there first.
bool TakeScriptedAnswer(int& answer) {
    if (gAnswers.empty()) return false;
    answer = gAnswers.front();
    gAnswers.pop_front();
    return true;
}

bool ScriptPlayer::NextDue(uint32_t& due) const {
    if (next_ >= events_.size()) return false;
    due = start_ + events_[next_].at;
    return true;
}

bool ScriptPlayer::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "vornak: cannot read input script %s\n", path.c_str());
        return false;
    }
    std::string line;
    uint32_t t = 0;
    int number = 0;
    while (std::getline(in, line)) {
        number++;
        // A '#' starts a comment except on a line beginning with "text ", where it may be part of
        // what is typed.
        if (size_t hash = line.find('#'); hash != std::string::npos && line.rfind("text ", 0) != 0) line.resize(hash);
        std::stringstream ls(line);
        Event e;
        e.line = number;
        if (!(ls >> e.verb)) continue;
        if (e.verb == "text") {
            std::string rest;
            std::getline(ls, rest);
            // Only the blank that separates the verb goes; further leading blanks are typed.
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            e.args.push_back(rest);
        } else {
            std::string a;
            while (ls >> a) e.args.push_back(a);
        }
        // Waits add up and are not stored as events: "wait 500", "key A", "wait 250", "key B" puts
        // the keys at 500 and 750. Steps with no wait between them share one time.
        if (e.verb == "wait") {
            t += e.args.empty() ? 0 : uint32_t(std::strtoul(e.args[0].c_str(), nullptr, 10));
            continue;
        }
        e.at = t;
        events_.push_back(e);
    }
    loaded_ = true;
    return true;
}

bool ScriptPlayer::Deliver(uint32_t now) {
    bool any = false;
    // The signed difference survives the wrap of the 32-bit clock: with now at 5 and a step due at
    // 0xFFFFFFF0 it is 21, so the step is due.
    while (next_ < events_.size() && int32_t(now - (start_ + events_[next_].at)) >= 0) {
        Run(events_[next_++]);
        any = true;
    }
    // Checked after the steps have run, so a final "hold" still prevents the close. closed_ keeps
    // the request to one.
    if (next_ >= events_.size() && !hold && !closed_) {
        closed_ = true;
        InputClose();
        any = true;
    }
    return any;
}

void ScriptPlayer::Run(const Event& e) {
    auto Key = [](uint32_t vk, bool down) {
        if (vk) InputKey(vk, down, false);
    };
    auto arg = [&](size_t i) { return i < e.args.size() ? e.args[i] : std::string(); };
    auto num = [&](size_t i) { return int(std::strtol(arg(i).c_str(), nullptr, 10)); };
    if (e.verb == "move") {
        InputMouseMove(num(0), num(1));
    } else if (e.verb == "down" || e.verb == "up") {
        InputMouseButton(arg(0) == "right", e.verb == "down");
    } else if (e.verb == "click" || e.verb == "rclick") {
        bool right = e.verb == "rclick" || arg(2) == "right";
        InputMouseMove(num(0), num(1));
        InputMouseButton(right, true);
        InputMouseButton(right, false);
    } else if (e.verb == "key" || e.verb == "keydown" || e.verb == "keyup") {
        std::vector<uint32_t> keys;
        std::stringstream ks(arg(0));
        std::string part;
        while (std::getline(ks, part, '+')) keys.push_back(ParseKeyName(part));
        // Only the last key of a combination must be known; an unknown one before it is skipped by
        // Key. "CTRL+S" presses CTRL, then S, and releases them in reverse.
        if (keys.empty() || keys.back() == 0) {
            std::fprintf(stderr, "vornak: script line %d: unknown key \"%s\"\n", e.line, arg(0).c_str());
            return;
        }
        if (e.verb != "keyup")
            for (uint32_t k : keys) Key(k, true);
        if (e.verb != "keydown")
            for (size_t i = keys.size(); i-- > 0;) Key(keys[i], false);
    } else if (e.verb == "text") {
        // Bytes go on as they stand in the script file, with no conversion from UTF-8.
        for (unsigned char c : arg(0)) InputChar(c);
    } else if (e.verb == "char") {
        InputChar(uint8_t(num(0)));
    } else if (e.verb == "activate") {
        InputActivate(num(0) != 0);
    } else if (e.verb == "close") {
        InputClose();
    } else if (e.verb == "answer") {
        std::string a = arg(0);
        gAnswers.push_back(a == "YES"      ? IDYES
                           : a == "NO"     ? IDNO
                           : a == "CANCEL" ? IDCANCEL
                           : a == "RETRY"  ? IDRETRY
                                           : IDOK);
    } else if (e.verb == "screenshot") {
        Key(VK_F11, true);
        Key(VK_F11, false);
    } else if (e.verb == "hold") {
        hold = true;
    } else {
        std::fprintf(stderr, "vornak: script line %d: unknown step \"%s\"\n", e.line, e.verb.c_str());
    }
}
