// Text areas: the parser, stable slots with "FREE", and the scenario and description files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "TempDir.h"
#include "shell/Gamefile.h"
#include "shell/Text.h"

namespace {
// Checks the text loaders by writing small files into a temporary program folder and reading the
// strings back through the global areas. Each test starts and ends with FreeAllText, because slots
// filled by one test would otherwise shift the indexes the next one expects. The description title
// and body are freed by the test that loads them.
struct Texts : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        PlatSetProgramFolder(dir.path);
        InitDataFolders();
        FreeAllText();
    }
    void TearDown() override { FreeAllText(); }
};
}  // namespace

TEST_F(Texts, ParserSplitsOnControlBytesAndCutsLongRuns) {
    struct Case {
        std::string file;
        std::vector<std::string> strings;
    } cases[] = {
        {"A\r\n\r\nB", {"A", "B"}},
        {std::string(300, 'x'), {std::string(255, 'x'), std::string(45, 'x')}},
        {"\t one two \x01three", {" one two ", "three"}},
        {"M\xe4rz\n\xe9t\xe9", {"M\xe4rz", "\xe9t\xe9"}},
        {"", {}},
    };
    // Runs of control bytes leave no empty strings, so A and B get indexes 0 and 1. The 300
    // characters split into 255 and 45, spaces are kept, and bytes above 0x7F count as text.
    for (const Case& c : cases) {
        char* slots[8] = {};
        // Starting from -1 proves that the parser writes a count of 0 for the empty file.
        int count = -1;
        ASSERT_TRUE(
            ParseTextInto(slots, 8, reinterpret_cast<const uint8_t*>(c.file.data()), int32_t(c.file.size()), &count));
        ASSERT_EQ(count, int(c.strings.size()));
        for (int i = 0; i < count; i++) EXPECT_EQ(slots[i], c.strings[size_t(i)]);
        for (char* s : slots) std::free(s);
    }
    // Strings past the capacity are dropped, not written out of bounds.
    char* two[2] = {};
    int count = 0;
    // The length 7 covers four letters and three line breaks, without the terminator. The count
    // gives the strings stored, not the four present.
    ASSERT_TRUE(ParseTextInto(two, 2, reinterpret_cast<const uint8_t*>("a\nb\nc\nd"), 7, &count));
    EXPECT_EQ(count, 2);
    for (char* s : two) std::free(s);
}

TEST_F(Texts, InterfaceTextsLoadInTheChosenLanguage) {
    Put(dir / "gui97.deu", "Ja\nNein\n");
    Put(dir / "names.deu", "Hans\n");
    Put(dir / "misc.deu", "Klar\n");
    gLanguage = 7;
    EXPECT_TRUE(InitGlobalText());
    EXPECT_STREQ(GetText(TEXT_GUI, 1), "Nein");
    EXPECT_STREQ(GetText(TEXT_LEADERS, 0), "Hans");
    // An index past the last string, or an unknown area, gives an empty string and not null.
    EXPECT_STREQ(GetText(TEXT_GUI, 2), "");
    EXPECT_STREQ(GetText(9, 0), "");
    gLanguage = 9;
    EXPECT_FALSE(InitGlobalText());  // no English files here
}

TEST_F(Texts, FreedSlotsKeepLaterIndexesThroughASaveAndLoad) {
    for (const char* s : {"Paris", "Caen", "Metz"}) {
        int i = AllocTextSlot(TEXT_SCENARIO, int(std::strlen(s)) + 1);
        ASSERT_GE(i, 0);
        // The copy leaves out the terminator, so the slot must already be zero-filled; the extra
        // byte asked for above makes room for it.
        std::memcpy(gTextAreas[TEXT_SCENARIO].slots[i], s, std::strlen(s));
    }
    FreeTextSlot(TEXT_SCENARIO, 1);
    ASSERT_TRUE(SaveScenarioText((dir / "s.txt").c_str()));
    // The next file creation is made to fail, to show that a failed save does not destroy the
    // earlier file.
    PlatInjectCreateFailure(1);
    EXPECT_FALSE(SaveScenarioText((dir / "s.txt").c_str()));  // reported, and the old file stays
    EXPECT_EQ(Get(dir / "s.txt"), "Paris\nFREE\nMetz\n");
    ASSERT_TRUE(LoadScenarioText((dir / "s.txt").c_str()));
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 2), "Metz");
    // A "FREE" slot is taken before an empty one.
    gTextAreas[TEXT_SCENARIO].slots[0] = (std::free(gTextAreas[TEXT_SCENARIO].slots[0]), nullptr);
    // Slot 0 is now null and slot 1 is marked free, so 1 is handed out first although 0 is lower.
    EXPECT_EQ(AllocTextSlot(TEXT_SCENARIO, 8), 1);
    EXPECT_EQ(AllocTextSlot(TEXT_SCENARIO, 8), 0);
    EXPECT_EQ(CountTextStrings(TEXT_SCENARIO), 3);
    EXPECT_EQ(CountTextStrings(7), 0);
    EXPECT_EQ(AllocTextSlot(7, 8), -1);
}

TEST_F(Texts, DescriptionsAndFirstLines) {
    Put(dir / "camp.txt", "Operation Gale\nThe long road.\n");
    // The extension is replaced: asking for camp.cam reads camp.txt.
    ASSERT_TRUE(LoadDescriptionText((dir / "camp.cam").c_str()));
    EXPECT_STREQ(gDescriptionTitle, "Operation Gale");
    // The title stops before the line break and the body begins with it.
    EXPECT_STREQ(gDescriptionBody, "\nThe long road.\n");
    std::free(gDescriptionTitle);
    std::free(gDescriptionBody);
    Put(dir / "blank.txt", "\nBody only");
    ASSERT_TRUE(LoadDescriptionText((dir / "blank.scn").c_str()));
    // A blank first line leaves the title null, not empty.
    EXPECT_EQ(gDescriptionTitle, nullptr);
    EXPECT_STREQ(gDescriptionBody, "\nBody only");
    std::free(gDescriptionBody);
    char out[256] = "unchanged";
    EXPECT_TRUE(ReadFirstTextLine((dir / "camp.scn").c_str(), out));
    EXPECT_STREQ(out, "Operation Gale");
    EXPECT_FALSE(ReadFirstTextLine((dir / "none.scn").c_str(), out));
    EXPECT_FALSE(LoadDescriptionText((dir / "none.scn").c_str()));
}

TEST_F(Texts, EquipmentNamesRoundTrip) {
    Put(dir / "equip.txt", "Panzer IV\nSherman\n");
    ASSERT_TRUE(LoadEquipmentNames((dir / "equip.txt").c_str()));
    EXPECT_EQ(gEquipmentNameCount, 2);
    SaveEquipmentNames((dir / "copy.txt").c_str());
    EXPECT_EQ(Get(dir / "copy.txt"), "Panzer IV\nSherman\n");
    // A gap is written as a freed slot, so the names after it keep their indexes.
    std::free(gEquipmentNames[0]);
    gEquipmentNames[0] = nullptr;
    SaveEquipmentNames((dir / "gap.txt").c_str());
    ASSERT_TRUE(LoadEquipmentNames((dir / "gap.txt").c_str()));
    EXPECT_STREQ(gEquipmentNames[1], "Sherman");
    EXPECT_FALSE(LoadEquipmentNames((dir / "none.txt").c_str()));
    // A failed load drops the names held before, so the count falls to 0.
    EXPECT_EQ(gEquipmentNameCount, 0);
}
