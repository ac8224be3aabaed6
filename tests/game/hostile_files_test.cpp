// The program against a hostile folder: archives that are not what they claim, a folder too long for its paths,
// writes a kill cut short, files whose mode is the user's, earlier screenshots, and the trace file's name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "GameRun.h"
#include "platform/Files.h"
#include "shell/Fastfile.h"

namespace {
namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string err;
};

// Runs the game from `cwd` with its standard error kept; the code is -1 when it had to be killed.
Outcome RunIn(const std::string& exe, const std::string& cwd, const std::vector<std::string>& args, int seconds = 30) {
    TempDir scratch;
    std::string errPath = scratch / "stderr.txt";
    int code = GameFolder::Wait(StartProgram(exe, args, errPath, cwd), seconds);
    return {code, Get(errPath)};
}

Outcome RunGame(GameFolder& game, const std::vector<std::string>& args, int seconds = 30) {
    return RunIn(game.dir / "vornak", game.dir.path, args, seconds);
}

std::string Closing(GameFolder& game, const std::string& steps = "") {
    return "--video=null:script=" + game.Script("wait 200\n" + steps + "close\n");
}

int Mode(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}
}  // namespace

TEST(HostileFolder, ArchivesThatAreNotWhatTheyClaimEndTheStartWithTheirName) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        const char* says;
    } cases[] = {
        {"a FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, "vornak2.dat is not a regular file"},
        {"a member of 2 GiB",
         [](const std::string& p) {
             std::vector<uint8_t> image;
             BuildArchiveImage({{"mouse.shp", {}}}, image);
             uint32_t end = uint32_t(image.size()) + (1u << 31);
             std::memcpy(&image[4 + 17], &end, 4);
             Put(p, std::string(image.begin(), image.end()));
             if (truncate(p.c_str(), off_t(end)) != 0) ADD_FAILURE() << "no sparse file";
         },
         "vornak2.dat: member mouse.shp is 2147483648 bytes"},
    };
    for (const Case& c : cases) {
        GameFolder game(true);
        c.make(game.dir / "vornak2.dat");
        Outcome out = RunGame(game, {"--headless"}, 20);
        EXPECT_NE(out.code, -1) << c.what << ": the start hangs";
        EXPECT_NE(out.code, 0) << c.what;
        EXPECT_NE(out.err.find(game.dir.path + c.says), std::string::npos) << c.what << ": " << out.err;
    }
}

TEST(HostileFolder, AProgramFolderTooLongForTheGamesPathsIsRefusedWithAClearMessage) {
    GameFolder game;
    // The whole data set in a folder whose path is longer than the game's paths allow.
    TempDir root;
    std::string deep = root.path;
    while (deep.size() < 230) deep += std::string(40, 'd') + "/";
    fs::create_directories(deep);
    for (const auto& e : fs::directory_iterator(game.dir.path))
        fs::copy(e.path(), deep + e.path().filename().string(), fs::copy_options::recursive);
    Outcome out =
        RunIn(deep + "vornak", deep, {"--headless", "--video=null:script=" + game.Script("wait 200\nclose\n")});
    EXPECT_NE(out.code, 0);
    EXPECT_NE(out.err.find("the program folder path is " + std::to_string(deep.size()) + " characters long"),
              std::string::npos)
        << out.err;
    EXPECT_NE(out.err.find(deep), std::string::npos) << out.err;
    EXPECT_FALSE(fs::exists(deep + "vk2.int"));
    // The same data in a folder of ordinary length starts.
    EXPECT_EQ(RunGame(game, {"--headless", Closing(game)}).code, 0);
}

TEST(HostileFolder, WritesCutShortByAKillAreCleanedUpAndTheUsersFilesKept) {
    GameFolder game;
    fs::create_directories(game.dir / "save");
    // What kills in the middle of writes leave: ours, in the folders the game writes, and look-alikes of the user.
    std::vector<std::string> ours;
    for (const char* target : {"vk2.int", "save/game1.sav", "scenario/x.scn"}) {
        pid_t child = fork();
        if (child == 0) {
            PlatFile* f = PlatOpen(game.dir / target, PlatOpenMode::Create);
            PlatWrite(f, "half", 4);
            kill(getpid(), SIGKILL);
            _exit(0);
        }
        waitpid(child, nullptr, 0);
    }
    for (const char* folder : {"", "save/", "scenario/"})
        for (const auto& e : fs::directory_iterator(game.dir / folder))
            if (PlatIsTemporaryName(e.path().filename())) ours.push_back(e.path());
    ASSERT_EQ(ours.size(), 3u);
    Put(game.dir / "notes.tmp123456", "mine");
    Put(game.dir / "save/.vornak-tmp.abc", "mine");
    EXPECT_EQ(RunGame(game, {"--headless", Closing(game)}).code, 0);
    for (const std::string& t : ours) EXPECT_FALSE(fs::exists(t)) << t;
    EXPECT_EQ(game.Read("notes.tmp123456"), "mine");
    EXPECT_EQ(game.Read("save/.vornak-tmp.abc"), "mine");
    EXPECT_EQ(game.Read("vk2.int").size(), 40u);
}

TEST(HostileFolder, SettingsKeepTheirModeAndScreenshotsTakeTheNextFreeNumber) {
    GameFolder game;
    Put(game.dir / "vk2.int", std::string(40, '\0'));
    chmod((game.dir / "vk2.int").c_str(), 0600);
    Put(game.dir / "screen0.bmp", "an earlier run's");
    Put(game.dir / "SCREEN2.BMP", "and another's");
    mode_t saved = umask(0027);
    Outcome out = RunGame(game, {"--headless", Closing(game, "screenshot\nwait 50\nscreenshot\nwait 50\n")});
    umask(saved);
    ASSERT_EQ(out.code, 0) << out.err;
    EXPECT_EQ(Mode(game.dir / "vk2.int"), 0600);
    EXPECT_EQ(game.Read("screen0.bmp"), "an earlier run's");
    EXPECT_EQ(game.Read("SCREEN2.BMP"), "and another's");
    EXPECT_EQ(game.Read("screen1.bmp").size(), 308278u);
    EXPECT_EQ(game.Read("screen3.bmp").size(), 308278u);
    EXPECT_FALSE(game.Has("screen4.bmp"));
    // New files follow the umask the game was started with.
    EXPECT_EQ(Mode(game.dir / "screen1.bmp"), 0640);
}

TEST(HostileFolder, TheTraceFileIsWhereTheUserStartedAndNeverALinkFollowed) {
    GameFolder game;
    TempDir start;
    Outcome out = RunIn(game.dir / "vornak", start.path, {"--headless", Closing(game), "--trace=trace.txt"});
    ASSERT_EQ(out.code, 0) << out.err;
    EXPECT_NE(Get(start / "trace.txt").find("1998"), std::string::npos);
    EXPECT_FALSE(game.Has("trace.txt"));
    // A link planted under the trace's name: the file it points to is left alone, and the user is told.
    Put(start / "victim.txt", "precious");
    fs::create_symlink(start / "victim.txt", start / "linked.txt");
    out = RunIn(game.dir / "vornak", start.path, {"--headless", Closing(game), "--trace=linked.txt"});
    EXPECT_EQ(out.code, 0) << out.err;
    EXPECT_EQ(Get(start / "victim.txt"), "precious");
    EXPECT_NE(out.err.find("cannot write the trace to " + start.path + "linked.txt"), std::string::npos) << out.err;
}
