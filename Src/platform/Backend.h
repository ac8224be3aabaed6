// The video backends behind the window and the display: what each must do, and the input they feed in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Display.h"

class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    virtual bool OpenWindow(const char* title) = 0;
    virtual void CloseWindow() {}
    virtual void RaiseWindow() {}
    // Shows a 640 x 480 page with its palette (and the dialog layer when one is up).
    virtual void Present(const uint8_t* pixels, const DdPaletteEntry* palette) {}
    // Takes input into the queue, waiting up to `waitMs` for something to happen.
    virtual void Pump(uint32_t waitMs) = 0;
    virtual void SetSystemCursor(bool visible) {}
    virtual bool HasFocus() { return true; }
    // A modal system box; type MB_OK / MB_YESNO / MB_RETRYCANCEL, the answer ID...
    virtual int MessageBox(const char* text, const char* caption, int type) = 0;
    virtual bool IsHeadless() const { return false; }
    // Whether pages can be shown at all; the display refuses to start otherwise.
    virtual bool DisplayAvailable() { return true; }
};

std::unique_ptr<VideoBackend> MakeNullVideo(const std::string& params);
std::unique_ptr<VideoBackend> MakeSdlVideo(const std::string& params);
VideoBackend* CurrentVideo();

// Input the backends feed into the queue, in logical 640 x 480 coordinates.
void InputMouseMove(int x, int y);
void InputMouseButton(bool right, bool down);
void InputKey(uint32_t vk, bool down, bool repeat);
void InputChar(uint8_t ch);
void InputActivate(bool active);
void InputClose();
void InputRaiseRequest();
// Whether the UI thread is the caller.
bool OnUiThread();
void MarkUiThread();
// The single-instance listener is polled by the backends while they pump.
void PollSingleInstance();
