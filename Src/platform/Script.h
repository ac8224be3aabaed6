// Timed input scripts: mouse, keys, text and message-box answers fed to the queue, for tests and headless runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ScriptPlayer {
public:
    bool Load(const std::string& path);
    void Start(uint32_t now) { start_ = now; }
    // Runs every due step; at the end of the script the window is asked to close, unless it holds.
    bool Deliver(uint32_t now);
    // The time the next step is due, or false when none is left.
    bool NextDue(uint32_t& due) const;
    bool loaded() const { return !events_.empty() || loaded_; }
    bool hold = false;

private:
    struct Event {
        uint32_t at;
        std::string verb;
        std::vector<std::string> args;
        int line;
    };
    void Run(const Event& e);
    std::vector<Event> events_;
    size_t next_ = 0;
    uint32_t start_ = 0;
    bool closed_ = false;
    bool loaded_ = false;
};

// Answers queued by scripts for the next system message boxes.
bool TakeScriptedAnswer(int& answer);
