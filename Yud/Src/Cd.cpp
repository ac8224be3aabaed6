#include "yud/Cd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Window.h"
#include "yud/Api.h"

#include "platform/Banned.h"

namespace {
// The command interface as this platform has it: no CD-audio device and no aux device, so every command
// is refused with one of these errors.
enum : uint32_t { kMciNoDevice = 1, kMciBadDevice = 2 };
constexpr int32_t kAuxDeviceCount = 0;

int32_t gAuxDevice = -1;

uint32_t MciOpenCdAudio(bool /*shareable*/, int32_t* device) {
    *device = 0;
    return kMciNoDevice;
}

// Every command after the open names a device, and none is ever open.
uint32_t MciCommand(int32_t /*device*/) { return kMciBadDevice; }

bool MciErrorText(uint32_t error, char* text, size_t size) {
    const char* message = nullptr;
    switch (error) {
        case kMciNoDevice: message = "There is no CD audio device on this system."; break;
        case kMciBadDevice: message = "The device is not open."; break;
        default: return false;
    }
    std::snprintf(text, size, "%s", message);
    return true;
}

bool AuxDeviceIsCdAudio(int32_t device) { return device >= 0 && device < kAuxDeviceCount; }

int32_t FirstCdAuxDevice() {
    for (int32_t i = 0; i < kAuxDeviceCount; ++i)
        if (AuxDeviceIsCdAudio(i)) return i;
    return -1;
}

// The aux volume's two channels are set to v x 512 each; no device takes it here.
bool AuxSetVolume(int32_t device, uint32_t /*both*/) { return AuxDeviceIsCdAudio(device); }

bool AuxGetVolume(int32_t device, uint32_t* both) {
    *both = 0;
    return AuxDeviceIsCdAudio(device);
}
}  // namespace

int32_t YudOpenCD() {
    int32_t device = 0;
    uint32_t error = MciOpenCdAudio(false, &device);
    if (error != 0) error = MciOpenCdAudio(true, &device);
    if (error != 0) {
        YudShowMCIError(error);
        return 0;
    }
    if (YudFindCDAuxDevice() == 0) {
        YudCloseCD(device);
        return 0;
    }
    return device;
}

int32_t YudCloseCD(int32_t device) {
    uint32_t error = MciCommand(device);
    if (error != 0) {
        YudShowMCIError(error);
        return 0;
    }
    return 1;
}

int32_t YudFindCDAuxDevice() {
    gAuxDevice = FirstCdAuxDevice();
    return gAuxDevice >= 0 ? 1 : 0;
}

int32_t YudSetCDVolume(int32_t volume) {
    int32_t device = FirstCdAuxDevice();
    if (device < 0) return 0;
    uint32_t v = static_cast<uint32_t>(YudClamp(volume, 0, 127));
    return AuxSetVolume(device, v * 0x2000200u) ? 1 : 0;
}

int32_t YudGetCDVolume(int32_t* volume) {
    uint32_t both = 0;
    int32_t device = FirstCdAuxDevice();
    bool ok = device >= 0 && AuxGetVolume(device, &both);
    if (volume != nullptr) *volume = ok ? static_cast<int32_t>((both & 0xFFFFu) >> 9 & 127u) : 0;
    return ok ? 1 : 0;
}

int32_t YudIsCDPlaying(int32_t device) {
    uint32_t error = MciCommand(device);
    if (error != 0) {
        YudShowMCIError(error);
        return 0;
    }
    return 1;
}

int32_t YudPlayCDTrack(int32_t /*track*/, int32_t device) {
    // Time format, then play from the track's start to the next track's.
    for (int step = 0; step < 2; ++step) {
        uint32_t error = MciCommand(device);
        if (error != 0) {
            YudShowMCIError(error);
            return 0;
        }
    }
    return 1;
}

int32_t YudStopCD(int32_t device) {
    uint32_t error = MciCommand(device);
    if (error != 0) {
        YudShowMCIError(error);
        return 0;
    }
    return 1;
}

int32_t YudShowMCIError(uint32_t error) {
    constexpr size_t kTextSize = 512;
    char* text = static_cast<char*>(std::malloc(kTextSize));
    if (text == nullptr) {
        PlatMessageBox("Alloc Failed", "ERROR", MB_OK);
        return 0;
    }
    if (!MciErrorText(error, text, kTextSize)) std::snprintf(text, kTextSize, "Generic Error");
    // The headless stand-in answers at once; a run with a window shows it as the system would.
    PlatMessageBox(text, "ERROR", MB_OK);
    std::free(text);
    return 1;
}

int32_t YudSetAuxVolumeLeftRight(int32_t left, int32_t right) {
    uint32_t l = static_cast<uint32_t>(YudClamp(left, 0, 0xFFFF));
    uint32_t r = static_cast<uint32_t>(YudClamp(right, 0, 0xFFFF));
    return AuxSetVolume(gAuxDevice, r << 16 | l) ? 1 : 0;
}

int32_t YudSetAuxVolume(int32_t volume) {
    uint32_t v = static_cast<uint32_t>(YudClamp(volume, 0, 0xFFFF));
    return AuxSetVolume(gAuxDevice, v << 16 | v) ? 1 : 0;
}

int32_t YudGetAuxVolume(int32_t* volume) {
    uint32_t both = 0;
    bool ok = AuxGetVolume(gAuxDevice, &both);
    if (volume != nullptr) *volume = ok ? static_cast<int32_t>(both & 0xFFFFu) : 0;
    return ok ? 1 : 0;
}
