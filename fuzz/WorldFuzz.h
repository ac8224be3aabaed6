// One fuzz input through the world's loaders: the first byte picks the equipment, map, scenario or import reader,
// the rest is the file. A refused file must leave the world as it was; anything else aborts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "world/Parse.h"
#include "shell/Gamefile.h"
#include "shell/Text.h"
#include "world/Equipment.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Unit.h"

namespace worldfuzz {

// Feeds one input to one loader and compares the world's globals before and after. RunOne calls
// Setup, which does its work once and leaves the temporary folder's name in Folder, then takes a
// Picture, hands the input's body to the chosen reader as a file or as text, and lets Check
// compare again after a refusal. The globals carry over from one input to the next, except that an
// accepted equipment file is followed by ResetTable.
inline std::string& Folder() {
    static std::string folder;
    return folder;
}

// The small equipment table every input is read against.
inline void ResetTable() {
    std::memset(gEquipment, 0, sizeof gEquipment);
    // Records 1 to 7 are filled and record 0 stays all zero, so the count set below is 8, one past
    // the last index.
    for (int i = 1; i < 8; i++) {
        EquipmentRecord& e = gEquipment[i];
        e.flags = EQUIP_IN_USE;
        e.equipClass = uint8_t(i);
        e.maxMove = 4;
        e.nameIndex = uint16_t(i);
        SetEquipCountry(e, 8);
        // Five bytes take the four letters and the closing zero.
        std::memcpy(e.iconName, "unit", 5);
    }
    gNumEquipment = 8;
}

inline bool Setup() {
    if (!Folder().empty()) return true;
    char templ[] = "/tmp/vkfuzz-XXXXXX";
    if (!mkdtemp(templ)) return false;
    Folder() = std::string(templ) + "/";
    // The exit handler captures nothing, so it needs a static copy; built before the handler is
    // registered, the copy is destroyed only after the handler has run.
    static const std::string made = Folder();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(made, ec);
    });
    PlatSetProgramFolder(Folder());
    if (!InitDataFolders()) return false;
    PlatMakeFolder(Folder() + "scenario");
    PlatMakeFolder(Folder() + "userscen");
    gLanguage = 9;
    ResetTable();
    std::memset(&gGameMap, 0, sizeof gGameMap);
    gGameMap.mapNumber = 1;
    gGameMap.width = 20;
    gGameMap.height = 15;
    char path[260];
    MakeScenarioPath("fix.map", path);
    if (!SaveMapFile(path)) return false;
    const char strings[] = "Fuzz Battle\nA town\nA bridge\n";
    return PlatWriteWholeFile(Folder() + "scenario/in.txt", strings, sizeof strings - 1);
}

struct Picture {
    std::vector<uint8_t> bytes;
    static void Add(std::vector<uint8_t>& out, const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    static Picture Take() {
        Picture pic;
        Add(pic.bytes, gEquipment, sizeof gEquipment);
        Add(pic.bytes, &gNumEquipment, sizeof gNumEquipment);
        Add(pic.bytes, &gGameMap, sizeof gGameMap);
        Add(pic.bytes, &gScenario, sizeof gScenario);
        Add(pic.bytes, gUnitTable, sizeof gUnitTable);
        Add(pic.bytes, gPlayerSlots, sizeof gPlayerSlots);
        // The slots hold pointers, so the text itself is copied, not its address. The closing zero
        // goes in too and keeps neighbours apart: "ab", "c" differs from "a", "bc".
        for (char* s : gTextAreas[TEXT_SCENARIO].slots) {
            const std::string t = s ? s : "<null>";
            Add(pic.bytes, t.data(), t.size() + 1);
        }
        return pic;
    }
};

inline void Check(bool refused, const Picture& before) {
    if (refused && Picture::Take().bytes != before.bytes) {
        std::fprintf(stderr, "a refused file changed the world\n");
        std::abort();
    }
}

// Runs one input; answers whether the loader accepted it.
inline bool RunOne(const uint8_t* data, size_t size) {
    if (!Setup() || size < 1) return false;
    // The low two bits pick the reader, which leaves bit 0x10 free for a scenario option: 0x02 and
    // 0x12 both give 2 but differ in LoadScenario's second argument.
    const int kind = data[0] % 4;
    const std::vector<uint8_t> body(data + 1, data + size);
    const Picture before = Picture::Take();
    bool ok = false;
    switch (kind) {
        case 0: {
            const std::string path = Folder() + "in.eqp";
            PlatWriteWholeFile(path, body.data(), body.size());
            ok = LoadEquipFile(path.c_str());
            // Later inputs need the small table back.
            if (ok) ResetTable();
            break;
        }
        case 1: {
            PlatWriteWholeFile(Folder() + "scenario/in.map", body.data(), body.size());
            ok = LoadMapFile("in.map", true);
            break;
        }
        case 2: {
            const std::string path = Folder() + "scenario/in.scn";
            PlatWriteWholeFile(path, body.data(), body.size());
            ok = LoadScenario(path.c_str(), (data[0] & 0x10) != 0, true);
            break;
        }
        default: {
            // No refusal is read from this reader, so Check is skipped; the rule here is that an
            // import must not lower the count.
            const uint16_t count = gNumEquipment;
            SetParseText(reinterpret_cast<const char*>(body.data()), body.size());
            ParseEquipmentLines();
            FreeParseFile();
            if (gNumEquipment < count) std::abort();
            return true;
        }
    }
    Check(!ok, before);
    return ok;
}

}  // namespace worldfuzz
