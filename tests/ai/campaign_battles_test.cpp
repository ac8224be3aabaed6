// The default campaign's battles as the data builder writes them: every name its script gives is there in the
// three languages, each battle loads with its own map and a core army that the campaign's loading keeps in the
// first battle and replaces later, and the computer playing both seats both wins and loses each of them.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Battles.h"
#include "TempDir.h"
#include "WorldGen.h"
#include "world/WorldPending.h"

namespace {
// The script's words as the compiler reads them: blank-separated, lowercased.
std::vector<std::string> ScriptWords(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        for (char& c : w) c = char(std::tolower(static_cast<unsigned char>(c)));
        words.push_back(w);
    }
    return words;
}

bool FileInScenarioFolder(const std::string& name, size_t* size = nullptr) {
    std::vector<uint8_t> bytes;
    if (!PlatReadWholeFile(PlatProgramFolder() + "scenario/" + name, bytes) || bytes.empty()) return false;
    if (size) *size = bytes.size();
    return true;
}

const ScenarioPlan* PlanOf(const std::string& scenarioFile) {
    static const std::vector<ScenarioPlan> plans = CampaignPlans();
    for (const ScenarioPlan& p : plans)
        if (scenarioFile == std::string(p.name) + ".scn") return &p;
    return nullptr;
}

int CoreUnits(int player) {
    int n = 0;
    for (const UnitRecord& u : gUnitTable[player]) n += u.state && !(u.flags & UNIT_SCENARIO);
    return n;
}

TEST_F(AiBattle, EveryNameTheCampaignScriptsGiveIsBuiltInEveryLanguage) {
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VK_SOURCE_DIR) + "data/campaigns")) {
        if (entry.path().extension() != ".txt") continue;
        scripts++;
        SCOPED_TRACE(entry.path().string());
        const auto words = ScriptWords(entry.path().string());
        std::set<std::string> scenarios, texts;
        for (size_t i = 0; i + 1 < words.size(); i++) {
            if (words[i] == "scenario") scenarios.insert(words[i + 1]);
            if (words[i] == "open_text" || words[i] == "victory_text" || words[i] == "description")
                texts.insert(words[i + 1]);
        }
        EXPECT_GE(scenarios.size(), 5u);
        for (const std::string& t : texts)
            for (const char* suffix : {".txt", ".deu", ".fra"}) {
                size_t size = 0;
                EXPECT_TRUE(FileInScenarioFolder(t + suffix, &size)) << t << suffix;
                // What a text box holds.
                EXPECT_LE(size, 1499u) << t << suffix;
            }
        for (const std::string& file : scenarios) {
            SCOPED_TRACE(file);
            const ScenarioPlan* plan = PlanOf(file);
            ASSERT_NE(plan, nullptr) << "no battle of the data builder is named so";
            const std::string stem = file.substr(0, file.size() - 4);
            for (const char* suffix : {".txt", ".deu", ".fra"}) {
                EXPECT_TRUE(FileInScenarioFolder(stem + suffix)) << "strings" << suffix;
                EXPECT_TRUE(FileInScenarioFolder(stem + "_d" + suffix)) << "description" << suffix;
            }
            char path[260];
            MakeScenarioPath(file.c_str(), path);
            const DefaultMapInfo& map = WorldMapInfo(plan->map);
            // The first battle: the person's units on its deployment hexes become the core army.
            ClearPlayerSlots();
            gCampaignIx = 0;
            ASSERT_EQ(LoadScenario(path, true, true), 1);
            EXPECT_EQ(gScenario.hidden, 1) << "a campaign battle is not offered as a single battle";
            EXPECT_EQ(gGameMap.mapNumber, map.mapNumber);
            EXPECT_EQ(int(gGameMap.width), map.width);
            EXPECT_EQ(int(gGameMap.height), map.height);
            int planned = 0;
            for (const Force& f : plan->players[0].core) planned += f.count;
            EXPECT_GT(planned, 0);
            EXPECT_EQ(CoreUnits(0), planned);
            EXPECT_EQ(CoreUnits(1), 0);
            // A later battle drops them, to put the carried army in their place; the auxiliaries stay.
            gCampaignIx = 1;
            ClearUnitTable();
            ASSERT_EQ(LoadScenario(path, true, true), 1);
            EXPECT_EQ(CoreUnits(0), 0);
            int units = 0;
            for (const UnitRecord& u : gUnitTable[0]) units += u.state != 0;
            EXPECT_GT(units, 0);
            gCampaignIx = 0;
            ClearUnitTable();
        }
    }
    EXPECT_GE(scripts, 1);
}

// The briefings the build speaks go where the game streams voices from, named as the script types them, in the
// headerless format the game plays; without the synthesizer the build goes on and leaves the voices silent.
TEST(CampaignVoices, EveryVoiceTheScriptNamesIsSpokenRawOrLeftSilentWithoutTheSynthesizer) {
    const std::string data = std::string(VK_SOURCE_DIR) + "data/";
    {
        TempDir out;
        const char* path = std::getenv("PATH");
        const std::string saved = path ? path : "";
        setenv("PATH", "/nonexistent", 1);
        const bool built = WriteCampaignVoices(data, out.path);
        setenv("PATH", saved.c_str(), 1);
        EXPECT_TRUE(built);
        EXPECT_FALSE(std::filesystem::exists(out.path + "sound/lr1open.raw"));
    }
    if (std::system("command -v espeak-ng >/dev/null 2>&1") != 0) GTEST_SKIP() << "espeak-ng is not installed";
    TempDir out;
    ASSERT_TRUE(WriteCampaignVoices(data, out.path));
    for (const auto& entry : std::filesystem::directory_iterator(data + "campaigns")) {
        if (entry.path().extension() != ".txt") continue;
        const auto words = ScriptWords(entry.path().string());
        int voices = 0;
        for (size_t i = 0; i + 1 < words.size(); i++) {
            if (words[i] != "open_voice" && words[i] != "victory_voice") continue;
            voices++;
            std::vector<uint8_t> raw;
            ASSERT_TRUE(PlatReadWholeFile(out.path + "sound/" + words[i + 1], raw)) << words[i + 1];
            // Whole 16-bit samples, some seconds of them at 22050 Hz, and no file header left in front.
            EXPECT_EQ(raw.size() % 2, 0u) << words[i + 1];
            EXPECT_GT(raw.size(), 2u * 22050u * 3u) << words[i + 1];
            EXPECT_NE(std::string(raw.begin(), raw.begin() + 4), "RIFF") << words[i + 1];
        }
        EXPECT_GT(voices, 0) << entry.path();
    }
    EXPECT_FALSE(std::filesystem::exists(out.path + "sound/voice.part.wav"));
}

TEST_F(AiBattle, EveryCampaignBattleIsWonAndLostByTheComputerInBothSeats) {
    for (const ScenarioPlan& plan : CampaignPlans()) {
        SCOPED_TRACE(plan.name);
        std::map<int, int> results;  // by grade, for the person's side
        for (uint32_t seed = 1; seed <= 10; seed++) {
            const BattleOutcome o = Play(plan.name, seed, 0xF);
            ASSERT_FALSE(o.broken) << "seed " << seed;
            ASSERT_TRUE(o.winnerSide == 0 || o.winnerSide == 1) << "seed " << seed;
            EXPECT_LE(o.turns, gScenario.turnLimits[2] + 1);
            results[o.winnerSide == gPlayerSlots[0].side ? int(gVictoryResult) : RESULT_LOST]++;
        }
        EXPECT_GT(results[RESULT_LOST], 0) << "never lost";
        EXPECT_LT(results[RESULT_LOST], 10) << "never won";
    }
}
}  // namespace
