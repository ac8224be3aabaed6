// Data-set step: the default campaign's battles on their own grounds, its texts beside them in the scenario
// folder, and, when a speech synthesizer is at hand, its briefings spoken into the talk folder.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Build.h"
#include "WorldGen.h"
#include "platform/Files.h"
#include "shell/Gamefile.h"
#include "shell/Text.h"
#include "world/Map.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "platform/Banned.h"

namespace {
// Upper bound for the zones below. The campaign maps are 30 columns wide and 20 or 29 rows high,
// so 99 lies past the last hex on either axis and reads as "to the map's edge".
constexpr int kEnd = 99;
constexpr int kBritain = 23, kGermany = 8, kItaly = 13;

// The campaign's battles, in the order of its blocks: a British armoured brigade from the desert to the Rhine.
// Player 0 is the person's brigade (its core army on the deployment hexes), player 1 the computer's.
std::vector<ScenarioPlan> Plans() {
    // A plan names its ground by world map number, in which the default maps come first.
    // WorldMapInfo and MakeWorldMap subtract kDefaultMapCount again to find the entry in
    // kCampaignMaps, so both sides must keep to the same offset.
    auto map = [](int i) { return kDefaultMapCount + i; };
    // Both sides' column ranges are derived from the front column, so moving it in kCampaignMaps
    // moves the zones too. For the first battle it is 15: the British get columns 16 and up, the
    // Italians 0 to 14, and 15 stays free. The fourth leaves a wider gap: with 14 the sides end at
    // 11 and start at 16, which keeps them off columns 12 to 15, where the river winds.
    const int f0 = kCampaignMaps[0].riverColumn, f1 = kCampaignMaps[1].riverColumn, f2 = kCampaignMaps[2].riverColumn,
              f3 = kCampaignMaps[3].riverColumn, f4 = kCampaignMaps[4].riverColumn, f5 = kCampaignMaps[5].riverColumn;
    // The plans are filled by position, so a field added in the middle of ScenarioPlan or its
    // parts shifts the values after it. The British side has two unit lists, and the second is the
    // same in all six battles; the computer's side has one.
    std::vector<ScenarioPlan> plans;
    // The frontier wire: the brigade's first attack, westward onto the plateau.
    plans.push_back({"lr1sollum",
                     map(0),
                     18,
                     11,
                     41,
                     0,
                     0,
                     {10, 13, 16},
                     1,
                     {{kBritain,
                       1,
                       1,
                       f0 + 1,
                       kEnd,
                       0,
                       kEnd,
                       120,
                       40,
                       {{"aty", 1, 0}, {"tk", 1, 0}, {"zftr", 1, 0}, {"inf", 1, 3}},
                       {{"inf", 3, 0}, {"tk", 3, 0}, {"rcn", 1, 0}, {"at", 1, 0}, {"aty", 1, 0}}},
                      {kItaly,
                       0,
                       0,
                       0,
                       f0 - 1,
                       0,
                       kEnd,
                       80,
                       25,
                       {{"inf", 3, 0}, {"tk", 1, 0}, {"at", 1, 0}, {"aty", 1, 0}, {"aa", 1, 0}, {"inf", 1, 4}}}},
                     true});
    // The line of boxes: the Afrika troops attack, the brigade holds and strikes back.
    plans.push_back({"lr2gazala",
                     map(1),
                     26,
                     5,
                     42,
                     0,
                     0,
                     {13, 16, 20},
                     1,
                     {{kBritain,
                       1,
                       1,
                       f1 + 1,
                       kEnd,
                       0,
                       kEnd,
                       130,
                       40,
                       {{"inf", 2, 0}, {"tk", 4, 0}, {"at", 1, 0}, {"aty", 1, 0}, {"zftr", 1, 0}, {"tk", 1, 4}},
                       {{"inf", 3, 0}, {"tk", 3, 0}, {"rcn", 1, 0}, {"at", 1, 0}, {"aty", 1, 0}}},
                      {kGermany,
                       0,
                       1,
                       0,
                       f1 - 1,
                       0,
                       kEnd,
                       120,
                       35,
                       {{"inf", 2, 0}, {"tk", 2, 0}, {"at", 1, 0}, {"aty", 1, 0}, {"tk", 1, 3}}}},
                     true});
    // The break-in at the ridges: through the mines and the works, westward.
    plans.push_back({"lr3alamein",
                     map(2),
                     23,
                     10,
                     42,
                     0,
                     0,
                     {12, 15, 18},
                     1,
                     {{kBritain,
                       1,
                       1,
                       f2 + 1,
                       kEnd,
                       0,
                       kEnd,
                       150,
                       45,
                       {{"inf", 3, 0}, {"aty", 2, 0}, {"zftr", 1, 0}, {"ztb", 1, 0}, {"tk", 1, 3}},
                       {{"inf", 3, 0}, {"tk", 3, 0}, {"rcn", 1, 0}, {"at", 1, 0}, {"aty", 1, 0}}},
                      {kGermany,
                       0,
                       0,
                       0,
                       f2 - 1,
                       0,
                       kEnd,
                       110,
                       30,
                       {{"inf", 2, 0}, {"tk", 1, 0}, {"at", 1, 0}, {"aty", 1, 0}, {"aa", 1, 0}}}},
                     true});
    // Across the river under the hill towns, in the autumn rain.
    plans.push_back({"lr4sangro",
                     map(3),
                     20,
                     11,
                     43,
                     1,
                     1,
                     {12, 15, 18},
                     1,
                     {{kBritain,
                       1,
                       1,
                       0,
                       f3 - 3,
                       0,
                       kEnd,
                       150,
                       45,
                       {{"inf", 2, 0}, {"aty", 2, 0}, {"zftr", 1, 0}, {"inf", 2, 3}},
                       {{"inf", 3, 0}, {"tk", 3, 0}, {"rcn", 1, 0}, {"at", 1, 0}, {"aty", 1, 0}}},
                      {kGermany,
                       0,
                       0,
                       f3 + 2,
                       kEnd,
                       0,
                       kEnd,
                       110,
                       30,
                       {{"inf", 3, 0}, {"tk", 1, 0}, {"at", 1, 0}, {"aty", 1, 0}, {"inf", 1, 5}}}},
                     true});
    // Out of the hedgerows onto the city and its airfield.
    plans.push_back(
        {"lr5caen",
         map(4),
         8,
         7,
         44,
         2,
         0,
         {14, 17, 21},
         1,
         {{kBritain,
           1,
           1,
           0,
           f4 - 1,
           0,
           kEnd,
           170,
           50,
           {{"inf", 3, 0}, {"tk", 2, 0}, {"aty", 2, 0}, {"zftr", 1, 0}, {"ztb", 1, 0}, {"tk", 2, 3}},
           {{"inf", 3, 0}, {"tk", 3, 0}, {"rcn", 1, 0}, {"at", 1, 0}, {"aty", 1, 0}}},
          {kGermany, 0, 0, f4 + 1, kEnd, 0, kEnd, 130, 35, {{"inf", 2, 0}, {"tk", 1, 0}, {"at", 1, 0}, {"aty", 1, 0}}}},
         true});
    // The last river: over at the fords by night, and on to the towns beyond before the bridgehead is sealed.
    plans.push_back(
        {"lr6rhine",
         map(5),
         23,
         3,
         45,
         2,
         1,
         {14, 17, 20},
         1,
         {{kBritain,
           1,
           1,
           0,
           f5 - 1,
           0,
           kEnd,
           190,
           55,
           {{"inf", 3, 0}, {"tk", 1, 0}, {"aty", 2, 0}, {"zftr", 1, 0}, {"ztb", 1, 0}, {"tk", 2, 3}, {"inf", 2, 4}},
           {{"inf", 3, 0}, {"tk", 3, 0}, {"rcn", 1, 0}, {"at", 1, 0}, {"aty", 1, 0}}},
          {kGermany,
           0,
           0,
           f5 + 1,
           kEnd,
           0,
           kEnd,
           110,
           30,
           {{"inf", 3, 0}, {"tk", 1, 0}, {"at", 1, 0}, {"aty", 1, 0}, {"aa", 1, 0}, {"inf", 1, 4}}}},
         true});
    return plans;
}

// The campaign's own texts: its description and every opening and result text, in the three languages.
const char* const kTextParts[] = {"open", "best", "win", "minor", "lost"};

// Gives 31 names: lrdesc, then five for each of the six blocks, from lr1open to lr6lost. Copying
// and speaking both go by this list, so a text added here must exist in the data folder in all
// three languages.
std::vector<std::string> CampaignTextNames() {
    std::vector<std::string> names{"lrdesc"};
    // The six is written out and not taken from Plans(), so a battle added there needs this bound
    // raised as well.
    for (int block = 1; block <= 6; block++)
        for (const char* part : kTextParts) names.push_back("lr" + std::to_string(block) + part);
    return names;
}

// Copies 31 names times three languages, 93 files, and stops at the first that fails; those
// already copied stay. The folder names are joined without a separator, so dataDir must end in a
// slash.
bool CopyCampaignTexts(const std::string& dataDir) {
    for (const std::string& name : CampaignTextNames())
        for (const char* suffix : {".txt", ".deu", ".fra"}) {
            std::vector<uint8_t> bytes;
            // An empty source counts as missing, so a blank text stops the build here. The write
            // is tried only after a good read.
            if (!PlatReadWholeFile(dataDir + "scenarios/" + name + suffix, bytes) || bytes.empty() ||
                !PlatWriteWholeFile(PlatProgramFolder() + "scenario/" + name + suffix, bytes.data(), bytes.size())) {
                std::fprintf(stderr, "vk_databuild: campaign text %s%s is missing or cannot be written\n", name.c_str(),
                             suffix);
                return false;
            }
        }
    return true;
}
}  // namespace

// Opens the list to other files. It is built anew on each call, so a caller may change its copy
// freely.
std::vector<ScenarioPlan> CampaignPlans() { return Plans(); }

// Writes the maps, then the scenarios, then the texts, each stage only if the one before
// succeeded. There is no early return, so the clean-up below runs after a failure too.
bool WriteCampaignScenarios(const std::string& dataDir) {
    // The whole map is copied because the map in play is used as working space; it is put back at
    // the end.
    const GameMap savedMap = gGameMap;
    bool ok = WriteCampaignMaps();
    // After a failure the loop runs on but the test on ok skips the work. If the third plan fails,
    // it alone is reported and the last three are passed over silently; if the maps failed, no
    // plan is named.
    for (const ScenarioPlan& plan : Plans())
        if (ok && !(ok = BuildPlannedScenario(plan, dataDir)))
            std::fprintf(stderr, "vk_databuild: campaign scenario %s could not be built\n", plan.name);
    // Unlike the map, units and scenario text are not saved beforehand, so call this only when no
    // loaded scenario is still needed.
    ClearUnitTable();
    FreeScenarioText();
    gGameMap = savedMap;
    return ok && CopyCampaignTexts(dataDir);
}

namespace {
// The game's voices are raw 16-bit mono at 22050 Hz. The synthesizer writes a WAV file; its data chunk is kept.
bool WavToVoice(const std::vector<uint8_t>& wav, std::vector<uint8_t>& out) {
    // The four bytes between the two marks hold the file's overall length, which is not consulted;
    // the walk below goes by the real size.
    if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
        return false;
    // These stay zero until a format chunk is met, so a data chunk that comes first is refused.
    int rate = 0, channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= wav.size();) {
        // Little-endian, put together byte by byte. The casts come before the shifts so that a
        // high top byte does not overflow a signed int.
        const uint32_t size = uint32_t(wav[at + 4]) | uint32_t(wav[at + 5]) << 8 | uint32_t(wav[at + 6]) << 16 |
                              uint32_t(wav[at + 7]) << 24;
        // A data chunk may claim more bytes than the file holds; its end is cut back to what is
        // there.
        const size_t body = at + 8, end = std::min(wav.size(), body + size);
        if (std::memcmp(wav.data() + at, "fmt ", 4) == 0 && size >= 16) {
            channels = wav[body + 2] | wav[body + 3] << 8;
            rate = int(wav[body + 4] | wav[body + 5] << 8 | wav[body + 6] << 16);
            bits = wav[body + 14] | wav[body + 15] << 8;
        } else if (std::memcmp(wav.data() + at, "data", 4) == 0) {
            if (channels != 1 || bits != 16 || rate <= 0) return false;
            // Resampled to the game's rate by nearest sample: speech stands it well.
            const size_t in = (end - body) / 2, n = size_t(double(in) * 22050.0 / rate);
            // Two bytes a sample: one second at 44100 Hz has 44100 samples in, 22050 out, and so
            // 44100 bytes. An empty data chunk gives n = 0 and an empty voice; the loop then never
            // runs, so in - 1 is not computed from zero.
            out.resize(n * 2);
            for (size_t i = 0; i < n; i++) {
                // At 44100 Hz output sample 10 takes input sample 20; at 11025 Hz sample 5 takes
                // 2, so inputs are used twice. The minimum holds rounding at the end to the last
                // sample.
                const size_t j = std::min(in - 1, size_t(double(i) * rate / 22050.0));
                out[i * 2] = wav[body + j * 2];
                out[i * 2 + 1] = wav[body + j * 2 + 1];
            }
            return true;
        }
        // Chunks start on even offsets and the padding byte is not counted in size: a body at 20
        // with size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return false;
}

// The shell's lookup exits with zero only when it finds the program; its output is thrown away.
bool HaveSynthesizer() { return std::system("command -v espeak-ng >/dev/null 2>&1") == 0; }

bool BuildCampaignVoices(BuildContext& context) { return WriteCampaignVoices(context.dataDir, context.outDir); }
}  // namespace

// Voices are optional: a missing synthesizer or a text that cannot be spoken still returns true.
// Only a finished voice that cannot be written makes it fail.
bool WriteCampaignVoices(const std::string& dataDir, const std::string& gameDir) {
    if (!HaveSynthesizer()) {
        std::fprintf(stderr, "vk_databuild: espeak-ng not found, the campaign's briefings stay silent\n");
        return true;
    }
    BuildContext context;
    context.dataDir = dataDir;
    context.outDir = gameDir;
    // The folder must be there before the first round, as the synthesizer writes its temporary
    // file into it.
    PlatMakeFolder(gameDir + "sound");
    const std::string temp = context.outDir + "sound/voice.part.wav";
    for (const std::string& name : CampaignTextNames()) {
        // The description is not spoken, which leaves 30 voices, made from the English texts
        // alone.
        if (name == "lrdesc") continue;
        const std::string text = context.dataDir + "scenarios/" + name + ".txt";
        const std::string command = "espeak-ng -v en-gb -s 150 -f '" + text + "' -w '" + temp + "' >/dev/null 2>&1";
        std::vector<uint8_t> wav, voice;
        // The order matters: all rounds share one temporary file, so it is read only after this
        // round's command succeeded, or the previous text's speech could be taken for this one's.
        if (std::system(command.c_str()) != 0 || !PlatReadWholeFile(temp, wav) || !WavToVoice(wav, voice)) {
            std::fprintf(stderr, "vk_databuild: the voice of %s could not be made; it stays silent\n", name.c_str());
            continue;
        }
        if (!context.WriteFile("sound/" + name + ".raw", voice)) return false;
    }
    std::remove(temp.c_str());
    return true;
}

VK_BUILD_STEP(campaignvoices, 220, BuildCampaignVoices);
