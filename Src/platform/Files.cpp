// Files and folders over POSIX: the game's backslash paths, case-insensitive lookup and atomic writes.
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/Banned.h"

namespace {
// Turns game paths into host paths and does the file work on the result. Calls that test, open,
// list, make or delete something by path first pass it through PlatResolvePath, which walks it
// component by component against the disk. PlatOpen hands out a PlatFile that the caller must end
// with one PlatClose or PlatAbandon; in Create mode the bytes go to a temporary beside the target,
// and PlatClose renames it into place. The last failed lookup and the armed test failures are kept
// in globals shared by the whole process.
std::string gProgramFolder = "./";
// Written when a lookup fails and not cleared by a later success, so it is only meaningful right
// after a failure.
std::string gLastSearch;
int gCreateFailures = 0;
// Bytes that may still be written before the injected failure; -1 means off, while 0 is armed and
// fails the next write that has data.
int64_t gWriteFailAfter = -1;
int64_t gReadFailAfter = -1;

bool IsSep(char c) { return c == '\\' || c == '/'; }

// Finds an entry of `dir` whose name equals `name` without regard to case; exact matches win.
bool MatchComponent(const std::string& dir, const std::string& name, std::string& found) {
    std::string probe = dir.empty() ? name : dir + "/" + name;
    struct stat st;
    // lstat rather than stat, so a link whose target is gone still counts as an existing name.
    if (lstat(probe.c_str(), &st) == 0) {
        found = name;
        return true;
    }
    // An empty `dir` means the current folder, which opendir needs spelled as ".".
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool ok = false;
    std::string best;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            // Several case twins: take the first in byte order so the choice is stable.
            if (!ok || std::strcmp(e->d_name, best.c_str()) < 0) best = e->d_name;
            ok = true;
        }
    }
    closedir(d);
    if (ok) found = best;
    return ok;
}

// A path cut at its separators; when `drive` is set, the other members stay empty.
struct Split {
    std::string root;  // "/" or ""
    std::vector<std::string> parts;
    bool drive = false;
};

// Empty and "." components vanish, so ".\\sound\\" gives an empty root and {"sound"}, and doubled
// separators do no harm. ".." is kept for PlatResolvePath to deal with.
Split SplitPath(const std::string& path) {
    Split s;
    size_t i = 0;
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        s.drive = true;
        return s;
    }
    if (!path.empty() && IsSep(path[0])) {
        s.root = "/";
        i = 1;
    }
    std::string cur;
    // Runs one step past the last character so that a final component without a trailing separator
    // is pushed too.
    for (; i <= path.size(); i++) {
        if (i == path.size() || IsSep(path[i])) {
            if (!cur.empty() && cur != ".") s.parts.push_back(cur);
            cur.clear();
        } else {
            cur += path[i];
        }
    }
    return s;
}

// Joins the first `count` parts, which must not exceed parts.size(). Root "/" with {"a", "b"}
// gives "/a/b"; no root and no parts gives ".", so the result is never empty.
std::string Join(const std::string& root, const std::vector<std::string>& parts, size_t count) {
    std::string out = root;
    for (size_t i = 0; i < count; i++) {
        if (!out.empty() && out.back() != '/') out += '/';
        out += parts[i];
    }
    return out.empty() ? std::string(".") : out;
}

// Opens an existing regular file. The kind is checked on the open descriptor, and the open itself does not
// wait, so a FIFO or a device put in a file's place is refused instead of hanging the game.
int OpenRegular(const std::string& host, int flags) {
    int fd = open(host.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        // Set after close, which may change errno itself.
        errno = EINVAL;
        return -1;
    }
    // O_NONBLOCK was only wanted for the open; the other status flags, such as O_APPEND, are read
    // back and kept.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

constexpr char kTempPrefix[] = ".vornak-tmp.";
constexpr size_t kTempPrefixLength = sizeof kTempPrefix - 1;
constexpr size_t kTempTagLength = 6;

// A temporary file beside the target, named ".vornak-tmp.XXXXXX.<name>", created with the umask applied.
int CreateTemporary(const std::string& host, std::string& temp) {
    // The temporary must share the target's folder, because rename is atomic only within one file
    // system.
    size_t slash = host.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : host.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? host : host.substr(slash + 1);
    // The name only helps a person who finds one; a long one is cut to stay within the name limit.
    if (base.size() > 200) base.resize(200);
    static const char kTagChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static uint64_t seed = uint64_t(getpid()) * 0x9E3779B97F4A7C15ull ^ uint64_t(time(nullptr));
    for (int attempt = 0; attempt < 100; attempt++) {
        std::string tag;
        for (size_t i = 0; i < kTempTagLength; i++) {
            // One step of a linear congruential generator. The low bits of such a generator repeat
            // quickly, so the tag character is picked from the high ones. The seed lives on
            // between calls, so each attempt gets a new tag.
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            tag += kTagChars[(seed >> 33) % (sizeof kTagChars - 1)];
        }
        temp = folder + kTempPrefix + tag + "." + base;
        // O_EXCL makes the open fail if the name exists, so another file is never overwritten.
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        // Only a name clash is worth another tag; any other error, such as a missing folder, would
        // come back each time.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}
}  // namespace

// Must stay in step with the name built in CreateTemporary. The prefix is 12 characters and the
// tag 6, so name[18] has to be the dot, and at least one character must follow it: 20 in all.
bool PlatIsTemporaryName(const std::string& name) {
    if (name.size() < kTempPrefixLength + kTempTagLength + 2) return false;
    if (name.compare(0, kTempPrefixLength, kTempPrefix) != 0) return false;
    for (size_t i = kTempPrefixLength; i < kTempPrefixLength + kTempTagLength; i++)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return name[kTempPrefixLength + kTempTagLength] == '.';
}

// Goes by name, kind and owner, not by age, so a temporary that is still being written matches as
// well. Call it before files in that folder are opened for Create, or their commit will find
// nothing to rename.
int PlatRemoveStaleTemporaries(const std::string& folder) {
    std::string host = PlatResolvePath(folder);
    DIR* d = opendir(host.c_str());
    if (!d) return 0;
    int removed = 0;
    while (dirent* e = readdir(d)) {
        if (!PlatIsTemporaryName(e->d_name)) continue;
        // Only our own regular files: never a link, a folder, or another user's write in a shared install.
        struct stat st;
        // Works relative to the open folder, so the check and the removal stay in the same folder
        // even if its path is renamed meanwhile.
        if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != geteuid())
            continue;
        if (unlinkat(dirfd(d), e->d_name, 0) == 0) removed++;
    }
    closedir(d);
    return removed;
}

const std::string& PlatProgramFolder() { return gProgramFolder; }

void PlatSetProgramFolder(const std::string& folder) {
    gProgramFolder = folder;
    // Has to come before back(), which is undefined on an empty string.
    if (gProgramFolder.empty()) gProgramFolder = "./";
    if (gProgramFolder.back() != '/') gProgramFolder += '/';
}

// With "Save" on disk but no x.sav in it, "save\\x.sav" becomes "Save/x.sav": the matched part
// takes the disk's spelling, the rest keeps the caller's. A path that is not found is therefore
// still returned, and callers learn of it when they use it. Relative paths start at the current
// directory, not at the program folder.
std::string PlatResolvePath(const std::string& path) {
    Split s = SplitPath(path);
    if (s.drive) {
        gLastSearch = path + " (drive letters do not exist here)";
        // A path that is not expected to exist, so later calls fail in the ordinary way without a
        // special case.
        return "/nonexistent-drive/" + path.substr(0, 1);
    }
    std::string dir = s.root;
    std::vector<std::string> resolved;
    for (size_t i = 0; i < s.parts.size(); i++) {
        const std::string& part = s.parts[i];
        if (part == "..") {
            // Left for the system to follow rather than cancelled against the part before it,
            // since "link/.." need not lead back to the folder holding the link.
            resolved.push_back(part);
            continue;
        }
        std::string here = Join(s.root, resolved, resolved.size());
        std::string found;
        // At the start of a relative path Join would give "."; the empty string is passed instead
        // so that the probe is the bare name.
        if (MatchComponent(resolved.empty() && s.root.empty() ? std::string() : here, part, found)) {
            resolved.push_back(found);
        } else {
            // Not there: keep the rest as written so that a create makes it with the caller's spelling.
            gLastSearch = Join(s.root, resolved, resolved.size()) + " for \"" + part + "\" (any case), from " + path;
            // Once one component is missing, nothing below it can exist, so the rest is copied
            // without looking.
            for (size_t j = i; j < s.parts.size(); j++) resolved.push_back(s.parts[j]);
            return Join(s.root, resolved, resolved.size());
        }
    }
    (void)dir;
    return Join(s.root, resolved, resolved.size());
}

std::string PlatLastSearch() { return gLastSearch; }

bool PlatFileExists(const std::string& path) {
    struct stat st;
    return stat(PlatResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PlatIsFolder(const std::string& path) {
    struct stat st;
    return stat(PlatResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes one level only; the parent must exist. A folder already there, in whatever case, counts as
// success, but a file of that name does not.
bool PlatMakeFolder(const std::string& path) {
    std::string p = PlatResolvePath(path);
    if (mkdir(p.c_str(), 0755) == 0) return true;
    return errno == EEXIST && PlatIsFolder(path);
}

bool PlatDeleteFile(const std::string& path) { return unlink(PlatResolvePath(path).c_str()) == 0; }

// Every handle PlatOpen returns has a non-null `f`. `temp` is filled only in Create mode, and
// `failed`, once set, stays set and makes PlatClose return false.
struct PlatFile {
    FILE* f = nullptr;
    PlatOpenMode mode = PlatOpenMode::Read;
    std::string target;
    std::string temp;
    bool failed = false;
};

// Each branch signals failure by leaving `f` null, and the check after the switch frees the handle
// and returns null. Append needs an existing file, as OpenRegular is given no O_CREAT.
PlatFile* PlatOpen(const std::string& path, PlatOpenMode mode) {
    std::string host = PlatResolvePath(path);
    auto* file = new PlatFile;
    file->mode = mode;
    file->target = host;
    switch (mode) {
        case PlatOpenMode::Read: {
            int fd = OpenRegular(host, O_RDONLY);
            // fdopen takes over the descriptor only when it succeeds; otherwise it must be closed
            // here.
            if (fd >= 0 && !(file->f = fdopen(fd, "rb"))) close(fd);
            break;
        }
        case PlatOpenMode::Append: {
            int fd = OpenRegular(host, O_WRONLY | O_APPEND);
            if (fd >= 0 && !(file->f = fdopen(fd, "ab"))) close(fd);
            break;
        }
        case PlatOpenMode::Create: {
            if (gCreateFailures > 0) {
                gCreateFailures--;
                break;
            }
            int fd = CreateTemporary(host, file->temp);
            if (fd < 0) break;
            // A replaced file keeps its own mode; a new one gets what the umask allows, as any program's would.
            struct stat old;
            if (stat(host.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 0777);
            file->f = fdopen(fd, "wb");
            if (!file->f) {
                close(fd);
                unlink(file->temp.c_str());
            }
            break;
        }
    }
    if (!file->f) {
        delete file;
        return nullptr;
    }
    return file;
}

// Frees the handle whatever the result, so the pointer must not be used again even after false.
bool PlatClose(PlatFile* file) {
    if (!file) return false;
    bool ok = !file->failed;
    if (file->mode == PlatOpenMode::Create) {
        // The order matters: flush hands the buffered bytes to the kernel, fsync asks for them to
        // reach the disk, and only then may rename give them the target's name. A failure at any
        // step skips the rename and removes the temporary. fclose runs regardless, to release the
        // stream.
        if (std::fflush(file->f) != 0) ok = false;
        if (ok && fsync(fileno(file->f)) != 0) ok = false;
        if (std::fclose(file->f) != 0) ok = false;
        if (ok && std::rename(file->temp.c_str(), file->target.c_str()) != 0) ok = false;
        if (!ok) unlink(file->temp.c_str());
    } else {
        if (file->mode == PlatOpenMode::Append && std::fflush(file->f) != 0) ok = false;
        // A failed close can mean lost output, which matters for Append but not for a file that
        // was only read.
        if (std::fclose(file->f) != 0 && file->mode != PlatOpenMode::Read) ok = false;
    }
    delete file;
    return ok;
}

// Bytes already written in Append mode stay in the file; only a Create can be undone.
void PlatAbandon(PlatFile* file) {
    if (!file) return;
    if (file->mode == PlatOpenMode::Create) {
        std::fclose(file->f);
        unlink(file->temp.c_str());
        delete file;
        return;
    }
    PlatClose(file);
}

int64_t PlatRead(PlatFile* file, void* buffer, size_t length) {
    if (!file || !file->f) return -1;
    if (gReadFailAfter >= 0) {
        // As a device error part-way: what came before it is in the buffer, the read reports failure.
        [[maybe_unused]] size_t part = std::fread(buffer, 1, std::min(length, size_t(gReadFailAfter)), file->f);
        gReadFailAfter = -1;
        return -1;
    }
    size_t n = std::fread(buffer, 1, length, file->f);
    // A short count alone just means the end of the file; ferror tells a real error apart.
    if (n < length && std::ferror(file->f)) return -1;
    return int64_t(n);
}

// A failure while writing sticks to the handle, so a caller may ignore single results and still
// learn of it from PlatClose, which then does not commit.
bool PlatWrite(PlatFile* file, const void* data, size_t length) {
    if (!file || !file->f || file->mode == PlatOpenMode::Read) return false;
    if (gWriteFailAfter >= 0) {
        // The failing write puts nothing in the file and disarms the hook. Armed with 10, writes
        // of 4 and 4 leave 2, and a third write of 4 fails.
        if (int64_t(length) > gWriteFailAfter) {
            gWriteFailAfter = -1;
            file->failed = true;
            return false;
        }
        gWriteFailAfter -= int64_t(length);
    }
    if (length && std::fwrite(data, 1, length, file->f) != length) {
        file->failed = true;
        return false;
    }
    return true;
}

bool PlatSeek(PlatFile* file, int64_t offset, int whence) {
    if (!file || !file->f) return false;
    return fseeko(file->f, offset, whence) == 0;
}

int64_t PlatTell(PlatFile* file) { return file && file->f ? int64_t(ftello(file->f)) : -1; }

int64_t PlatFileSize(PlatFile* file) {
    if (!file || !file->f) return -1;
    // Moves buffered writes into the file first, since fstat sees only what the kernel has.
    std::fflush(file->f);
    struct stat st;
    if (fstat(fileno(file->f), &st) != 0) return -1;
    return int64_t(st.st_size);
}

// A file that shrinks between the size check and the read gives false. `out` is untouched if the
// open fails, but may hold partial data if the read does. An empty file succeeds with an empty
// vector.
bool PlatReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    PlatFile* f = PlatOpen(path, PlatOpenMode::Read);
    if (!f) return false;
    int64_t size = PlatFileSize(f);
    bool ok = size >= 0;
    if (ok) {
        out.resize(size_t(size));
        ok = PlatRead(f, out.data(), out.size()) == size;
    }
    PlatClose(f);
    return ok;
}

bool PlatWriteWholeFile(const std::string& path, const void* data, size_t length) {
    PlatFile* f = PlatOpen(path, PlatOpenMode::Create);
    if (!f) return false;
    if (!PlatWrite(f, data, length)) {
        PlatAbandon(f);
        return false;
    }
    return PlatClose(f);
}

// A folder that cannot be opened gives an empty list, the same as one without matches.
std::vector<PlatDirEntry> PlatListFolder(const std::string& folder, const std::string& pattern) {
    std::vector<PlatDirEntry> out;
    std::string host = PlatResolvePath(folder);
    DIR* d = opendir(host.c_str());
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        if (fnmatch(pattern.c_str(), e->d_name, FNM_CASEFOLD) != 0) continue;
        std::string full = host + "/" + e->d_name;
        struct stat st;
        // Follows links, so a link is listed with its target's kind and size, and a dangling one
        // is left out.
        if (stat(full.c_str(), &st) != 0) continue;
        // Our own half-written files never show.
        if (PlatIsTemporaryName(e->d_name) && !S_ISDIR(st.st_mode)) continue;
        PlatDirEntry entry;
        entry.name = e->d_name;
        entry.attributes = S_ISDIR(st.st_mode) ? PLAT_ATTR_FOLDER : 0x20;
        entry.size = uint64_t(st.st_size);
        struct tm local;
        if (localtime_r(&st.st_mtime, &local)) {
            entry.year = local.tm_year + 1900;
            entry.month = local.tm_mon + 1;
            entry.day = local.tm_mday;
            entry.hour = local.tm_hour;
            entry.minute = local.tm_min;
        } else {
            entry.year = entry.month = entry.day = entry.hour = entry.minute = 0;
        }
        out.push_back(entry);
    }
    closedir(d);
    std::sort(out.begin(), out.end(), [](const PlatDirEntry& a, const PlatDirEntry& b) {
        int c = strcasecmp(a.name.c_str(), b.name.c_str());
        // Names that differ only in case are ordered by bytes, so the result does not depend on
        // the order of readdir.
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return out;
}

// Uses pread on the descriptor, past the stream's buffer and the injected read failure. Loops
// because pread may return less than asked: it retries after a signal, stops at the end of the
// file and returns -1 on an error, even if earlier rounds read something.
int64_t PlatReadAt(PlatFile* file, int64_t offset, void* buffer, size_t length) {
    if (!file || !file->f || offset < 0) return -1;
    int fd = fileno(file->f);
    size_t done = 0;
    while (done < length) {
        ssize_t n = pread(fd, static_cast<uint8_t*>(buffer) + done, length - done, off_t(offset + int64_t(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += size_t(n);
    }
    return int64_t(done);
}

void PlatInjectCreateFailure(int count) { gCreateFailures = count; }
void PlatInjectReadFailure(int64_t afterBytes) { gReadFailAfter = afterBytes; }
void PlatInjectWriteFailure(int64_t afterBytes) { gWriteFailAfter = afterBytes; }
