// Damaged and made-up saved games, each refused with a message that names what is wrong, the game left exactly
// as it was.
#include "SavesFixture.h"
#include "saves/Campaign.h"

#include <cstddef>
#include <functional>

namespace {
// Where the variable blocks of an image begin.
struct Layout {
    // Byte offsets from the start of the image. The strings follow the fixed blocks and so begin
    // at a known place; the later offsets depend on the strings' lengths. `end` is one past the
    // last unit record.
    size_t strings = kSaveFixedSize, names = 0, units = 0, end = 0;
    uint16_t unitCount = 0;
};
// Walks the two string blocks and the unit block to find where each begins. A string block is a
// 16-bit count, then entries of a 16-bit index, a 16-bit length and the text. Nothing is checked
// against the image's size, so it must be given a whole image.
Layout Find(const std::vector<uint8_t>& image) {
    Layout l;
    size_t at = l.strings;
    for (int area = 0; area < 2; area++) {
        if (area == 1) l.names = at;
        uint16_t n = 0;
        std::memcpy(&n, image.data() + at, 2);
        at += 2;
        for (int k = 0; k < n; k++) {
            int16_t length = 0;
            std::memcpy(&length, image.data() + at + 2, 2);
            // The 4 covers index and length: an entry with 12 characters takes 16 bytes.
            at += 4 + size_t(length);
        }
    }
    l.units = at;
    std::memcpy(&l.unitCount, image.data() + at, 2);
    // The count takes 2 bytes and each record 65, so three units take 197.
    l.end = at + 2 + 65u * l.unitCount;
    return l;
}
template <class T>
void Poke(std::vector<uint8_t>& b, size_t at, T v) {
    // Copies bytes because an offset need not be aligned for T. T sets how many bytes are
    // overwritten, and `at` must leave room for them.
    std::memcpy(b.data() + at, &v, sizeof v);
}
// Offsets within a unit record.
constexpr size_t kUnitOwnEquipment = offsetof(UnitRecord, ownEquipment), kUnitX = offsetof(UnitRecord, x),
                 kUnitSlot = offsetof(UnitRecord, slot), kUnitPlayer = offsetof(UnitRecord, player);

// One way to spoil a good image. `damage` changes the copy it is given, `says` is a part of the
// message the refusal must hold, and `flags` are handed to the load, so a case can ask for a block
// the image lacks.
struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&, const Layout&)> damage;
    const char* says;
    SaveFlags flags = {};
};
}  // namespace

// Spoils a fresh copy of one good image in each case and loads it. The load must fail with the
// expected words and leave the game's picture equal to the one taken before, which shows that
// checking comes ahead of any lasting change.
TEST_F(SavedGames, DamagedAndHostileFilesAreRefusedAndChangeNothing) {
    StartMidBattle();
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<uint8_t> good = SaveImage();
    const Layout at = Find(good);
    // The second record is needed by the cases that cut it or swap it with the first.
    ASSERT_GE(at.unitCount, 2);
    // With no optional block the units come last, so the walk must end at the image's last byte;
    // otherwise the offsets below would be wrong.
    ASSERT_EQ(at.end, good.size());
    // Skips the 16-bit count in front of the records.
    const size_t firstUnit = at.units + 2, secondUnit = firstUnit + 65;

    const Case cases[] = {
        {"empty", [](auto& b, auto&) { b.clear(); }, "shorter than its first blocks"},
        {"cut in the scenario record", [](auto& b, auto&) { b.resize(5000); }, "scenario record is cut off"},
        {"cut in the globals", [](auto& b, auto&) { b.resize(11700); }, "cut off"},
        {"cut in the strings", [&](auto& b, auto& l) { b.resize(l.strings + 9); }, "scenario strings"},
        {"cut in the units", [&](auto& b, auto&) { b.resize(secondUnit + 30); }, "record 1 is cut off"},
        {"bytes after the last block", [](auto& b, auto&) { b.push_back(0); }, "follow the last block"},
        {"unterminated description", [](auto& b, auto&) { std::memset(b.data() + 14, 'x', 250); },
         "description is not terminated"},
        {"active player not a seat", [](auto& b, auto&) { Poke<int16_t>(b, 264, 7); }, "active player 7"},
        {"active unit beyond the slots", [](auto& b, auto&) { Poke<int16_t>(b, 266, 100); }, "active unit 100"},
        {"active unit that is not there", [](auto& b, auto&) { Poke<int16_t>(b, 266, 99); },
         "active unit is not among the units"},
        {"player slot out of range", [](auto& b, auto&) { b[268 + 6 * 1 + 0] = 2; }, "player slot 1"},
        {"side out of range", [](auto& b, auto&) { b[268 + 6 * 0 + 4] = 3; }, "player slot 0"},
        {"map name with a folder",
         [](auto& b, auto&) { std::memcpy(b.data() + 292 + offsetof(ScenarioRecord, mapName), "../map.map", 11); },
         "map name"},
        {"unterminated map name",
         [](auto& b, auto&) { std::memset(b.data() + 292 + offsetof(ScenarioRecord, mapName), 'm', 20); },
         "unterminated name"},
        {"map that is not there",
         [](auto& b, auto&) { std::memcpy(b.data() + 292 + offsetof(ScenarioRecord, mapName), "nomap.map", 10); },
         "could not be read"},
        {"weather out of range", [](auto& b, auto&) { Poke<int32_t>(b, 11650, 9); }, "weather"},
        {"blown flag not 0 or 1", [](auto& b, auto&) { b[11684 + 3] = 7; }, "blown flag"},
        {"unterminated commander name", [](auto& b, auto&) { std::memset(b.data() + 12448 + 214, 'n', 50); },
         "dossier 1 is not terminated"},
        {"too many strings", [&](auto& b, auto& l) { Poke<uint16_t>(b, l.strings, 1001); }, "more than 1000"},
        {"string index out of order",
         [&](auto& b, auto& l) {
             // The unit names' only entry moves to index 0 behind nothing: shown by a second, equal index.
             Poke<uint16_t>(b, l.names, 2);
             // Copies the block's one entry behind itself, after the count was set to 2. Both then
             // have the same index, and the indices must rise from entry to entry.
             std::vector<uint8_t> entry(b.begin() + long(l.names) + 2, b.begin() + long(l.units));
             b.insert(b.begin() + long(l.units), entry.begin(), entry.end());
         },
         "out of order"},
        {"string holding a zero byte", [&](auto& b, auto& l) { b[l.names + 2 + 4 + 2] = 0; }, "holds a zero byte"},
        {"unit name too long", [&](auto& b, auto& l) { Poke<int16_t>(b, l.names + 4, 30); }, "has length 30"},
        {"too many units", [&](auto& b, auto& l) { Poke<uint16_t>(b, l.units, 401); }, "more than 400"},
        {"unit of player 5", [&](auto& b, auto&) { b[firstUnit + kUnitPlayer] = 5; }, "is for player 5"},
        {"unit in slot 150", [&](auto& b, auto&) { Poke<int16_t>(b, firstUnit + kUnitSlot, 150); }, "slot 150"},
        {"units out of order",
         [&](auto& b, auto&) {
             // Swaps the first two records whole, so each is still valid by itself and only their
             // order is wrong.
             std::vector<uint8_t> one(b.begin() + long(firstUnit), b.begin() + long(secondUnit));
             std::copy(b.begin() + long(secondUnit), b.begin() + long(secondUnit + 65), b.begin() + long(firstUnit));
             std::copy(one.begin(), one.end(), b.begin() + long(secondUnit));
         },
         "out of order"},
        {"unknown equipment", [&](auto& b, auto&) { Poke<uint16_t>(b, firstUnit + kUnitOwnEquipment, 60000); },
         "equipment id"},
        {"unit off the map", [&](auto& b, auto&) { Poke<uint16_t>(b, firstUnit + kUnitX, 200); }, "off the map"},
        {"units before the strings",
         [&](auto& b, auto& l) {
             // Both parts are copied before the resize cuts them off, then put back in the other
             // order. The loader meets unit data where it expects the scenario strings.
             std::vector<uint8_t> units(b.begin() + long(l.units), b.end());
             std::vector<uint8_t> strings(b.begin() + long(l.strings), b.begin() + long(l.units));
             b.resize(l.strings);
             b.insert(b.end(), units.begin(), units.end());
             b.insert(b.end(), strings.begin(), strings.end());
         },
         "scenario strings"},
        {"unit names where the scenario strings belong",
         [&](auto& b, auto& l) {
             // Both string blocks have the same form, so the unit names pass as scenario strings.
             // The refusal comes one block later, when the scenario strings are read as unit
             // names.
             std::vector<uint8_t> strings(b.begin() + long(l.strings), b.begin() + long(l.names));
             std::vector<uint8_t> names(b.begin() + long(l.names), b.begin() + long(l.units));
             std::vector<uint8_t> units(b.begin() + long(l.units), b.end());
             b.resize(l.strings);
             b.insert(b.end(), names.begin(), names.end());
             b.insert(b.end(), strings.begin(), strings.end());
             b.insert(b.end(), units.begin(), units.end());
         },
         "unit names: string"},
        {"campaign flag without its block", [](auto& b, auto&) { b[11647] = 1; }, "campaign block is cut off"},
        {"e-mail file without its block", [](auto&, auto&) {}, "e-mail block is cut off", SaveFlags{false, true}},
        {"replay tail missing", [](auto&, auto&) {}, "replay tail is cut off", SaveFlags{false, false, true}},
        {"replay tail longer than the file",
         [](auto& b, auto&) {
             // The tail is a 32-bit length and then its bytes; this one promises 5000 and holds
             // 10.
             const int32_t n = 5000;
             b.insert(b.end(), reinterpret_cast<const uint8_t*>(&n), reinterpret_cast<const uint8_t*>(&n) + 4);
             b.insert(b.end(), 10, 'r');
         },
         "replay tail's length 5000", SaveFlags{false, false, true}},
    };
    const Picture before = GamePicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from the good image each time keeps the offsets in `at` true for every case.
        std::vector<uint8_t> bad = good;
        c.damage(bad, at);
        std::string why;
        EXPECT_FALSE(LoadGameImage(bad.data(), bad.size(), c.flags, nullptr, &why));
        EXPECT_NE(why.find(c.says), std::string::npos) << "the refusal says: " << why;
        // The caller's string and the stored last error must hold the same text.
        EXPECT_STREQ(LastSaveGameError(), why.c_str());
        // Compared within the loop, so a change is reported under the case that made it.
        EXPECT_SAME_GAME(GamePicture(), before);
    }
    // The good image itself loads.
    std::string why;
    // The unspoilt image loads in the same state, so the refusals above came from the damage.
    EXPECT_TRUE(LoadGameImage(good.data(), good.size(), SaveFlags{}, nullptr, &why)) << why;
    EXPECT_SAME_GAME(GamePicture(), before);
}

TEST_F(SavedGames, ACampaignGameCarriesItsBlockAndRefusesAPathForItsCampaign) {
    StartMidBattle();
    ASSERT_FALSE(HasFatalFailure());
    gIsCampaign = 1;
    gCampaignIx = 4;
    std::memset(gCampaignState, 0, sizeof gCampaignState);
    std::snprintf(reinterpret_cast<char*>(gCampaignState), 25, "blitz.cam");
    // Lies beyond the 25 bytes for the name, so more of the block than the name is set.
    gCampaignState[30] = 1;
    const std::vector<uint8_t> image = SaveImage(SaveFlags{true});
    const Picture before = GamePicture();
    // Flag, index and state are cleared after the picture was taken, so the load has to bring them
    // back.
    gIsCampaign = 0;
    gCampaignIx = 0;
    std::memset(gCampaignState, 0, sizeof gCampaignState);
    // The campaign it names is read back with it.
    std::memset(&gCampaignImage, 0, sizeof gCampaignImage);
    gCampaignImage.blockCount = 1;
    std::snprintf(gCampaignImage.blocks[0].scenario, kCampaignNameSize, "%s", "bridgehead.scn");
    char cam[260];
    MakeScenarioPath("blitz.cam", cam);
    // The file must be in the scenario folder, under the name in the state block, before the load
    // looks for it.
    ASSERT_TRUE(SaveCampaignImageTo(cam));
    // The flags passed here do not mention a campaign; the loader finds the block through the flag
    // in the image.
    ASSERT_TRUE(LoadGameImage(image.data(), image.size(), SaveFlags{}));
    EXPECT_SAME_GAME(GamePicture(), before);
    // A caller's campaign flag that disagrees with the game's does not make a file that cannot be read back.
    gIsCampaign = 0;
    // The game is no campaign now, so the image has to read back without a campaign block although
    // the caller asked for one.
    const std::vector<uint8_t> plain = SaveImage(SaveFlags{true});
    EXPECT_TRUE(CheckGameImage(plain.data(), plain.size(), SaveFlags{}));
    // Brings the campaign game back, so the last comparison with `before` is a fair one.
    ASSERT_TRUE(LoadGameImage(image.data(), image.size(), SaveFlags{}));
    std::vector<uint8_t> bad = image;
    // Without e-mail or replay data the campaign state is the last block, so its start is found
    // from the end. The file name is its first field.
    const size_t block = image.size() - kCampaignStateSize;
    // The 12 bytes are the 11 characters of the path and the terminator.
    std::memcpy(bad.data() + block, "../../etc/x", 12);
    std::string why;
    EXPECT_FALSE(LoadGameImage(bad.data(), bad.size(), SaveFlags{}, nullptr, &why));
    EXPECT_NE(why.find("campaign file name"), std::string::npos) << why;
    EXPECT_SAME_GAME(GamePicture(), before);
}

TEST_F(SavedGames, AnImageInsideALongerBufferLoadsAndSaysWhereItEnds) {
    StartMidBattle();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<uint8_t> buffer = SaveImage(SaveFlags{false, true});
    const size_t length = buffer.size();
    const Picture before = GamePicture();
    // These bytes stand for whatever may follow an image in a larger buffer.
    buffer.insert(buffer.end(), {1, 2, 3, 4, 5});
    size_t used = 0;
    std::string why;
    // Passing `used` makes trailing bytes acceptable; the load without it in the damage cases
    // refuses even one.
    ASSERT_TRUE(CheckGameImage(buffer.data(), buffer.size(), SaveFlags{false, true}, &used, &why)) << why;
    EXPECT_EQ(used, length);
    // Another scenario is started, so the picture can match again only if the load restores the
    // battle.
    Start("coast");
    ASSERT_TRUE(LoadGameImage(buffer.data(), buffer.size(), SaveFlags{false, true}, &used, &why)) << why;
    // The end is reported as the image's own length, without the five bytes added.
    EXPECT_EQ(used, length);
    EXPECT_SAME_GAME(GamePicture(), before);
}
