// The campaign compiler and the loader of compiled images: what a script compiles to, byte for byte, the
// scripts it refuses (with the line, and without touching the old image) and the damaged images the loader refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Files.h"
#include "saves/Campaign.h"
#include "shell/Gamefile.h"
#include "shell/Trace.h"

namespace {

// Copies the text with its closing zero and checks no length, so the caller must keep it shorter
// than the field. Bytes behind that zero keep what they held, which is why the expected image
// starts out zeroed: a leftover there would show in the byte comparisons.
void Set(char* field, const char* text) { std::strcpy(field, text); }

// Builds an entry in the order target, if, else, narrowed to the 16-bit fields of the image. Zero
// in the last two means no condition and no else; it can serve as "none" because a script may not
// branch back to block 0. Branch(4, 2, 3) reads "block 4 if block 2, else block 3".
CampaignBranchEntry Branch(int target, int ifBlock = 0, int elseBlock = 0) {
    return CampaignBranchEntry{int16_t(target), int16_t(ifBlock), int16_t(elseBlock)};
}

// Copies the whole struct, including the unused blocks and whatever follows the closing zero of a
// name. Comparing two such copies is therefore stricter than comparing strings.
std::vector<uint8_t> Bytes(const CampaignImage& image) {
    const auto* p = reinterpret_cast<const uint8_t*>(&image);
    return std::vector<uint8_t>(p, p + sizeof image);
}

// Names of files in a folder, to see that a refused compile left no image and no temporary behind.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    // Keeps only the last part of each path, so expected lists need not know the temporary folder.
    // A subfolder would be listed too.
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // The order of a directory iterator is unspecified, and the tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Five blocks, every keyword, an if/else, both game-over ends, mixed case and CR LF line ends on some lines.
const char kFullScript[] =
    "start_prestige 450\n"
    "generic_win_cine genwin.smk\n"
    "Generic_Loss_Cine genloss.smk\n"
    "description camp_desc.txt\n"
    "\n"
    "begin_campaign Opening\r\n"
    "  scenario open1.scn\r\n"
    "  open_cine intro.smk\n"
    "  open_text open1.txt\n"
    "  open_voice open1.raw\n"
    "  prestige_cap 1200\n"
    "  prestige_mod 7\n"
    "  brilliant_victory\n"
    "    reward 300\n"
    "    victory_cine bv1.smk\n"
    "    victory_text bv1.txt\n"
    "    victory_voice bv1.raw\n"
    "    branch river\n"
    "  end\n"
    "  victory\n"
    "    reward 200\n"
    "    branch RIVER\n"
    "  end\n"
    "  minor_victory\n"
    "    reward 100\n"
    "    branch forest\n"
    "  end\n"
    "  lost\n"
    "    victory_text lost1.txt\n"
    "    game_over_lost defeat.smk\n"
    "  end\n"
    "end_campaign\n"
    "begin_campaign river\n"
    "\tscenario\tRiver.SCN\n"
    "  prestige_cap 2000\n"
    "  brilliant_victory\n"
    "    branch finale if forest else city\n"
    "    branch city\n"
    "  end\n"
    "  victory\n"
    "    branch city\n"
    "  end\n"
    "  minor_victory\n"
    "    branch forest\n"
    "  end\n"
    "  lost\n"
    "    reward 50\n"
    "    branch forest\n"
    "  end\n"
    "end_campaign\n"
    "begin_campaign forest\n"
    "  scenario forest.scn\n"
    "  open_text forest.txt\n"
    "  prestige_cap 2500\n"
    "  victory\n"
    "    branch city\n"
    "  end\n"
    "  lost\n"
    "    game_over_lost lost.smk\n"
    "  end\n"
    "end_campaign\n"
    "begin_campaign city\n"
    "  scenario city.scn\n"
    "  prestige_cap 3000\n"
    "  brilliant_victory\n"
    "    branch finale\n"
    "  end\n"
    "  victory\n"
    "    branch finale if river\n"
    "  end\n"
    "  minor_victory\n"
    "    branch finale\n"
    "  end\n"
    "  lost\n"
    "    game_over_lost lost.smk\n"
    "  end\n"
    "end_campaign\n"
    "BEGIN_CAMPAIGN Finale\n"
    "  SCENARIO finale.scn\n"
    "  prestige_cap 4000\n"
    "  brilliant_victory\n"
    "    victory_cine triumph.smk\n"
    "    game_over_won won.smk\n"
    "  end\n"
    "  victory\n"
    "    game_over_won won.smk\n"
    "  end\n"
    "  minor_victory\n"
    "    game_over_won won.smk\n"
    "  end\n"
    "  lost\n"
    "    game_over_lost lost.smk\n"
    "  end\n"
    "end_campaign\n";

// The image the script above must give, worked out by hand from it.
CampaignImage FullScriptImage() {
    // Everything starts at zero, so a field not set below is an expectation too: the compiler must
    // leave it zero, for example the missing minor_victory of forest.
    CampaignImage m = {};
    m.blockCount = 5;
    m.startPrestige = 450;
    Set(m.genericWinMovie, "genwin.smk");
    Set(m.genericLossMovie, "genloss.smk");
    Set(m.description, "camp_desc.txt");
    // Block numbers follow the order of the begin_campaign lines, so opening is 0 and finale is 4.
    // The order here must match the script's.
    enum { OPENING, RIVER, FOREST, CITY, FINALE };
    CampaignBlock& o = m.blocks[OPENING];
    Set(o.scenario, "open1.scn");
    Set(o.openMovie, "intro.smk");
    Set(o.openText, "open1.txt");
    Set(o.openVoice, "open1.raw");
    o.prestigeCap = 1200;
    o.prestigeMod = 7;
    // Outcome indexes have a fixed meaning throughout: 0 is brilliant_victory, 1 victory, 2
    // minor_victory and 3 lost. The first index of branches uses the same numbering.
    o.outcomes[0].reward = 300;
    Set(o.outcomes[0].movie, "bv1.smk");
    Set(o.outcomes[0].text, "bv1.txt");
    Set(o.outcomes[0].voice, "bv1.raw");
    o.branches[0][0] = Branch(RIVER);
    o.outcomes[1].reward = 200;
    // The script writes RIVER here and river in the outcome before; both must give block 1.
    o.branches[1][0] = Branch(RIVER);
    o.outcomes[2].reward = 100;
    o.branches[2][0] = Branch(FOREST);
    Set(o.outcomes[3].text, "lost1.txt");
    // A game_over_lost line fills two places: its movie goes into the outcome, and the end marker
    // goes into the first branch slot in place of a block number.
    Set(o.outcomes[3].gameOverMovie, "defeat.smk");
    o.branches[3][0] = Branch(kCampaignLost);

    CampaignBlock& r = m.blocks[RIVER];
    // The script says River.SCN between tabs. The image holds it in lower case, and tabs separate
    // words as spaces do.
    Set(r.scenario, "river.scn");
    r.prestigeCap = 2000;
    // "branch finale if forest else city" becomes {4, 2, 3}. Both finale and city are labels that
    // the script defines only further down.
    r.branches[0][0] = Branch(FINALE, FOREST, CITY);
    // Branches of one outcome fill the slots in script order, so this second line lands in slot 1.
    r.branches[0][1] = Branch(CITY);
    r.branches[1][0] = Branch(CITY);
    r.branches[2][0] = Branch(FOREST);
    r.outcomes[3].reward = 50;
    r.branches[3][0] = Branch(FOREST);

    CampaignBlock& f = m.blocks[FOREST];
    Set(f.scenario, "forest.scn");
    Set(f.openText, "forest.txt");
    f.prestigeCap = 2500;
    // Forest gives only victory and lost, so the slots of outcomes 0 and 2 stay all zero. The
    // compiler accepts a block with outcomes left out.
    f.branches[1][0] = Branch(CITY);
    Set(f.outcomes[3].gameOverMovie, "lost.smk");
    f.branches[3][0] = Branch(kCampaignLost);

    CampaignBlock& c = m.blocks[CITY];
    Set(c.scenario, "city.scn");
    c.prestigeCap = 3000;
    c.branches[0][0] = Branch(FINALE);
    // An if without an else stores zero as its last field: "branch finale if river" is {4, 1, 0}.
    c.branches[1][0] = Branch(FINALE, RIVER);
    c.branches[2][0] = Branch(FINALE);
    Set(c.outcomes[3].gameOverMovie, "lost.smk");
    c.branches[3][0] = Branch(kCampaignLost);

    CampaignBlock& e = m.blocks[FINALE];
    Set(e.scenario, "finale.scn");
    e.prestigeCap = 4000;
    Set(e.outcomes[0].movie, "triumph.smk");
    // The three victories of the last battle all win the campaign. Only the brilliant one, set
    // above, has a movie of its own besides the game-over movie.
    for (int out = 0; out < 3; out++) {
        Set(e.outcomes[out].gameOverMovie, "won.smk");
        e.branches[out][0] = Branch(kCampaignWon);
    }
    Set(e.outcomes[3].gameOverMovie, "lost.smk");
    e.branches[3][0] = Branch(kCampaignLost);
    return m;
}

// Compares two images part by part, so that a difference names its block.
void ExpectSameImage(const CampaignImage& got, const CampaignImage& want) {
    // These are EXPECT checks, not ASSERT ones, so a single run reports each field that differs
    // instead of stopping at the first.
    EXPECT_EQ(got.blockCount, want.blockCount);
    EXPECT_EQ(got.startPrestige, want.startPrestige);
    EXPECT_STREQ(got.genericWinMovie, want.genericWinMovie);
    EXPECT_STREQ(got.genericLossMovie, want.genericLossMovie);
    EXPECT_STREQ(got.description, want.description);
    // Goes through all block slots, not just blockCount of them, so that data left over from an
    // earlier compile in an unused slot is found.
    for (int b = 0; b < kCampaignBlockMax; b++) {
        const CampaignBlock &g = got.blocks[b], &w = want.blocks[b];
        // The block number is added to each failure reported inside this loop turn. The outcome
        // trace below nests within it, so a message gives both.
        SCOPED_TRACE("block " + std::to_string(b));
        EXPECT_STREQ(g.scenario, w.scenario);
        EXPECT_EQ(g.prestigeCap, w.prestigeCap);
        for (int o = 0; o < kCampaignOutcomeCount; o++) {
            SCOPED_TRACE("outcome " + std::to_string(o));
            EXPECT_EQ(g.outcomes[o].reward, w.outcomes[o].reward);
            EXPECT_STREQ(g.outcomes[o].gameOverMovie, w.outcomes[o].gameOverMovie);
            for (int e = 0; e < kCampaignBranchMax; e++) {
                EXPECT_EQ(g.branches[o][e].target, w.branches[o][e].target) << "branch " << e;
                EXPECT_EQ(g.branches[o][e].ifBlock, w.branches[o][e].ifBlock) << "branch " << e;
                EXPECT_EQ(g.branches[o][e].elseBlock, w.branches[o][e].elseBlock) << "branch " << e;
            }
        }
        // Catches the fields not compared one by one above, such as prestigeMod, the opening files
        // and an outcome's movie, text and voice, as well as stray bytes behind a closing zero.
        EXPECT_EQ(std::memcmp(&g, &w, sizeof g), 0) << "some other field of the block differs";
    }
    // The last net, for bytes outside the blocks: the header strings are compared above only up to
    // their closing zero.
    EXPECT_EQ(Bytes(got), Bytes(want)) << "the images differ somewhere";
}

// Compiles from memory into gCampaignImage and writes no file. The length is passed along with the
// text. On false the reason is in LastCampaignError(), which a test must read before its next
// campaign call.
bool Compile(const std::string& script) { return CompileCampaignText(script.data(), script.size()); }

TEST(CampaignScript, FullScriptCompilesToTheImageWorkedOutByHandAndLoadsBackFromItsFile) {
    // The folder belongs to this test alone, so the listing at the end can name its exact
    // contents.
    TempDir dir;
    Put(dir / "camp.txt", kFullScript);
    ASSERT_TRUE(CompileCampaignScriptFile((dir / "camp.txt").c_str(), (dir / "camp.cam").c_str()))
        << LastCampaignError();
    // A success also empties the error text, so a message from an earlier refusal cannot be taken
    // for a new one.
    EXPECT_STREQ(LastCampaignError(), "");
    const CampaignImage want = FullScriptImage();
    ExpectSameImage(gCampaignImage, want);

    // The file holds the image raw; loaded under another case of its name it gives the same image back.
    const std::string file = Get(dir / "camp.cam");
    // The file has no header or checksum around the struct; its size is the struct's size, and the
    // loader relies on that.
    ASSERT_EQ(file.size(), kCampaignImageSize);
    // The compile has already left the right image in memory. Without clearing it, a load that did
    // nothing would pass the comparison below.
    std::memset(&gCampaignImage, 0, sizeof gCampaignImage);
    // The file on disk is camp.cam. On a file system that tells case apart, the loader itself has
    // to find it under this spelling.
    ASSERT_TRUE(LoadCampaignFile((dir / "CAMP.CAM").c_str())) << LastCampaignError();
    ExpectSameImage(gCampaignImage, want);
    // Exactly the script and the image: the write left no temporary file, and the load under
    // another case made no second file.
    EXPECT_EQ(Listing(dir.path), (std::vector<std::string>{"camp.cam", "camp.txt"}));
}

TEST(CampaignScript, BlocksAreNumberedInScriptOrderAndLabelsMatchWithoutCase) {
    // one, two, three: three blocks, one first; a branch to three stores 2.
    ASSERT_TRUE(
        Compile("begin_campaign one\nscenario a.scn\nvictory\nbranch three\nend\nend_campaign\n"
                "begin_campaign two\nscenario b.scn\nend_campaign\n"
                "begin_campaign three\nscenario c.scn\nend_campaign\n"))
        << LastCampaignError();
    EXPECT_EQ(gCampaignImage.blockCount, 3);
    EXPECT_STREQ(gCampaignImage.blocks[0].scenario, "a.scn");
    EXPECT_STREQ(gCampaignImage.blocks[2].scenario, "c.scn");
    // Victory is outcome 1, hence branches[1]. The label three comes after the branch that uses
    // it, so labels can be resolved only once the whole script has been read.
    EXPECT_EQ(gCampaignImage.blocks[0].branches[1][0].target, 2);
    // A zero target ends the list of branches: one line was given, so slot 1 is empty.
    EXPECT_EQ(gCampaignImage.blocks[0].branches[1][1].target, 0);

    // Alpha and ALPHA are one label, so the script is refused on the second one's line.
    const CampaignImage before = gCampaignImage;
    EXPECT_FALSE(
        Compile("begin_campaign Alpha\nscenario a.scn\nend_campaign\n"
                "begin_campaign ALPHA\nscenario b.scn\nend_campaign\n"));
    EXPECT_NE(std::string(LastCampaignError()).find("line 4"), std::string::npos) << LastCampaignError();
    // The message quotes the label in lower case, the form in which labels are kept and compared,
    // and also points to the line of its first use.
    EXPECT_NE(std::string(LastCampaignError()).find("\"alpha\" is used twice (first on line 1)"), std::string::npos)
        << LastCampaignError();
    EXPECT_EQ(Bytes(gCampaignImage), Bytes(before)) << "a refused compile keeps the image it found";
}

TEST(CampaignScript, GameOverTakesTheFirstBranchsPlace) {
    // "branch b" first takes slot 0 as {1, 0, 0} and the conditional line slot 1 as {2, 1, 1}. The
    // game_over_won line after them then writes over slot 0 alone, so the plain branch to b is
    // lost and the second one stays.
    ASSERT_TRUE(
        Compile("begin_campaign a\nscenario a.scn\n"
                "victory\nbranch b\nbranch c if b else b\ngame_over_won won.smk\nend\nend_campaign\n"
                "begin_campaign b\nscenario b.scn\nend_campaign\n"
                "begin_campaign c\nscenario c.scn\nend_campaign\n"))
        << LastCampaignError();
    const CampaignBranchEntry* v = gCampaignImage.blocks[0].branches[1];
    EXPECT_EQ(v[0].target, kCampaignWon);
    EXPECT_EQ(v[1].target, 2);
    EXPECT_EQ(v[1].ifBlock, 1);
    EXPECT_EQ(v[1].elseBlock, 1);
    EXPECT_STREQ(gCampaignImage.blocks[0].outcomes[1].gameOverMovie, "won.smk");
}

TEST(CampaignScript, KeywordsInAnyCaseAndTheFirstPassTraces) {
    // Capturing is global state: it is switched on and emptied before the compile, so that the
    // text read afterwards comes from this compile alone.
    SetTraceCapture(true);
    ClearTraceCapture();
    ASSERT_TRUE(
        Compile("START_PRESTIGE 99\nBegin_Campaign First\nSCENARIO X.Scn\nLOST\nGAME_OVER_LOST l.smk\n"
                "END\nEND_CAMPAIGN\n"))
        << LastCampaignError();
    // The text is copied before capturing is switched off, so the check at the end does not depend
    // on what the switch does to the buffer.
    const std::string traced = TraceCaptured();
    SetTraceCapture(false);
    EXPECT_EQ(gCampaignImage.startPrestige, 99);
    // File names are lowered along with keywords and labels: X.Scn is stored as x.scn.
    EXPECT_STREQ(gCampaignImage.blocks[0].scenario, "x.scn");
    EXPECT_EQ(gCampaignImage.blocks[0].branches[3][0].target, kCampaignLost);
    // The first pass traces each block's number with its label, here lowered from First. That is
    // the place to look up which number a label received.
    EXPECT_NE(traced.find("campaign block 0 = first"), std::string::npos) << traced;
}

// One refused script with the error it must give. A new case needs a row only; the loop of the
// test does the rest.
struct BrokenScript {
    const char* name;
    std::string script;
    int line;
    // A part of the message, searched for anywhere in it, so the wording around it may change
    // without breaking the case.
    const char* says;
};

std::string Blocks(int count) {
    std::string s;
    for (int i = 0; i < count; i++) s += "begin_campaign b" + std::to_string(i) + "\nscenario s.scn\nend_campaign\n";
    return s;
}

// A complete block added to a faulty script so that "branch two" finds its label, or so that the
// script has a block at all. Without it a case could be refused for a different reason than the
// one it is meant to show.
const std::string kTwo = "begin_campaign two\nscenario two.scn\nend_campaign\n";

TEST(CampaignScript, StructuralErrorsAreRefusedWithTheirLineAndWriteNoImage) {
    const BrokenScript cases[] = {
        {"unknown keyword", "begin_campaign one\nscenarion a.scn\nend_campaign\n", 2, "unknown keyword \"scenarion\""},
        {"unknown keyword at the top", "start_prestige 5\nprestige 5\n" + kTwo, 2, "unknown keyword \"prestige\""},
        {"stray word after an argument", "begin_campaign one\nscenario a.scn b.scn\nend_campaign\n", 2,
         "unknown keyword \"b.scn\""},
        {"branch to a missing block",
         "begin_campaign one\nscenario a.scn\nvictory\nbranch nowhere\nend\nend_campaign\n", 4,
         "branch \"nowhere\": no block has that label"},
        {"if naming a missing block",
         "begin_campaign one\nscenario a.scn\nlost\nbranch two if nowhere\nend\nend_campaign\n" + kTwo, 4,
         "if \"nowhere\""},
        {"else naming a missing block",
         "begin_campaign one\nscenario a.scn\nlost\nbranch two if two else gone\nend\nend_campaign\n" + kTwo, 4,
         "else \"gone\""},
        {"a 51st block", Blocks(51), 151, "one too many: a campaign holds 50 blocks"},
        {"six branches in an outcome",
         "begin_campaign one\nscenario a.scn\nvictory\nbranch two\nbranch two\nbranch two\nbranch two\nbranch two\n"
         "branch two\nend\nend_campaign\n" +
             kTwo,
         9, "more than 5 branches in victory of block \"one\""},
        {"a name of 20 characters", "begin_campaign one\nscenario abcdefghijklmnop.scn\nend_campaign\n", 2,
         "longer than 19 characters"},
        {"a scenario in a folder", "begin_campaign one\nscenario maps/a.scn\nend_campaign\n", 2,
         "\"maps/a.scn\" is not a plain file name"},
        {"a scenario above the folder", "begin_campaign one\nscenario ../a.scn\nend_campaign\n", 2,
         "\"../a.scn\" is not a plain file name"},
        {"a root path", "begin_campaign one\nscenario /etc/a.scn\nend_campaign\n", 2, "not a plain file name"},
        {"dots inside a name", "begin_campaign one\nscenario a..scn\nend_campaign\n", 2, "not a plain file name"},
        {"a description in a folder", "description texts\\camp.txt\n" + kTwo, 1, "not a plain file name"},
        {"a movie with a drive", "begin_campaign one\nscenario a.scn\nopen_cine c:intro.smk\nend_campaign\n", 3,
         "not a plain file name"},
        {"duplicate labels", "begin_campaign Alpha\nscenario a.scn\nend_campaign\nbegin_campaign ALPHA\n", 4,
         "used twice"},
        {"begin_campaign inside a block", "begin_campaign one\nscenario a.scn\n" + kTwo, 3,
         "begin_campaign inside block \"one\""},
        {"an outcome opened before the last one ended",
         "begin_campaign one\nscenario a.scn\nvictory\nbranch two\nlost\nend\nend_campaign\n" + kTwo, 5,
         "lost before the end of victory"},
        {"end without an outcome", "begin_campaign one\nscenario a.scn\nend\nend_campaign\n", 3,
         "end without an open outcome"},
        {"end_campaign with an outcome open", "begin_campaign one\nscenario a.scn\nvictory\nend_campaign\n", 4,
         "victory of block \"one\" is open"},
        {"a block never closed", "begin_campaign one\nscenario a.scn\nvictory\nend\n", 1, "has no end_campaign"},
        {"an outcome given twice", "begin_campaign one\nscenario a.scn\nlost\nend\nlost\nend\nend_campaign\n", 5,
         "lost is given twice"},
        {"reward outside an outcome", "begin_campaign one\nscenario a.scn\nreward 5\nend_campaign\n", 3,
         "reward belongs inside an outcome"},
        {"if without a branch", "begin_campaign one\nscenario a.scn\nlost\nif one\nend\nend_campaign\n", 4,
         "if must follow a branch"},
        {"else without an if",
         "begin_campaign one\nscenario a.scn\nlost\nbranch two\nelse two\nend\nend_campaign\n" + kTwo, 5,
         "else must follow an if"},
        {"a block without a scenario", "begin_campaign one\nopen_text a.txt\nend_campaign\n", 1, "names no scenario"},
        {"a block keyword at the top", "scenario a.scn\n" + kTwo, 1, "belongs inside a block"},
        {"a top-level keyword in a block", "begin_campaign one\nscenario a.scn\nstart_prestige 5\nend_campaign\n", 3,
         "start_prestige belongs outside the blocks"},
        {"a negative reward", "begin_campaign one\nscenario a.scn\nlost\nreward -5\nend\nend_campaign\n", 4,
         "whole number of 0 or more, not \"-5\""},
        {"a reward that is no number", "begin_campaign one\nscenario a.scn\nlost\nreward lots\nend\nend_campaign\n", 4,
         "not \"lots\""},
        {"a start prestige past its field", "start_prestige 40000\n" + kTwo, 1, "40000 is more than 32767"},
        {"an argument left for the next line", "begin_campaign one\nscenario\nend_campaign\n", 2,
         "scenario needs a file name on its line"},
        {"a label left for the next line", "begin_campaign\none\nscenario a.scn\nend_campaign\n", 1,
         "begin_campaign needs a block label"},
        {"a branch back to the first block",
         "begin_campaign one\nscenario a.scn\nlost\nbranch one\nend\nend_campaign\n", 4, "the first block"},
        {"a branch after a game-over end",
         "begin_campaign one\nscenario a.scn\nlost\ngame_over_lost l.smk\nbranch two\nend\nend_campaign\n" + kTwo, 5,
         "would replace the campaign's end"},
        {"begin_campaign in the middle of a line",
         "begin_campaign one\nscenario a.scn\nend_campaign begin_campaign two\nscenario b.scn\nend_campaign\n", 3,
         "begin_campaign must open its own line"},
        {"a script without a block", "start_prestige 5\n", 1, "no block"},
    };
    TempDir dir;
    // An image from an earlier compile, which every refusal must leave whole.
    Put(dir / "script.txt", kFullScript);
    // This must succeed: the loop needs both a file on disk and an image in memory that a refusal
    // could spoil.
    ASSERT_TRUE(CompileCampaignScriptFile((dir / "script.txt").c_str(), (dir / "old.cam").c_str()));
    // Read before the loop and compared after each refusal, so that damage done by one case is
    // reported under that case's name.
    const std::string oldImage = Get(dir / "old.cam");
    const std::vector<uint8_t> loaded = Bytes(gCampaignImage);
    for (const BrokenScript& c : cases) {
        SCOPED_TRACE(c.name);
        Put(dir / "script.txt", c.script);
        // Tries the same script twice: first over an image that exists, which must keep its bytes,
        // then to a path with no file, which must not come into being.
        EXPECT_FALSE(CompileCampaignScriptFile((dir / "script.txt").c_str(), (dir / "old.cam").c_str()));
        EXPECT_FALSE(CompileCampaignScriptFile((dir / "script.txt").c_str(), (dir / "new.cam").c_str()));
        // Copied at once, and it belongs to the second of the two compiles.
        const std::string why = LastCampaignError();
        EXPECT_NE(why.find("line " + std::to_string(c.line) + ":"), std::string::npos) << why;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_EQ(Get(dir / "old.cam"), oldImage);
        // No new.cam and no temporary may appear. The script stays because the test itself wrote
        // it.
        EXPECT_EQ(Listing(dir.path), (std::vector<std::string>{"old.cam", "script.txt"}));
        EXPECT_EQ(Bytes(gCampaignImage), loaded) << "the campaign in memory stays as it was";
    }
    // A script that is missing or empty is refused the same way.
    EXPECT_FALSE(CompileCampaignScriptFile((dir / "none.txt").c_str(), (dir / "new.cam").c_str()));
    // A missing script has no line to blame, so only the reason is checked.
    EXPECT_NE(std::string(LastCampaignError()).find("not found"), std::string::npos);
    // The file exists this time but holds no bytes, which is a different path from a missing one.
    Put(dir / "script.txt", "");
    EXPECT_FALSE(CompileCampaignScriptFile((dir / "script.txt").c_str(), (dir / "new.cam").c_str()));
    EXPECT_EQ(Listing(dir.path), (std::vector<std::string>{"old.cam", "script.txt"}));
}

TEST(CampaignScript, FiftyBlocksAndFiveBranchesAndNineteenCharactersFit) {
    // Labels b0 to b49 already fill a campaign, so the block added next is the 51st.
    std::string s = Blocks(50);
    // The name has 15 letters and the four characters of .scn, 19 in all, which is the longest
    // that leaves room for the closing zero. The refused case in the test above has one letter
    // more.
    s += "begin_campaign last\nscenario abcdefghijklmno.scn\nvictory\n";
    // Gives b2 to b6, exactly the five branches an outcome can hold.
    for (int i = 2; i <= 6; i++) s += "branch b" + std::to_string(i) + "\n";
    s += "end\nend_campaign\n";
    // 51 blocks: the last is one too many; without the first it fits.
    EXPECT_FALSE(Compile(s));
    // Cuts everything before b1, which is the whole of block b0. The search finds b1 and not b10,
    // because b1 comes first in the text. All later blocks move down by one number.
    s.erase(0, s.find("begin_campaign b1"));
    ASSERT_TRUE(Compile(s)) << LastCampaignError();
    EXPECT_EQ(gCampaignImage.blockCount, 50);
    // With 50 blocks the last index is 49, the final slot of the array.
    const CampaignBlock& last = gCampaignImage.blocks[49];
    EXPECT_STREQ(last.scenario, "abcdefghijklmno.scn");
    // b1 is the first block now, so b2..b6 are blocks 1..5.
    for (int i = 0; i < 5; i++) EXPECT_EQ(last.branches[1][i].target, i + 1) << i;
}

// Damaged images, each made from a sound one; the loader refuses every one and keeps the campaign it had.
using ImageBytes = std::vector<uint8_t>;
// Views the bytes as an image so that a case can damage one field by name. The buffer must have
// the full size of the struct, and the reference is good only until the vector is resized; cases
// that change the length work on the vector directly.
CampaignImage& Image(ImageBytes& b) { return *reinterpret_cast<CampaignImage*>(b.data()); }

// One way to damage a sound image, with the message it must lead to.
struct DamagedImage {
    const char* name;
    // A plain function pointer, so the lambdas in the table may not capture anything; all they
    // need is the buffer they change.
    void (*damage)(ImageBytes& b);
    const char* says;
};

TEST(CampaignImageLoad, DamagedImagesAreRefusedAndTheCampaignInMemoryStays) {
    // The cases cover the size, the block count, the closing zeros, the file names and the branch
    // numbers. A sound image has 31944 bytes, hence 31943 and 31945. Its five blocks are numbered
    // 0 to 4, so target 5 is the first one out of range. 254 marks a won campaign and is allowed
    // as a target but not as an if, while 253 is neither a block nor an end.
    const DamagedImage cases[] = {
        {"one byte short", [](ImageBytes& b) { b.pop_back(); }, "31943"},
        {"one byte long", [](ImageBytes& b) { b.push_back(0); }, "31945"},
        {"empty file", [](ImageBytes& b) { b.clear(); }, " 0 bytes"},
        {"no block", [](ImageBytes& b) { Image(b).blockCount = 0; }, "block count 0"},
        {"51 blocks", [](ImageBytes& b) { Image(b).blockCount = 51; }, "block count 51"},
        {"negative block count", [](ImageBytes& b) { Image(b).blockCount = -3; }, "block count -3"},
        {"scenario without its zero",
         [](ImageBytes& b) { std::memset(Image(b).blocks[2].scenario, 'a', kCampaignNameSize); },
         "block 2: scenario is not terminated"},
        {"description without its zero",
         [](ImageBytes& b) { std::memset(Image(b).description, 'd', kCampaignDescriptionSize); },
         "description is not terminated"},
        {"game-over movie without its zero",
         [](ImageBytes& b) { std::memset(Image(b).blocks[4].outcomes[3].gameOverMovie, 'g', kCampaignNameSize); },
         "block 4: lost game-over movie is not terminated"},
        {"scenario above the folder", [](ImageBytes& b) { Set(Image(b).blocks[1].scenario, "../../x.scn"); },
         "block 1: scenario \"../../x.scn\" is not a plain file name"},
        {"text file in a folder", [](ImageBytes& b) { Set(Image(b).blocks[0].outcomes[0].text, "/etc/passwd"); },
         "block 0: brilliant_victory text \"/etc/passwd\" is not a plain file name"},
        {"block without a scenario",
         [](ImageBytes& b) { std::memset(Image(b).blocks[3].scenario, 0, kCampaignNameSize); },
         "block 3: scenario is empty"},
        {"branch past the blocks", [](ImageBytes& b) { Image(b).blocks[1].branches[1][0].target = 5; },
         "block 1: branch 1 of victory names block 5, beyond the 5 blocks"},
        {"branch to 253", [](ImageBytes& b) { Image(b).blocks[0].branches[2][4].target = 253; }, "names block 253"},
        {"negative branch", [](ImageBytes& b) { Image(b).blocks[0].branches[0][1].target = -1; }, "names block -1"},
        {"if past the blocks", [](ImageBytes& b) { Image(b).blocks[1].branches[0][0].ifBlock = 9; }, "names block 9"},
        {"else past the blocks", [](ImageBytes& b) { Image(b).blocks[1].branches[0][0].elseBlock = 50; },
         "names block 50"},
        {"if on the end of the campaign",
         [](ImageBytes& b) { Image(b).blocks[4].branches[0][0].ifBlock = kCampaignWon; }, "names block 254"},
    };
    ASSERT_TRUE(Compile(kFullScript)) << LastCampaignError();
    // Taken before the next compile replaces the image in memory.
    const ImageBytes sound = Bytes(gCampaignImage);
    // What is in memory when the damaged files are offered: another campaign.
    ASSERT_TRUE(Compile("begin_campaign only\nscenario only.scn\nend_campaign\n"));
    // This campaign differs from the sound one, so a refused load that had copied even part of its
    // data would show.
    const ImageBytes held = Bytes(gCampaignImage);
    TempDir dir;
    for (const DamagedImage& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that damage does not add up and each message has one
        // cause.
        ImageBytes bytes = sound;
        c.damage(bytes);
        // Built from the byte range, not from a C string, since the image is full of zeros.
        Put(dir / "damaged.cam", std::string(bytes.begin(), bytes.end()));
        EXPECT_FALSE(LoadCampaignFile((dir / "damaged.cam").c_str()));
        EXPECT_NE(std::string(LastCampaignError()).find(c.says), std::string::npos) << LastCampaignError();
        EXPECT_EQ(Bytes(gCampaignImage), held);
        // The same bytes are offered without a file. Both ways in must refuse with the same
        // reason, so neither may skip a check of the other.
        EXPECT_FALSE(LoadCampaignImage(bytes.data(), bytes.size()));
        EXPECT_NE(std::string(LastCampaignError()).find(c.says), std::string::npos) << LastCampaignError();
        EXPECT_EQ(Bytes(gCampaignImage), held);
    }
    // A file that cannot be opened is told apart from one with bad contents, and it too leaves the
    // campaign alone.
    EXPECT_FALSE(LoadCampaignFile((dir / "missing.cam").c_str()));
    EXPECT_NE(std::string(LastCampaignError()).find("cannot open"), std::string::npos);
    EXPECT_EQ(Bytes(gCampaignImage), held);
    // The sound image itself loads, its name given in another case.
    Put(dir / "sound.cam", std::string(sound.begin(), sound.end()));
    // Shows that the refusals above came from the damage, not from the way this test writes its
    // files.
    EXPECT_TRUE(LoadCampaignFile((dir / "Sound.CAM").c_str())) << LastCampaignError();
    EXPECT_EQ(Bytes(gCampaignImage), sound);
}

TEST(CampaignImageLoad, ACampaignOfTheScenarioFolderIsFoundByNameInAnyCaseAndOnlyByAPlainName) {
    TempDir dir;
    ASSERT_TRUE(Compile(kFullScript));
    const ImageBytes image = Bytes(gCampaignImage);
    Put(dir / "Long.Cam", std::string(image.begin(), image.end()));
    // A sound image outside the scenario folder: loading "../outside.cam" would succeed if names
    // were simply joined to the folder, so its refusal must come from the check of the name.
    Put(dir / "outside.cam", std::string(image.begin(), image.end()));
    std::filesystem::create_directory(dir / "scenario");
    Put(dir / "scenario/Long.Cam", std::string(image.begin(), image.end()));
    // The scenario folder is a global of the whole program. It is saved here and put back at the
    // end, because later tests in the same process look for their scenarios through it.
    char saved[sizeof gScenarioDir];
    std::memcpy(saved, gScenarioDir, sizeof saved);
    // The temporary folder's path already ends in a separator, so none stands between it and the
    // subfolder.
    std::snprintf(gScenarioDir, sizeof gScenarioDir, "%sscenario/", dir.path.c_str());
    ASSERT_TRUE(Compile("begin_campaign only\nscenario only.scn\nend_campaign\n"));
    const ImageBytes held = Bytes(gCampaignImage);
    // The message is checked as well as the refusal: a "cannot open" would mean that the name had
    // reached the file system. The empty name counts as not plain.
    for (const char* name : {"../outside.cam", "..", "scenario/long.cam", "/etc/passwd", ""}) {
        EXPECT_FALSE(LoadCampaignByName(name)) << name;
        EXPECT_NE(std::string(LastCampaignError()).find("not a plain file name"), std::string::npos) << name;
        EXPECT_EQ(Bytes(gCampaignImage), held) << name;
    }
    // The file is Long.Cam, which matches neither this spelling nor an all lower case one; only a
    // search that ignores case finds it.
    EXPECT_TRUE(LoadCampaignByName("LONG.CAM")) << LastCampaignError();
    EXPECT_EQ(Bytes(gCampaignImage), image);
    std::memcpy(gScenarioDir, saved, sizeof saved);
}

// The editor menu's compile asks the file dialog for the script (kind 4), then for the image (kind 5).
std::vector<int> gAskedKinds;
std::string gDialogFolder;
// Takes the place of the file dialog through gCampaignFileDialog. It writes the chosen path to out
// and returns true; false means that the user cancelled and out was not written.
bool AnswerDialog(int kind, char* out, size_t size) {
    // Noted before the answer is worked out, so that a cancelled question is on record too.
    gAskedKinds.push_back(kind);
    if (kind == kCampaignImageDialogKind && gDialogFolder.empty()) return false;  // cancelled
    const std::string path = gDialogFolder + (kind == kCampaignScriptDialogKind ? "menu.txt" : "menu.cam");
    // Cuts the path to the caller's buffer and always closes it with a zero.
    std::snprintf(out, size, "%s", path.c_str());
    return true;
}

TEST(CampaignImageSave, TheMenusCompileAsksForTheScriptThenForTheImage) {
    TempDir dir;
    Put(dir / "menu.txt", kFullScript);
    // With no dialog installed the command must fail with a message instead of calling a null
    // pointer.
    gCampaignFileDialog = nullptr;
    EXPECT_FALSE(CompileCampaignScript());
    EXPECT_NE(std::string(LastCampaignError()).find("no file dialog"), std::string::npos);

    gCampaignFileDialog = AnswerDialog;
    gDialogFolder = dir.path;
    // The list is global and keeps growing, so it is emptied before each compile that is to be
    // examined.
    gAskedKinds.clear();
    EXPECT_TRUE(CompileCampaignScript()) << LastCampaignError();
    EXPECT_EQ(gAskedKinds, (std::vector<int>{kCampaignScriptDialogKind, kCampaignImageDialogKind}));
    // The menu's way writes the same raw image as the compile by path: the file equals the struct
    // in memory byte for byte.
    EXPECT_EQ(Get(dir / "menu.cam"), std::string(reinterpret_cast<const char*>(&gCampaignImage), kCampaignImageSize));
    ExpectSameImage(gCampaignImage, FullScriptImage());

    // A refused script never gets as far as asking where to save.
    Put(dir / "menu.txt", "begin_campaign one\nscenario a.scn\nvictory\nbranch two\nend\nend_campaign\n");
    // The folder is still set, so a question about the image would be answered and recorded. Its
    // absence below proves that it was never asked.
    gAskedKinds.clear();
    EXPECT_FALSE(CompileCampaignScript());
    EXPECT_EQ(gAskedKinds, (std::vector<int>{kCampaignScriptDialogKind}));
    EXPECT_NE(std::string(LastCampaignError()).find("line 4"), std::string::npos) << LastCampaignError();
    gCampaignFileDialog = nullptr;
}

TEST(CampaignImageSave, AFailedWriteLeavesTheOldImageWhole) {
    TempDir dir;
    ASSERT_TRUE(Compile(kFullScript));
    ASSERT_TRUE(SaveCampaignImageTo((dir / "c.cam").c_str())) << LastCampaignError();
    const std::string old = Get(dir / "c.cam");
    // The image now in memory differs from the one on disk, so a partly or wholly overwritten file
    // cannot pass for the old one.
    ASSERT_TRUE(Compile("begin_campaign only\nscenario only.scn\nend_campaign\n"));
    // The failure is set up just before the one save and called off right after it, so that it
    // cannot hit the writes of later tests.
    PlatInjectWriteFailure(1000);
    EXPECT_FALSE(SaveCampaignImageTo((dir / "c.cam").c_str()));
    PlatInjectWriteFailure(-1);
    EXPECT_NE(std::string(LastCampaignError()).find("cannot write"), std::string::npos);
    // The old file survives a write that broke off midway, so the new image may take its place
    // only once it has been written in full.
    EXPECT_EQ(Get(dir / "c.cam"), old);
    // The unfinished copy must be removed as well after a failure.
    EXPECT_EQ(Listing(dir.path), (std::vector<std::string>{"c.cam"}));
}

}  // namespace

namespace {
// The campaigns the data set ships: every script of data/campaigns/, compiled by the data builder into the game
// folder. Each must compile from its source to the very image the build wrote, load, and be a campaign a player
// can finish: every block reachable from the first, every outcome branching on, both ends reachable, and every
// battle's scenario in the game folder.
TEST(ShippedCampaigns, CompileLoadAndLeadFromTheFirstBattleToBothEnds) {
    std::vector<std::string> scripts;
    const std::string sources = std::string(VK_SOURCE_DIR) + "data/campaigns/";
    for (const auto& e : std::filesystem::directory_iterator(sources))
        if (e.path().extension() == ".txt") scripts.push_back(e.path().stem().string());
    // Without this an empty or wrong folder would make the loop run zero times and the test pass
    // having checked nothing.
    ASSERT_FALSE(scripts.empty()) << "the data set has no campaign";
    TempDir dir;
    for (const std::string& name : scripts) {
        SCOPED_TRACE(name);
        // The same temporary file is written anew for each campaign. A script that fails to
        // compile ends the test, since the rest would examine the wrong image.
        ASSERT_TRUE(CompileCampaignScriptFile((sources + name + ".txt").c_str(), (dir / "fresh.cam").c_str()))
            << LastCampaignError();
        const std::string built = std::string(VK_GAME_DIR) + "scenario/" + name + ".cam";
        // Fails when a script was changed without building the game folder again, or when the two
        // compilers no longer agree.
        EXPECT_EQ(Get(dir / "fresh.cam"), Get(built)) << "the game folder's image is not the script's";
        // The compile above left an image in memory; it is cleared so that the walk below examines
        // what the load brought in.
        std::memset(&gCampaignImage, 0, sizeof gCampaignImage);
        ASSERT_TRUE(LoadCampaignFile(built.c_str())) << LastCampaignError();
        const CampaignImage& m = gCampaignImage;

        // The loader refuses a block count below 1, so the first element exists and can be marked
        // right away.
        std::vector<bool> reached(size_t(m.blockCount), false);
        bool won = false, lost = false, conditional = false;
        // Blocks found but not yet examined, starting with the first battle. They are taken from
        // the back; the order does not matter, since only the set of reached blocks counts.
        std::vector<int> queue{0};
        reached[0] = true;
        // Takes a branch number of either sort: an end marker sets its flag, and a block not seen
        // before is marked and queued. Marking at this point and not on removal queues a block at
        // most once, so campaigns that branch in circles still finish. The end markers lie beyond
        // the highest block number and so fail the range test.
        auto reach = [&](int target) {
            if (target == kCampaignWon) won = true;
            if (target == kCampaignLost) lost = true;
            if (target >= 0 && target < m.blockCount && !reached[size_t(target)]) {
                reached[size_t(target)] = true;
                queue.push_back(target);
            }
        };
        // In the script of the tests above, block 0 queues 1 and 2; block 2 then queues 3, and 3
        // queues 4, where the campaign can be won. Block 1 comes last and adds nothing new.
        while (!queue.empty()) {
            const int b = queue.back();
            queue.pop_back();
            const CampaignBlock& block = m.blocks[b];
            EXPECT_TRUE(PlatFileExists(std::string(VK_GAME_DIR) + "scenario/" + block.scenario))
                << "block " << b << " plays " << block.scenario << ", which the game folder lacks";
            for (int o = 0; o < kCampaignOutcomeCount; o++) {
                const CampaignBranchEntry* entries = block.branches[o];
                // The first slot also holds the game-over marker, so zero there means that the
                // outcome leads nowhere, neither to a battle nor to an end.
                EXPECT_NE(entries[0].target, 0) << "block " << b << " outcome " << o << " has no branch";
                for (int e = 0; e < kCampaignBranchMax && entries[e].target != 0; e++) {
                    // The target counts as reached whether or not the entry has a condition: the
                    // walk asks what is possible, not what one player's results would give.
                    reach(entries[e].target);
                    // Only an entry with an if has an else to follow. The if block itself is not
                    // followed, since it is only asked about. A missing else is zero and changes
                    // nothing, block 0 having been marked at the start.
                    if (entries[e].ifBlock) {
                        conditional = true;
                        reach(entries[e].elseBlock);
                    }
                }
            }
        }
        // Checked after the walk has ended, when a block still unmarked can be reached by no path
        // from the first battle.
        for (int b = 0; b < m.blockCount; b++) EXPECT_TRUE(reached[size_t(b)]) << "block " << b << " is never played";
        EXPECT_TRUE(won) << "the campaign cannot be won";
        EXPECT_TRUE(lost) << "the campaign cannot be lost";
        // Demanded of each campaign on its own, so a new script with only plain branches fails
        // here.
        EXPECT_TRUE(conditional) << "no branch depends on an earlier battle";
    }
}
}  // namespace
