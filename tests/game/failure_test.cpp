// Start-up refusals from the outside: each broken file ends the start with a failure code and a message that
// names the file and where it was looked for, and leaves the settings alone.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "StartRun.h"
#include "shell/Fastfile.h"

namespace {
namespace fs = std::filesystem;
using Members = std::map<std::string, std::vector<uint8_t>>;

// The members of the folder's archive, taken apart by its directory.
Members ReadArchive(const std::string& path) {
    std::string image = Get(path);
    uint32_t n = 0;
    std::memcpy(&n, image.data(), 4);
    Members out;
    // The directory's last entry is no member: it only marks where the data before it ends, so n
    // entries yield n - 1 members. A member's length is the gap between its offset and the next
    // entry's. Writing the bound as i + 1 < n also keeps a count of 0 from wrapping.
    for (uint32_t i = 0; i + 1 < n; i++) {
        FFDirEntry e, next;
        std::memcpy(&e, image.data() + 4 + 17 * i, 17);
        std::memcpy(&next, image.data() + 4 + 17 * (i + 1), 17);
        out[e.name].assign(image.begin() + e.offset, image.begin() + next.offset);
    }
    return out;
}

// Rebuilds the whole archive around the change, so the offsets fit the new member sizes and the
// only damage is the one the row asks for.
void ChangeArchive(GameFolder& game, const std::function<void(Members&)>& change) {
    std::string path = game.dir / "vornak2.dat";
    Members members = ReadArchive(path);
    ASSERT_GT(members.size(), 20u);
    // An ASSERT that fails inside change leaves only that callback; the archive is still written
    // back, and the test's own check for a fatal failure drops the row.
    change(members);
    std::vector<uint8_t> image;
    ASSERT_TRUE(BuildArchiveImage(members, image));
    Put(path, std::string(image.begin(), image.end()));
}

// This and the makers below capture their arguments by value, because the function they return
// runs long after the call that made it.
std::function<void(GameFolder&)> RemoveFile(const std::string& name) {
    return [name](GameFolder& game) { fs::remove(game.dir / name); };
}
std::function<void(GameFolder&)> WriteFile(const std::string& name, const std::string& bytes) {
    return [name, bytes](GameFolder& game) { Put(game.dir / name, bytes); };
}
// less must not exceed the file's size: the subtraction would wrap and substr would keep the whole
// file, undamaged.
std::function<void(GameFolder&)> CutFile(const std::string& name, size_t less) {
    return [name, less](GameFolder& game) {
        std::string s = game.Read(name);
        Put(game.dir / name, s.substr(0, s.size() - less));
    };
}
// Erasing must report exactly one member, so a misspelt name fails here instead of starting the
// game on an intact archive.
std::function<void(GameFolder&)> RemoveMember(const std::string& name) {
    return [name](GameFolder& game) { ChangeArchive(game, [&](Members& m) { ASSERT_EQ(m.erase(name), 1u) << name; }); };
}
// The member must already exist, since m[name] would otherwise quietly add a new one and leave the
// real one whole.
std::function<void(GameFolder&)> ReplaceMember(const std::string& name, const std::string& bytes) {
    return [name, bytes](GameFolder& game) {
        ChangeArchive(game, [&](Members& m) {
            ASSERT_TRUE(m.count(name)) << name;
            m[name].assign(bytes.begin(), bytes.end());
        });
    };
}

struct Refusal {
    const char* what;
    std::function<void(GameFolder&)> damage;
    std::string names;     // the file named in the message (members also name the archive)
    std::string partText;  // the game's own text for this failure, kept in the message
};

const std::vector<Refusal>& Refusals() {
    static const std::vector<Refusal> rows = {
        {"missing archive", RemoveFile("vornak2.dat"), "vornak2.dat", "unable to init fast file"},
        {"damaged archive", WriteFile("vornak2.dat", std::string(64, '\xFF')), "vornak2.dat",
         "unable to init fast file"},
        {"missing equipment", RemoveFile("equip97.eqp"), "equip97.eqp", "DirectDraw Init FAILED"},
        {"damaged equipment", CutFile("equip97.eqp", 1), "equip97.eqp", "DirectDraw Init FAILED"},
        {"damaged palette", ReplaceMember("game.pal", "not a palette"), "game.pal", "DirectDraw Init FAILED"},
        {"damaged font", ReplaceMember("fontvk.dat", "no font"), "fontvk.dat", "DirectDraw Init FAILED"},
        {"missing sheet", RemoveMember("textbox.shp"), "textbox.shp", "DirectDraw Init FAILED"},
        {"damaged sheet", ReplaceMember("hex.shp", "xy"), "hex.shp", "DirectDraw Init FAILED"},
        {"missing text file", RemoveFile("gui97.txt"), "gui97.txt", "failure to load"},
        {"empty text file", WriteFile("misc.txt", ""), "misc.txt", "failure to load"},
        {"FIFO archive",
         [](GameFolder& game) {
             fs::remove(game.dir / "vornak2.dat");
             // mkfifo fails on an existing path, hence the removal first. Opening a FIFO for
             // reading normally blocks until a writer comes, and none does here, so a start that
             // simply opened it would hang until the time limit.
             ASSERT_EQ(mkfifo((game.dir / "vornak2.dat").c_str(), 0600), 0);
         },
         "vornak2.dat", "unable to init fast file"},
        {"oversized member",
         [](GameFolder& game) {
             // A sparse archive whose one member claims 2 GiB.
             std::vector<uint8_t> image;
             ASSERT_TRUE(BuildArchiveImage({{"mouse.shp", {}}}, image));
             uint32_t end = uint32_t(image.size()) + (1u << 31);
             // Overwrites the offset in the second, closing entry, which is where mouse.shp ends.
             // Its length goes from 0 to 2147483648, one more than a signed 32-bit integer holds.
             std::memcpy(&image[4 + 17], &end, 4);
             const std::string path = game.dir / "vornak2.dat";
             Put(path, std::string(image.begin(), image.end()));
             // Stretches the file to the claimed end without writing the bytes, so the offset lies
             // within the file and the size alone is out of the ordinary.
             ASSERT_EQ(truncate(path.c_str(), off_t(end)), 0);
         },
         "mouse.shp", "unable to init fast file"},
    };
    return rows;
}

TEST(StartupFailure, EachBrokenFileEndsTheStartWithACodeAndAMessageNamingIt) {
    for (const Refusal& row : Refusals()) {
        SCOPED_TRACE(row.what);
        GameFolder game;
        const std::string settings(40, '\x07');  // a player's settings, which a refused start must not touch
        Put(game.dir / "vk2.int", settings);
        row.damage(game);
        // A failed ASSERT in damage returns only from damage, so without this the game would start
        // on a folder not broken as intended.
        if (::testing::Test::HasFatalFailure()) continue;
        // The script closes the game by itself, so a start that is not refused ends soon and shows
        // up by its exit code.
        Ended e = RunCaptured(game, {"--headless", "--video=null:script=" + game.Script("wait 100\nclose\n")}, 60);
        EXPECT_NE(e.code, 0) << e.err;
        // A killed run reports -1, which passes the non-zero test above, so a hang needs its own
        // check.
        EXPECT_NE(e.code, -1) << "still running after a minute";
        EXPECT_NE(e.err.find(row.names), std::string::npos) << e.err;
        EXPECT_NE(e.err.find(row.partText), std::string::npos) << e.err;
        // Where it looked: the folder the file was to be in.
        EXPECT_NE(e.err.find(game.dir.path), std::string::npos) << e.err;
        EXPECT_EQ(game.Read("vk2.int"), settings);
    }
}
}  // namespace
