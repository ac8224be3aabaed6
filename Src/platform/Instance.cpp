// One running copy per user and program folder: a lock file and a socket in a folder only the user can reach.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/Backend.h"
#include "platform/Window.h"
#include "platform/Banned.h"

namespace {
// How long a second start waits for the first to answer; the first answers at its next message pump.
constexpr int kAnswerMs = 3000;
constexpr char kAnswer = 'A';

int gLockFd = -1;
int gListenFd = -1;
std::string gLockPath, gSocketPath;

std::string Errno() { return std::strerror(errno); }

// A folder that is this user's and closed to everybody else; a symlink or someone else's folder is refused.
bool IsPrivateFolder(const std::string& path, std::string& why) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        why = path + ": " + Errno();
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = path + " is not a folder";
        return false;
    }
    if (st.st_uid != geteuid()) {
        why = path + " belongs to user " + std::to_string(st.st_uid);
        return false;
    }
    if (st.st_mode & 077) {
        why = path + " is open to other users";
        return false;
    }
    return true;
}

// The user's runtime folder when it is fit for a lock, else a private folder under the temporary folder.
bool LockFolder(std::string& folder, std::string& why) {
    const size_t room = sizeof(sockaddr_un{}.sun_path) - 30;
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && xdg[0] == '/' && std::strlen(xdg) < room) {
        std::string unused;
        if (IsPrivateFolder(xdg, unused)) {
            folder = xdg;
            return true;
        }
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
    folder = base + "/vornak-" + std::to_string(geteuid());
    if (folder.size() >= room) {
        why = folder + " is too long a name for a socket";
        return false;
    }
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        why = folder + ": " + Errno();
        return false;
    }
    return IsPrivateFolder(folder, why);
}

sockaddr_un SocketAddress(const std::string& path, socklen_t& length) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    length = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return addr;
}

// Takes the lock file; a copy that ended and removed it between our open and our lock makes us try again.
enum class Lock { Taken, Held, Failed };
Lock TakeLock(int& fd, pid_t& holder, std::string& why) {
    for (int attempt = 0; attempt < 5; attempt++) {
        fd = open(gLockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            why = gLockPath + ": " + Errno();
            return Lock::Failed;
        }
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        if (fcntl(fd, F_SETLK, &l) != 0) {
            if (errno != EAGAIN && errno != EACCES) {
                why = gLockPath + ": " + Errno();
                close(fd);
                return Lock::Failed;
            }
            l = {};
            l.l_type = F_WRLCK;
            l.l_whence = SEEK_SET;
            holder = fcntl(fd, F_GETLK, &l) == 0 && l.l_type != F_UNLCK ? l.l_pid : 0;
            close(fd);
            return Lock::Held;
        }
        struct stat mine, now;
        if (fstat(fd, &mine) == 0 && stat(gLockPath.c_str(), &now) == 0 && mine.st_ino == now.st_ino &&
            mine.st_dev == now.st_dev)
            return Lock::Taken;
        close(fd);
    }
    why = gLockPath + " keeps changing";
    return Lock::Failed;
}

void Listen(std::string& note) {
    // A socket left by a copy that crashed; the lock says no one uses it.
    unlink(gSocketPath.c_str());
    socklen_t length;
    sockaddr_un addr = SocketAddress(gSocketPath, length);
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&addr), length) == 0 && listen(s, 16) == 0) {
        gListenFd = s;
        return;
    }
    note = "cannot listen on " + gSocketPath + " (" + Errno() + "); a second start will not reach this one";
    if (s >= 0) close(s);
}

bool PeerIsMe(int s) {
    ucred cred{};
    socklen_t length = sizeof cred;
    return getsockopt(s, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && length == sizeof cred &&
           cred.uid == geteuid();
}

// Asks the copy holding the lock to come forward; true once it answered within the time allowed.
bool AskFirst(std::string& why) {
    socklen_t length;
    sockaddr_un addr = SocketAddress(gSocketPath, length);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
    auto left = [&] {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return int(ms.count() > 0 ? ms.count() : 0);
    };
    why = "it did not answer";
    while (left() > 0) {
        int c = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (c < 0) {
            why = "no socket: " + Errno();
            return false;
        }
        if (connect(c, reinterpret_cast<sockaddr*>(&addr), length) != 0) {
            int e = errno;
            if (e == EINPROGRESS) {
                pollfd p{c, POLLOUT, 0};
                int err = 0;
                socklen_t el = sizeof err;
                if (poll(&p, 1, left()) <= 0 || getsockopt(c, SOL_SOCKET, SO_ERROR, &err, &el) != 0 || err != 0) {
                    close(c);
                    continue;
                }
            } else {
                close(c);
                // Not listening yet (it is starting) or its queue is full (it is stopped or busy): try again.
                if (e == ENOENT || e == ECONNREFUSED || e == EAGAIN) {
                    why = e == EAGAIN ? "it does not take calls (stopped or busy)" : "it does not listen";
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    continue;
                }
                why = gSocketPath + ": " + std::strerror(e);
                return false;
            }
        }
        if (!PeerIsMe(c)) {
            why = gSocketPath + " is served by another user";
            close(c);
            return false;
        }
        pollfd p{c, POLLIN, 0};
        char answer = 0;
        bool ok = poll(&p, 1, left()) > 0 && recv(c, &answer, 1, 0) == 1 && answer == kAnswer;
        close(c);
        if (ok) return true;
        why = "it did not answer";
        break;
    }
    return false;
}

uint64_t FolderKey(const std::string& folder) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : folder) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}
}  // namespace

PlatInstance PlatClaimSingleInstance(const std::string& programFolder, std::string& message) {
    message.clear();
    PlatReleaseSingleInstance();
    std::string folder, why;
    if (!LockFolder(folder, why)) {
        message = "no private folder for the single-instance lock (" + why + "); starting without it";
        return PlatInstance::Only;
    }
    char key[32];
    std::snprintf(key, sizeof key, "vornak-%016llx", static_cast<unsigned long long>(FolderKey(programFolder)));
    gLockPath = folder + "/" + key + ".lock";
    gSocketPath = folder + "/" + key + ".sock";
    int fd = -1;
    pid_t holder = 0;
    switch (TakeLock(fd, holder, why)) {
        case Lock::Failed:
            message = "cannot take the single-instance lock (" + why + "); starting without it";
            return PlatInstance::Only;
        case Lock::Taken:
            gLockFd = fd;
            Listen(message);
            return PlatInstance::Only;
        case Lock::Held: break;
    }
    if (AskFirst(why)) {
        message = "already running from " + programFolder + "; asked it to come forward";
        return PlatInstance::Forwarded;
    }
    message = "already running from " + programFolder +
              (holder ? " (process " + std::to_string(holder) + ")" : std::string()) + ", but " + why + " within " +
              std::to_string(kAnswerMs / 1000) + " seconds (lock " + gLockPath +
              "). Not starting a second copy: end or resume the first one.";
    return PlatInstance::Unanswered;
}

void PlatReleaseSingleInstance() {
    if (gListenFd >= 0) {
        close(gListenFd);
        unlink(gSocketPath.c_str());
    }
    gListenFd = -1;
    if (gLockFd >= 0) {
        // Removed while still held, so no later start can lock a file that is about to vanish unnoticed.
        unlink(gLockPath.c_str());
        close(gLockFd);
    }
    gLockFd = -1;
}

void PollSingleInstance() {
    if (gListenFd < 0) return;
    // Asked every pass: an accept with nobody waiting still makes and frees a socket in the kernel, a poll does not.
    pollfd ready{gListenFd, POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0) return;
    bool raise = false;
    // A burst of callers is taken in one go; each gets its answer and is let go at once, so none can stall us.
    for (int i = 0; i < 16; i++) {
        int c = accept4(gListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (c < 0) break;
        if (PeerIsMe(c)) {
            send(c, &kAnswer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            raise = true;
        }
        close(c);
    }
    if (raise) InputRaiseRequest();
}
