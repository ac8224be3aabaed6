// The SDL2 video backend: a resizable window showing the 640 x 480 page scaled with its aspect kept, drawn into the
// window's surface or, when asked, through SDL's renderer.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Script.h"
#include "platform/Window.h"
#include "platform/Banned.h"

namespace {
// Shows the game's 640 x 480 paletted page in an SDL window and turns SDL events into the game's
// input calls. MakeSdlVideo reads the parameters before Start, because they decide which hints are
// set; OpenWindow then prepares either a texture or a kept page surface. Present stores a page and
// calls Show, which also repaints after a resize or expose. Pump drains the event queue through
// Handle. On the surface path, drawing and mouse positions both rely on Fit, so a click lands on
// the pixel the user sees.
uint32_t MapKey(SDL_Keycode k) {
    // SDL's letter keycodes are lower-case ASCII, while the game's key codes are the upper-case
    // letters.
    if (k >= SDLK_a && k <= SDLK_z) return uint32_t('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return uint32_t('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + uint32_t(k - SDLK_F1);
    switch (k) {
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_UP: return VK_UP;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_HOME: return VK_HOME;
        case SDLK_END: return VK_END;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_KP_PLUS: return VK_ADD;
        case SDLK_KP_MINUS: return VK_SUBTRACT;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT: return VK_MENU;
        // Handle drops a key that maps to 0.
        default: return 0;
    }
}

// UTF-8 text input to Windows-1252 bytes; what has no code there is dropped.
void PostUtf8(const char* text) {
    // Entry i is the character of byte 0x80 + i, so U+20AC at index 0 becomes 0x80. A 0 marks a
    // byte with no character, and the match below skips it.
    static const uint16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t cp;
        int len;
        // The lead byte gives the length and the top bits. For C3 A9, 0xC3 & 0x1F is 3, and (3 <<
        // 6) | 0x29 is 0xE9, which is posted as it is.
        if (*p < 0x80)
            cp = *p, len = 1;
        else if ((*p & 0xE0) == 0xC0)
            cp = *p & 0x1F, len = 2;
        else if ((*p & 0xF0) == 0xE0)
            cp = *p & 0x0F, len = 3;
        else
            cp = *p & 0x07, len = 4;
        for (int i = 1; i < len; i++) {
            // A sequence cut short ends at the first byte that does not continue it. The closing
            // zero counts as such a byte, so p never runs past the end of the text. 0xFFFD matches
            // no range below and is dropped.
            if ((p[i] & 0xC0) != 0x80) {
                len = i;
                cp = 0xFFFD;
                break;
            }
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        p += len;
        // Codes below 0x20 and 0x7F are not posted as text; keys such as Enter and Backspace
        // arrive through MapKey instead. From 0xA0 to 0xFF, Windows-1252 and Unicode agree.
        if (cp >= 0x20 && cp < 0x7F)
            InputChar(uint8_t(cp));
        else if (cp >= 0xA0 && cp <= 0xFF)
            InputChar(uint8_t(cp));
        else
            for (int i = 0; i < 32; i++)
                if (high[i] && high[i] == cp) InputChar(uint8_t(0x80 + i));
    }
}

// Three flags build on each other: started_ means SDL's video is up, ready_ that a window can be
// drawn into, and haveFrame_ that there is a page to draw again. Calls that come too early do
// nothing or answer as if no display existed, so the object can be used even after Start has
// failed.
class SdlVideo : public VideoBackend {
public:
    // A script drives a real window too, for the smoke test under a virtual X server.
    void LoadScript(const std::string& path) { scripted_ = script_.Load(path); }
    // The renderer scales on the graphics stack; the default draws into the window's own surface, which keeps
    // the GL libraries (and their tens of megabytes) out of a program that shows one small paletted picture.
    void UseRenderer() { useRenderer_ = true; }
    // Run once, after the parameters are known and before OpenWindow. On failure started_ stays
    // false and the backend goes on without a display.
    bool Start() {
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // The hints must be in place before the window surface or the texture is created.
        // Acceleration "0" stops SDL from putting a renderer behind the window surface.
        if (useRenderer_)
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        else
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "vornak: cannot start the display: %s\n", SDL_GetError());
            return false;
        }
        // With no display SDL falls back to drawing nowhere; a window no one can see would run on unnoticed.
        const char* driver = SDL_GetCurrentVideoDriver();
        // A driver without a screen is accepted when the environment names it. The search covers
        // the whole variable, so a name within a list counts as well.
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
            !(asked && std::strstr(asked, driver))) {
            std::fprintf(stderr, "vornak: cannot start the display: no display to open a window on\n");
            // Undone here because the destructor quits only what started_ vouches for.
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return false;
        }
        started_ = true;
        return true;
    }
    bool DisplayAvailable() override { return ready_; }
    // The window and what hangs on it must go while SDL's video is still running.
    ~SdlVideo() override {
        CloseWindow();
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Without a display the window exists in name only, so that start-up reaches the display step and says why.
    bool OpenWindow(const char* title) override {
        if (!started_) return true;
        int scale = 2;
        SDL_Rect usable;
        // Opens at 1280 x 960 when that fits with 40 points of height to spare, else at 640 x 480.
        // A usable area of 1366 x 768 leaves 728, less than 960, so the scale drops to 1. With
        // unknown bounds it stays 2.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            while (scale > 1 && (640 * scale > usable.w || 480 * scale > usable.h - 40)) scale--;
        }
        window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale, 480 * scale,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        // Failures from here on still answer true. ready_ stays false, so DisplayAvailable reports
        // the trouble and Present does nothing.
        if (!window_) {
            std::fprintf(stderr, "vornak: cannot open the window: %s\n", SDL_GetError());
            return true;
        }
        SDL_SetWindowMinimumSize(window_, 640, 480);
        // Whatever was created before a failure stays in the members until CloseWindow frees it.
        if (useRenderer_ ? !OpenRenderer() : !OpenSurface()) {
            std::fprintf(stderr, "vornak: cannot draw into the window: %s\n", SDL_GetError());
            return true;
        }
        ready_ = true;
        SDL_StartTextInput();
        SDL_ShowCursor(SDL_DISABLE);
        // Script times count from the open window, so a slow start does not use up the first
        // waits.
        script_.Start(PlatTime());
        return true;
    }

    void CloseWindow() override {
        // Dependents go first: the texture belongs to the renderer, and the renderer to the
        // window. The window's own surface is SDL's and is not freed here. The pointers are
        // cleared because the destructor calls this again.
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (converted_) SDL_FreeSurface(converted_);
        if (page_) SDL_FreeSurface(page_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        converted_ = nullptr;
        page_ = nullptr;
        window_ = nullptr;
        ready_ = false;
        haveFrame_ = false;
    }

    void RaiseWindow() override {
        if (!window_) return;
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
    }

    // The page and palette are copied or converted during the call, so a later repaint does not
    // need the caller's buffers.
    void Present(const uint8_t* pixels, const DdPaletteEntry* palette) override {
        if (!ready_) return;
        if (useRenderer_)
            UploadTexture(pixels, palette);
        else
            KeepPage(pixels, palette);
        // Set before Show, which draws nothing without it.
        haveFrame_ = true;
        Show();
    }

    void Pump(uint32_t waitMs) override {
        PollSingleInstance();
        if (!started_) {
            // Without a display the wait still takes place, so a caller that loops on Pump keeps
            // its pace.
            PlatClockWaitUntil(PlatTime() + waitMs);
            return;
        }
        // After a scripted step the queue is only polled, so the caller can react at once. The
        // script is looked at once per call; a step falling due during the wait runs on the next
        // one.
        if (scripted_ && script_.Deliver(PlatTime())) waitMs = 0;
        SDL_Event e;
        // Only the first event is waited for; the rest are taken without blocking until the queue
        // is empty.
        bool got = waitMs ? SDL_WaitEventTimeout(&e, int(waitMs)) != 0 : SDL_PollEvent(&e) != 0;
        while (got) {
            Handle(e);
            got = SDL_PollEvent(&e) != 0;
        }
    }

    void SetSystemCursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

    bool HasFocus() override { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS); }
    // A backend whose display did not start counts as headless.
    bool IsHeadless() const override { return !started_; }

    // The button ids are the answers themselves, so SDL's result needs no translation. Return
    // picks the first button, and Escape picks No or Cancel where there are two.
    int MessageBox(const char* text, const char* caption, int type) override {
        SDL_MessageBoxButtonData buttons[2];
        int count = 1;
        if (type == MB_YESNO) {
            buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
            buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
            count = 2;
        } else if (type == MB_RETRYCANCEL) {
            buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDRETRY, "Retry"};
            buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
            count = 2;
        } else {
            buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK,
                          "OK"};
        }
        SDL_MessageBoxData data{};
        data.flags = SDL_MESSAGEBOX_INFORMATION;
        data.window = window_;
        data.title = caption;
        data.message = text;
        data.numbuttons = count;
        data.buttons = buttons;
        int answer = -1;
        std::fprintf(stderr, "%s: %s\n", caption, text);
        // A scripted run shows no box, as no one would be there to click it. The default is Yes,
        // Cancel or OK by type, unless the script has queued an answer.
        if (scripted_) {
            answer = type == MB_YESNO ? IDYES : (type == MB_RETRYCANCEL ? IDCANCEL : IDOK);
            TakeScriptedAnswer(answer);
            return answer;
        }
        // The system cursor may be hidden over the game's window, and the user needs it to click a
        // button. Afterwards it returns to the state PlatSystemCursorShown reports.
        SDL_ShowCursor(SDL_ENABLE);
        // SDL answers -1 when the box is closed without a choice. That, like a failure to show it,
        // counts as No, Cancel or OK, so nothing is agreed to by accident.
        if (SDL_ShowMessageBox(&data, &answer) != 0 || answer < 0)
            answer = type == MB_YESNO ? IDNO : (type == MB_RETRYCANCEL ? IDCANCEL : IDOK);
        SDL_ShowCursor(PlatSystemCursorShown() ? SDL_ENABLE : SDL_DISABLE);
        return answer;
    }

private:
    bool OpenRenderer() {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        // Drawing in software is the second choice, for systems with no accelerated renderer.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return false;
        // The logical size makes SDL scale and centre the picture, and also converts mouse events
        // to page coordinates, on which MouseTo relies.
        SDL_RenderSetLogicalSize(renderer_, 640, 480);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480);
        if (!texture_) return false;
        UpdateIntegerScale();
        return true;
    }

    bool OpenSurface() {
        // The last page shown, kept with its palette so that an expose or a resize can draw it again.
        page_ = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 8, SDL_PIXELFORMAT_INDEX8);
        // The window surface is fetched here only to learn whether there is one. Show asks for it
        // again each time, because a resize makes the old one invalid.
        return page_ && SDL_GetWindowSurface(window_);
    }

    // Palette entries become opaque ARGB words to match the texture's format: red 1, green 2, blue
    // 3 gives 0xFF010203. If the lock fails, the texture is left alone.
    void UploadTexture(const uint8_t* pixels, const DdPaletteEntry* palette) {
        uint32_t lut[256];
        for (int i = 0; i < 256; i++)
            lut[i] =
                0xFF000000u | (uint32_t(palette[i].red) << 16) | (uint32_t(palette[i].green) << 8) | palette[i].blue;
        void* dst;
        int pitch;
        if (SDL_LockTexture(texture_, nullptr, &dst, &pitch) != 0) return;
        for (int y = 0; y < 480; y++) {
            // A texture row may be longer than 640 pixels in memory, so rows are found by pitch,
            // which counts bytes.
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst) + y * pitch);
            const uint8_t* src = pixels + y * 640;
            for (int x = 0; x < 640; x++) row[x] = lut[src[x]];
        }
        SDL_UnlockTexture(texture_);
    }

    // Copies row by row because the surface's pitch may differ from 640. The colours are kept
    // twice: in the surface's palette for SDL's blits, and in colours_ for ScaleInto.
    void KeepPage(const uint8_t* pixels, const DdPaletteEntry* palette) {
        for (int y = 0; y < 480; y++)
            std::memcpy(static_cast<uint8_t*>(page_->pixels) + y * page_->pitch, pixels + y * 640, 640);
        for (int i = 0; i < 256; i++) colours_[i] = {palette[i].red, palette[i].green, palette[i].blue, 255};
        SDL_SetPaletteColors(page_->format->palette, colours_, 0, 256);
    }

    // Draws the last frame again, scaled to the window as it is now.
    void Show() {
        if (!haveFrame_) return;
        if (useRenderer_) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_RenderPresent(renderer_);
            return;
        }
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (!s) return;
        SDL_Rect d = Fit(s->w, s->h);
        // A window surface too small for even one pixel of picture would otherwise lead to a
        // division by zero in the scaling.
        if (d.w <= 0 || d.h <= 0) return;
        // The bars around the picture; a new surface after a resize holds whatever its memory held.
        const SDL_Rect bars[4] = {{0, 0, s->w, d.y},
                                  {0, d.y + d.h, s->w, s->h - d.y - d.h},
                                  {0, d.y, d.x, d.h},
                                  {d.x + d.w, d.y, s->w - d.x - d.w, d.h}};
        SDL_FillRects(s, bars, 4, SDL_MapRGB(s->format, 0, 0, 0));
        // ScaleInto writes whole 32-bit words, so surfaces of another depth go through SDL's own
        // conversion.
        if (s->format->BytesPerPixel == 4)
            ScaleInto(s, d);
        else
            ConvertAndScale(s, d);
        SDL_UpdateWindowSurface(window_);
    }

    // Nearest-sample scaling straight from the paletted page into a 32-bit window surface.
    void ScaleInto(SDL_Surface* s, const SDL_Rect& d) {
        // Built anew for each drawing, since both the palette and the surface's format may have
        // changed.
        uint32_t lut[256];
        for (int i = 0; i < 256; i++) lut[i] = SDL_MapRGB(s->format, colours_[i].r, colours_[i].g, colours_[i].b);
        // The column table depends on the width alone and is kept until that changes. At a width
        // of 1280, columns 0 and 1 read source column 0, and columns 2 and 3 read column 1. The
        // last one reads 1279 * 640 / 1280 = 639, still inside the page.
        if (int(column_.size()) != d.w) {
            column_.resize(size_t(d.w));
            for (int x = 0; x < d.w; x++) column_[size_t(x)] = x * 640 / d.w;
        }
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
        uint8_t* base = static_cast<uint8_t*>(s->pixels) + d.y * s->pitch + d.x * 4;
        const uint8_t* page = static_cast<const uint8_t*>(page_->pixels);
        int lastSource = -1;
        for (int y = 0; y < d.h; y++) {
            uint32_t* row = reinterpret_cast<uint32_t*>(base + y * s->pitch);
            int sy = y * 480 / d.h;
            // When enlarged, several rows share one source row, and copying the finished row above
            // saves the lookups. At a height of 960 every second row is a copy. lastSource starts
            // at -1, so the first row is always drawn and y - 1 never falls below 0.
            if (sy == lastSource) {
                std::memcpy(row, base + (y - 1) * s->pitch, size_t(d.w) * 4);
                continue;
            }
            lastSource = sy;
            const uint8_t* src = page + sy * page_->pitch;
            for (int x = 0; x < d.w; x++) row[x] = lut[src[column_[size_t(x)]]];
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    }

    // Other depths: convert to the window's format at 640 x 480, then let SDL stretch within one format.
    void ConvertAndScale(SDL_Surface* s, SDL_Rect d) {
        // The converted page is reused between frames and rebuilt only when the window's format
        // changes.
        if (converted_ && converted_->format->format != s->format->format) {
            SDL_FreeSurface(converted_);
            converted_ = nullptr;
        }
        if (!converted_) converted_ = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 0, s->format->format);
        if (!converted_) return;
        SDL_BlitSurface(page_, nullptr, converted_, nullptr);
        // SDL writes the clipped rectangle back through this pointer, which is why d is taken by
        // value.
        SDL_BlitScaled(converted_, nullptr, s, &d);
    }

    // The picture's place in a w x h window: aspect kept, whole-number steps once it fits twice, centred.
    static SDL_Rect Fit(int w, int h) {
        SDL_Rect d;
        // A 1600 x 1000 area gives k = min(2, 2) = 2, so 1280 x 960 at (160, 20).
        if (w >= 1280 && h >= 960) {
            int k = std::min(w / 640, h / 480);
            d.w = 640 * k;
            d.h = 480 * k;
        } else if (w * 480 <= h * 640) {
            // The width is the limit: 800 x 900 gives a picture of 800 x 600 with bars of 150
            // above and below.
            d.w = w;
            d.h = w * 480 / 640;
        } else {
            // The height is the limit: 800 x 480 gives a picture of 640 x 480 with bars of 80 at
            // the sides.
            d.h = h;
            d.w = h * 640 / 480;
        }
        d.x = (w - d.w) / 2;
        d.y = (h - d.h) / 2;
        return d;
    }

    void UpdateIntegerScale() {
        // Size changes arrive on the surface path too, where there is no renderer and Fit makes
        // the same choice.
        if (!renderer_) return;
        int w, h;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        // Whole-number steps when the window holds at least twice the picture; smooth letterboxing below that.
        SDL_RenderSetIntegerScale(renderer_, (w >= 1280 && h >= 960) ? SDL_TRUE : SDL_FALSE);
    }

    void ToggleFullScreen() {
        // Desktop full screen keeps the desktop's resolution and scales the picture to it. The
        // grab holds the pointer inside while full screen lasts and is released on the way back.
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        SDL_SetWindowGrab(window_, full ? SDL_FALSE : SDL_TRUE);
    }

    // Window coordinates to the 640 x 480 page; the bars map to the nearest edge, so 0 and 639 are reachable.
    void MouseTo(int x, int y) {
        // The renderer's logical size already turned the event's position into page coordinates.
        if (useRenderer_) {
            InputMouseMove(x, y);
            return;
        }
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        int ww, wh;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (!s || ww <= 0 || wh <= 0) return;
        // The surface may have more pixels than the window has points.
        int px = int(int64_t(x) * s->w / ww), py = int(int64_t(y) * s->h / wh);
        SDL_Rect d = Fit(s->w, s->h);
        if (d.w <= 0 || d.h <= 0) return;
        // With the picture at x 160 and 1280 wide, px 800 gives 640 * 640 / 1280 = 320. Points
        // left of or above it need the explicit -1, as the division would round a small negative
        // up to 0. Points beyond the far edges give 640 or 480 and more; nothing is clamped here.
        int lx = px < d.x ? -1 : (px - d.x) * 640 / d.w;
        int ly = py < d.y ? -1 : (py - d.y) * 480 / d.h;
        InputMouseMove(lx, ly);
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT: InputClose(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // Minimizing deactivates the game in either mode, but losing focus does so
                    // only in full screen. A game in a window stays active while the user works
                    // elsewhere.
                    case SDL_WINDOWEVENT_MINIMIZED: InputActivate(false); break;
                    case SDL_WINDOWEVENT_RESTORED: InputActivate(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) InputActivate(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) InputActivate(true);
                        break;
                    // The scale must suit the new size before the repaint below uses it.
                    case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateIntegerScale(); [[fallthrough]];
                    case SDL_WINDOWEVENT_EXPOSED:
                        // Repaint from what was last shown; the game itself never sees a paint.
                        if (ready_) Show();
                        break;
                    default: break;
                }
                break;
            case SDL_MOUSEMOTION: MouseTo(e.motion.x, e.motion.y); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) break;
                // The position goes first, so that the press or release counts where it happened
                // even if no motion event came before it.
                MouseTo(e.button.x, e.button.y);
                // Capture keeps motion and the release coming when a drag leaves the window.
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    SDL_CaptureMouse(SDL_TRUE);
                else
                    SDL_CaptureMouse(SDL_FALSE);
                InputMouseButton(e.button.button == SDL_BUTTON_RIGHT, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                // Alt with Enter switches full screen here, and that key press is not passed to
                // the game.
                if (down && (e.key.keysym.mod & KMOD_ALT) &&
                    (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
                    ToggleFullScreen();
                    break;
                }
                uint32_t vk = MapKey(e.key.keysym.sym);
                // Repeats from a held key are passed on marked as such, so the receiver can tell
                // them from a first press.
                if (vk) InputKey(vk, down, e.key.repeat != 0);
                break;
            }
            case SDL_TEXTINPUT:
                // Alt combinations are commands, not text.
                if (!(SDL_GetModState() & KMOD_ALT)) PostUtf8(e.text.text);
                break;
            default: break;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* page_ = nullptr;
    // Used only when the window surface is not 32 bits deep.
    SDL_Surface* converted_ = nullptr;
    // The palette of the last page shown; ScaleInto needs it to draw that page again.
    SDL_Color colours_[256] = {};
    std::vector<int> column_;  // source column of each destination column
    bool useRenderer_ = false;
    bool ready_ = false;
    bool haveFrame_ = false;
    bool started_ = false;
    // True only when the script could be read, so after a failed load message boxes are shown to
    // the user as usual.
    bool scripted_ = false;
    ScriptPlayer script_;
};
}  // namespace

// Parameters, comma-separated: "renderer" presents through SDL's renderer; "script=PATH" (last, as the path may
// hold commas) plays an input script.
std::unique_ptr<VideoBackend> MakeSdlVideo(const std::string& params) {
    auto v = std::make_unique<SdlVideo>();
    size_t at = 0;
    while (at < params.size()) {
        // Tested before splitting at commas, so the path takes the whole rest:
        // "renderer,script=a,b.txt" first gives the word "renderer", then the path "a,b.txt".
        if (params.compare(at, 7, "script=") == 0) {
            v->LoadScript(params.substr(at + 7));
            break;
        }
        size_t comma = params.find(',', at);
        std::string word = params.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (word == "renderer") {
            v->UseRenderer();
        } else if (!word.empty()) {
            std::fprintf(stderr, "vornak: the sdl video backend has no parameter \"%s\" (it takes renderer)\n",
                         word.c_str());
            // An unknown word gives no backend at all, which makes PlatStartup fail.
            return nullptr;
        }
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    // The result is not needed here: a backend without a display is still returned, and
    // DisplayAvailable tells the caller later.
    v->Start();
    return v;
}
