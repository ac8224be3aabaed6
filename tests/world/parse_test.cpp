// The tokenizer and the equipment text import: merging lines, refusing bad ones and never shrinking the table.
#include <gtest/gtest.h>

#include <string>

#include "WorldFixture.h"
#include "world/Parse.h"

namespace {
// A complete line of 35 columns; fields can be replaced by column number (1-based).
std::string Line(std::initializer_list<std::pair<int, std::string>> changes = {}) {
    // Columns used by the tests: 1 index, 2 country, 3 icon, 4 name, 5 class, 6 first month/year,
    // 7 last year, 8 cost, 9 move, 22 target type, 24 move mode, 25 medium, 27 to 32 flags, 33 to
    // 35 sounds. Tests replace just what they are about, so these defaults must stay a line the
    // import accepts.
    std::vector<std::string> cols = {"12", "germany", "PzIII", "Pz III F", "tk", "5/40", "43",   "24",  "6",
                                     "1",  "50",      "10",    "7",        "1",  "5",    "9",    "0",   "0",
                                     "10", "6",       "3",     "1",        "0",  "0",    "0",    "0",   "0",
                                     "0",  "0",       "0",     "0",        "0",  "2005", "1003", "3001"};
    // A column outside 1 to 35 would write beyond the vector; one named twice keeps its last
    // value.
    for (auto& [c, v] : changes) cols[size_t(c - 1)] = v;
    std::string s;
    for (size_t i = 0; i < cols.size(); i++) s += (i ? "\t" : "") + cols[i];
    return s + "\n";
}

struct Import : WorldFolder {
    // Answers the number of lines taken, not of records. A refused line does not fail the import,
    // which must still return true, and n starts at -1 so that a count left unset cannot pass for
    // 0.
    int Run(const std::string& text) {
        const std::string path = dir / "import.tsv";
        Write(path, std::vector<uint8_t>(text.begin(), text.end()));
        int n = -1;
        EXPECT_TRUE(ImportEquipmentFile(path.c_str(), &n));
        return n;
    }
};
}  // namespace

TEST(Tokenizer, TokensDelimitersAndLineEnds) {
    const std::string text = "  Alpha\tbeta gamma\t-42\r\n\t\t7/41\tlast";
    ASSERT_TRUE(SetParseText(text.data(), text.size()));
    gParseEndOfLine = 0;
    EXPECT_STREQ(NextToken(true, 0), "alpha");
    EXPECT_STREQ(NextToken(false, 0), "beta gamma");
    int v = 0;
    EXPECT_TRUE(NextTokenInt(&v, 0));
    EXPECT_EQ(v, 42);  // the sign is skipped with the other punctuation
    EXPECT_EQ(gParseEndOfLine, 1);
    // The slash ends this token and is consumed, so 7/41 gives 7 and then 41, as a month/year
    // column needs.
    EXPECT_STREQ(NextToken(false, '/'), "7");  // empty columns vanish
    EXPECT_TRUE(NextTokenInt(&v, 0));
    EXPECT_EQ(v, 41);
    EXPECT_STREQ(NextToken(false, 0), "last");
    EXPECT_EQ(NextToken(false, 0), nullptr);
    EXPECT_FALSE(NextTokenInt(&v, 0));
    const std::string lines = "one\ntwo\r\nthree";
    ASSERT_TRUE(SetParseText(lines.data(), lines.size()));
    EXPECT_TRUE(SkipLine());
    EXPECT_STREQ(NextToken(false, 0), "two");
    ASSERT_TRUE(SetParseText(lines.data(), lines.size()));
    EXPECT_TRUE(SkipLine());
    EXPECT_TRUE(SkipLine());  // LF-only and CR LF line ends both count
    EXPECT_STREQ(NextToken(false, 0), "three");
    EXPECT_FALSE(SkipLine());
    std::string longToken(3000, 'x');
    ASSERT_TRUE(SetParseText(longToken.data(), longToken.size()));
    EXPECT_EQ(std::strlen(NextToken(false, 0)), size_t(kParseTokenSize - 1));
    FreeParseFile();
}

TEST_F(Import, TwoCountryLinesMergeIntoOneRecord) {
    // Both lines carry index 12, so 2 lines give one record: the countries add up (germany 8,
    // italy 13) while the cost of 24 is overwritten with 30.
    EXPECT_EQ(Run(Line() + Line({{2, "italy"}, {8, "30"}})), 2);
    const EquipmentRecord& e = gEquipment[12];
    EXPECT_TRUE(e.flags & EQUIP_IN_USE);
    EXPECT_TRUE(EquipHasCountry(e, 8));
    EXPECT_TRUE(EquipHasCountry(e, 13));
    EXPECT_EQ(+(e.prestigeCost), 30);  // the second line's values
    EXPECT_EQ(+(e.equipClass), CLASS_TANK);
    EXPECT_EQ(+(e.firstMonth), 5);
    EXPECT_EQ(+(e.firstYear), 40);
    EXPECT_EQ(+(e.lastYear), 43);
    EXPECT_EQ(+(e.maxMove), 6);
    EXPECT_EQ(+(e.hardAttack), 9);
    EXPECT_EQ(+(e.targetType), 1);
    EXPECT_STREQ(e.iconName, "pziii");
    EXPECT_EQ(+(e.nameIndex), 12);
    EXPECT_STREQ(gEquipmentNames[12], "Pz III F");
    // The thousands of the sound columns are taken off: 2005 gives 5, 1003 gives 3 and 3001 gives
    // 1.
    EXPECT_EQ(+(e.fireSound), 5);
    EXPECT_EQ(+(e.moveSound), 3);
    EXPECT_EQ(+(e.hitSound), 1);
    EXPECT_GE(gNumEquipment, 13);
}

TEST_F(Import, FlagColumnsSetAndClear) {
    Run(Line({{27, "3"}, {28, "1"}, {31, "5"}, {32, "1"}}));
    // The 3 in column 27 fills two bits, 0x4 and 0x8. Columns 28, 31 and 32 are yes/no with one
    // bit each, 0x10, 0x80 and 0x100, so the 5 in column 31 counts as a plain yes.
    EXPECT_EQ(gEquipment[12].flags & 0x1FF, EQUIP_IN_USE | 0x4 | 0x8 | 0x10 | 0x80 | 0x100);
    // Column 31 is back at its default 0 here, which is why 0x80 goes as well.
    Run(Line({{27, "0"}, {28, "0"}, {32, "0"}}));
    EXPECT_EQ(gEquipment[12].flags & 0x1FF, EQUIP_IN_USE | 0x4 | 0x8);  // 27 never clears, 28..32 do
}

TEST_F(Import, BadLinesAreRefusedAndTheGoodOnesKept) {
    const EquipmentRecord before = gEquipment[EQ_PANZER];
    struct Case {
        const char* what;
        std::string line;
    } cases[] = {
        {"unknown country", Line({{1, "2"}, {2, "atlantis"}})},
        {"unknown class", Line({{1, "2"}, {5, "zeppelin"}})},
        {"index 0", Line({{1, "0"}})},
        {"index 1000", Line({{1, "1000"}})},
        {"month 13", Line({{1, "2"}, {6, "13/40"}})},
        {"cost 300", Line({{1, "2"}, {8, "300"}})},
        {"move mode 11", Line({{1, "2"}, {24, "11"}})},
        {"medium 2", Line({{1, "2"}, {25, "2"}})},
        {"target 4", Line({{1, "2"}, {22, "4"}})},
        {"sound 2300", Line({{1, "2"}, {33, "2300"}})},
        {"icon path", Line({{1, "2"}, {3, "a.b"}})},
        {"short line", "2\tgermany\tpz\tShort\ttk\t5/40\t43\t24\n"},
        {"ends at column 25",
         "2\tgermany\tpz\tShort\ttk\t5/40\t43\t24\t6\t1\t50\t10\t7\t1\t5\t9\t0\t0\t10\t6\t3\t1\t0\t0\t0\n"},
        {"empty column", Line({{9, ""}, {1, "2"}})},
        {"name with a control byte", Line({{1, "2"}, {4, "Pz\x01III"}})},
        {"name longer than a names line", Line({{1, "2"}, {4, std::string(300, 'n')}})},
    };
    // The bad line sits between two good ones, so a count of 2 shows that it was dropped and that
    // reading went on after it. The empty column leaves two tabs together, which the tokenizer
    // folds, so that line comes up one token short.
    for (const Case& c : cases) {
        ClearTraceCapture();
        SetTraceCapture(true);
        const int n =
            Run("1\tgermany\tinf\tRifles\tinf\t9/"
                "39\t45\t10\t3\t1\t0\t6\t5\t1\t6\t1\t0\t0\t5\t4\t6\t0\t0\t3\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n" +
                c.line + Line({{1, "40"}}));
        const std::string trace = TraceCaptured();
        SetTraceCapture(false);
        EXPECT_EQ(n, 2) << c.what;
        EXPECT_EQ(std::memcmp(&gEquipment[EQ_PANZER], &before, sizeof before), 0) << c.what;
        EXPECT_TRUE(gEquipment[40].flags & EQUIP_IN_USE) << c.what;
        EXPECT_NE(trace.find("line 2"), std::string::npos) << c.what << ": " << trace;
    }
}

TEST_F(Import, TheCountNeverShrinksAndAnUnreadableFileChangesNothing) {
    gNumEquipment = 300;
    gEquipment[250] = Make(CLASS_TANK, 5, 0, 0, "keep", 8);
    // Index 20 alone would need a count of 21; the larger 300 must stand, or record 250 would fall
    // outside it.
    Run(Line({{1, "20"}}));
    EXPECT_EQ(gNumEquipment, 300);
    EXPECT_TRUE(gEquipment[250].flags & EQUIP_IN_USE);
    int n = 0;
    EXPECT_FALSE(ImportEquipmentFile((dir / "none.tsv").c_str(), &n));
    EXPECT_EQ(gNumEquipment, 300);
    EXPECT_EQ(FindCountryCode("uk"), 23);
    EXPECT_EQ(FindClassCode("stpt"), 18);
    // Class names match by exact case, and -1 means not found.
    EXPECT_EQ(FindClassCode("TK"), -1);
}
