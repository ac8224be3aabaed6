// The single-instance lock from the outside: a second start hands over, and nothing another process does to the
// lock, the socket or their folder makes a start hang or end without a word.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "StartRun.h"

namespace {
namespace fs = std::filesystem;

// Bounds on ending, not speed targets: a start that waits for an answer gives up after a few seconds.
constexpr double kEndsWithin = 20.0;

std::string NoSlash(std::string p) { return p.back() == '/' ? p.substr(0, p.size() - 1) : p; }

int Connect(const std::string& path) {
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(s);
        return -1;
    }
    return s;
}

// What the first copy says to a caller within three seconds: 'A', or 0 when it closed without a word.
int AnswerTo(int s) {
    pollfd p{s, POLLIN, 0};
    if (poll(&p, 1, 3000) <= 0) return -1;
    char c = 0;
    return recv(s, &c, 1, 0) == 1 ? c : 0;
}

class Instance : public ::testing::Test {
protected:
    TempDir runtime;  // private, as a user's runtime folder is
    void SetUp() override {
        setenv("XDG_RUNTIME_DIR", NoSlash(runtime.path).c_str(), 1);
        unsetenv("TMPDIR");
    }
    void TearDown() override {
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("TMPDIR");
        // Whatever a failed check left running.
        for (pid_t pid : started_)
            if (waitpid(pid, nullptr, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
    }

    pid_t StartFirst(GameFolder& game) {
        pid_t pid = game.Start({"--headless", "--video=null:realtime,script=" + game.Script("hold\n")});
        started_.push_back(pid);
        return pid;
    }
    std::vector<pid_t> started_;
    // The socket the first copy listens on, once it is there.
    std::string WaitForSocket(const std::string& folder) {
        for (int i = 0; i < 1000; i++) {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(folder, ec))
                if (e.path().extension() == ".sock" && fs::is_socket(fs::symlink_status(e.path()))) return e.path();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "";
    }
    static void Stop(pid_t pid) {
        kill(pid, SIGCONT);
        kill(pid, SIGTERM);
        GameFolder::Wait(pid, 20);
    }
};

TEST_F(Instance, ASecondStartByTheSameUserHandsOverAndExitsZero) {
    GameFolder game;
    pid_t first = StartFirst(game);
    std::string sock = WaitForSocket(runtime.path);
    ASSERT_FALSE(sock.empty()) << "no socket in the user's runtime folder";
    Ended second = RunCaptured(game, {"--headless"}, 60);
    EXPECT_EQ(second.code, 0) << second.err;
    EXPECT_NE(second.err.find("asked it to come forward"), std::string::npos) << second.err;
    EXPECT_LT(second.seconds, kEndsWithin);
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);  // the first goes on
    kill(first, SIGTERM);
    EXPECT_EQ(GameFolder::Wait(first, 20), 0);
    // An orderly end leaves neither lock nor socket behind.
    EXPECT_TRUE(fs::is_empty(runtime.path));
}

TEST_F(Instance, StartsAtTheSameMomentLeaveExactlyOneRunning) {
    GameFolder game;
    std::string script = game.Script("wait 1500\nclose\n");
    std::vector<pid_t> starts;
    std::vector<std::string> errs;
    auto from = std::chrono::steady_clock::now();
    for (int i = 0; i < 8; i++) {
        errs.push_back(game.dir / ("race-" + std::to_string(i) + ".txt"));
        starts.push_back(StartCaptured(game, {"--headless", "--video=null:realtime,script=" + script}, errs.back()));
        started_.push_back(starts.back());
    }
    int handedOver = 0;
    for (size_t i = 0; i < starts.size(); i++) {
        Ended e = WaitCaptured(starts[i], errs[i], from, 60);
        EXPECT_EQ(e.code, 0) << e.err;
        if (e.err.find("asked it to come forward") != std::string::npos) handedOver++;
    }
    EXPECT_EQ(handedOver, 7);
    EXPECT_TRUE(game.Has("vk2.int"));
}

TEST_F(Instance, CallersThatAreNotTheGameNeitherStallTheFirstNorBlockASecondStart) {
    GameFolder game;
    pid_t first = StartFirst(game);
    std::string sock = WaitForSocket(runtime.path);
    ASSERT_FALSE(sock.empty());
    // Many connections that never read, and one that talks nonsense, all held open.
    std::vector<int> callers;
    for (int i = 0; i < 40; i++)
        if (int s = Connect(sock); s >= 0) callers.push_back(s);
    if (int s = Connect(sock); s >= 0) {
        const char junk[] = "GET / HTTP/1.0\r\n\r\n";
        send(s, junk, sizeof junk, MSG_NOSIGNAL);
        callers.push_back(s);
    }
    EXPECT_FALSE(callers.empty());
    Ended second = RunCaptured(game, {"--headless"}, 60);
    EXPECT_EQ(second.code, 0) << second.err;
    EXPECT_LT(second.seconds, kEndsWithin);
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);
    for (int s : callers) close(s);
    Stop(first);
}

TEST_F(Instance, AStoppedFirstCopyMakesLaterStartsSayWhyInsteadOfHanging) {
    GameFolder game;
    pid_t first = StartFirst(game);
    ASSERT_FALSE(WaitForSocket(runtime.path).empty());
    kill(first, SIGSTOP);
    // More starts at once than the listen queue holds.
    std::vector<pid_t> starts;
    std::vector<std::string> errs;
    auto from = std::chrono::steady_clock::now();
    for (int i = 0; i < 24; i++) {
        errs.push_back(game.dir / ("stopped-" + std::to_string(i) + ".txt"));
        starts.push_back(StartCaptured(game, {"--headless"}, errs.back()));
    }
    for (size_t i = 0; i < starts.size(); i++) {
        Ended e = WaitCaptured(starts[i], errs[i], from, 60);
        EXPECT_EQ(e.code, 1) << e.err;
        EXPECT_LT(e.seconds, kEndsWithin) << "start " << i;
        EXPECT_NE(e.err.find("process " + std::to_string(first)), std::string::npos) << e.err;
        EXPECT_NE(e.err.find("Not starting a second copy"), std::string::npos) << e.err;
    }
    // Resumed, it answers again.
    kill(first, SIGCONT);
    Ended later = RunCaptured(game, {"--headless"}, 60);
    EXPECT_EQ(later.code, 0) << later.err;
    Stop(first);
}

TEST_F(Instance, ALockHeldByAnotherProcessIsReportedAndASquattedSocketIsTakenBack) {
    GameFolder game;
    pid_t first = StartFirst(game);
    std::string sock = WaitForSocket(runtime.path);
    ASSERT_FALSE(sock.empty());
    // Killed outright, the first leaves its files; then a process that is not the game holds the lock.
    kill(first, SIGKILL);
    GameFolder::Wait(first, 10);
    std::string lock = sock.substr(0, sock.size() - 5) + ".lock";
    int fd = open(lock.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(fd, F_SETLK, &l), 0);
    Ended held = RunCaptured(game, {"--headless"}, 60);
    EXPECT_EQ(held.code, 1) << held.err;
    EXPECT_LT(held.seconds, kEndsWithin);
    EXPECT_NE(held.err.find(lock), std::string::npos) << held.err;
    close(fd);
    // The lock is free, and a listener that never answers sits on the socket's name: the start takes it back.
    fs::remove(sock);
    int squat = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sock.c_str());
    ASSERT_EQ(bind(squat, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(squat, 1), 0);
    Ended next = RunCaptured(game, {"--headless", "--video=null:script=" + game.Script("wait 100\nclose\n")}, 60);
    EXPECT_EQ(next.code, 0) << next.err;
    EXPECT_TRUE(game.Has("vk2.int"));  // it ran as the first copy
    close(squat);
}

// A fallback folder someone planted is never used for the lock; the start says so and goes on.
TEST_F(Instance, APlantedFallbackFolderIsRefusedAndTheStartGoesOnSayingWhy) {
    unsetenv("XDG_RUNTIME_DIR");
    struct Row {
        const char* what;
        bool needsRoot;
        void (*plant)(const std::string& at, const std::string& elsewhere);
    };
    const Row rows[] = {
        {"a symlink to an open folder", false,
         [](const std::string& at, const std::string& elsewhere) { fs::create_directory_symlink(elsewhere, at); }},
        {"a folder open to all", false,
         [](const std::string& at, const std::string&) {
             fs::create_directory(at);
             chmod(at.c_str(), 0777);
         }},
        {"another user's folder", true,
         [](const std::string& at, const std::string&) {
             fs::create_directory(at);
             chmod(at.c_str(), 0700);
             if (chown(at.c_str(), 65534, 65534) != 0) std::abort();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.needsRoot && geteuid() != 0) {
            std::printf("skipped \"%s\": making another user's folder needs root\n", row.what);
            continue;
        }
        TempDir tmp, elsewhere;
        chmod(elsewhere.path.c_str(), 0777);
        setenv("TMPDIR", NoSlash(tmp.path).c_str(), 1);
        std::string planted = tmp / ("vornak-" + std::to_string(geteuid()));
        row.plant(planted, NoSlash(elsewhere.path));
        GameFolder game;
        Ended e = RunCaptured(game, {"--headless", "--video=null:script=" + game.Script("wait 100\nclose\n")}, 60);
        EXPECT_EQ(e.code, 0) << e.err;
        EXPECT_NE(e.err.find(planted), std::string::npos) << e.err;
        EXPECT_NE(e.err.find("starting without it"), std::string::npos) << e.err;
        EXPECT_TRUE(fs::is_empty(elsewhere.path));
        EXPECT_TRUE(game.Has("vk2.int"));
        unsetenv("TMPDIR");
    }
}

TEST_F(Instance, ARuntimeFolderOpenToOthersIsPassedOverForAPrivateOne) {
    chmod(runtime.path.c_str(), 0777);
    TempDir tmp;
    setenv("TMPDIR", NoSlash(tmp.path).c_str(), 1);
    GameFolder game;
    pid_t first = StartFirst(game);
    std::string mine = tmp / ("vornak-" + std::to_string(geteuid()));
    for (int i = 0; i < 1000 && !fs::exists(mine); i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(WaitForSocket(mine).empty());
    struct stat st;
    ASSERT_EQ(lstat(mine.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::is_empty(runtime.path));
    EXPECT_EQ(RunCaptured(game, {"--headless"}, 60).code, 0);
    Stop(first);
}

// Another user is simulated by a child whose effective user is "nobody" while it still reaches files as root: the
// credentials a socket carries are the effective user's.
pid_t AsNobody(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        if (setresuid(0, 65534, 0) != 0) _exit(90);
        setfsuid(0);
        _exit(body());
    }
    return pid;
}

TEST_F(Instance, AnotherUsersCallIsRefusedWithoutRaisingTheWindow) {
    if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    GameFolder game;
    pid_t first = StartFirst(game);
    std::string sock = WaitForSocket(runtime.path);
    ASSERT_FALSE(sock.empty());
    pid_t other = AsNobody([&] {
        int s = Connect(sock);
        if (s < 0) return 2;
        int a = AnswerTo(s);
        return a == 0 ? 0 : (a == 'A' ? 1 : 3);
    });
    int status = 0;
    waitpid(other, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered as if it were the user; 2: no connection; 3: no end";
    // The user's own call is answered.
    int s = Connect(sock);
    ASSERT_GE(s, 0);
    EXPECT_EQ(AnswerTo(s), 'A');
    close(s);
    Stop(first);
}

TEST_F(Instance, ALockAndSocketHeldByAnotherUserAreNotTakenForTheGame) {
    if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    GameFolder game;
    // Learn the names from a first copy, then let another user hold both and answer every call.
    pid_t first = StartFirst(game);
    std::string sock = WaitForSocket(runtime.path);
    ASSERT_FALSE(sock.empty());
    kill(first, SIGKILL);
    GameFolder::Wait(first, 10);
    std::string lock = sock.substr(0, sock.size() - 5) + ".lock";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t other = AsNobody([&] {
        int fd = open(lock.c_str(), O_RDWR);
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        if (fd < 0 || fcntl(fd, F_SETLK, &l) != 0) return 2;
        unlink(sock.c_str());
        int s = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sock.c_str());
        if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(s, 8) != 0) return 3;
        if (write(ready[1], "r", 1) != 1) return 4;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{s, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            int c = accept(s, nullptr, nullptr);
            if (c >= 0) {
                send(c, "A", 1, MSG_NOSIGNAL);
                close(c);
            }
        }
        return 0;
    });
    char r;
    ASSERT_EQ(read(ready[0], &r, 1), 1);
    Ended e = RunCaptured(game, {"--headless"}, 60);
    EXPECT_EQ(e.code, 1) << e.err;
    EXPECT_LT(e.seconds, kEndsWithin);
    EXPECT_NE(e.err.find("another user"), std::string::npos) << e.err;
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
}
}  // namespace
