// File names of the sound library and the reading of its files, through the standard callbacks and others.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "YudTestFiles.h"

namespace {
// Checks how a file kind and a number become a path, and how sizes and contents come back through
// an installed pair of callbacks. The fixture names three folders in a temporary directory and
// installs the standard pair before each test, so a test that needs other callbacks clears or
// replaces them first. Failures are told apart by the last recorded error. Leaks are found by
// counting the entries of /proc/self/fd; the count includes the handle that lists them, so only
// the difference between two counts means something.
int OpenFiles() {
    int count = 0;
    DIR* d = opendir("/proc/self/fd");
    while (dirent* e = readdir(d)) count += e->d_name[0] != '.';
    // Without this, each count would leave a descriptor open itself and raise the next count by
    // one.
    closedir(d);
    return count;
}

struct YudFiles : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        YudResetSettingsForTest();
        YudClearFileCallbacks();
        // These three calls only name the folders; a test that reads real files has to create
        // them. The pointers come from temporaries that end with each statement.
        YudSetSampleDir((dir.path + "s/").c_str());
        YudSetMusicDir((dir.path + "m/").c_str());
        YudSetTalkDir((dir.path + "t/").c_str());
        ASSERT_EQ(YudSetFileCallbacks(YudStdReadFile, YudStdFileSize), 1);
    }
    void TearDown() override {
        YudClearFileCallbacks();
        YudResetSettingsForTest();
    }
};

TEST_F(YudFiles, PathsJoinFolderSignedShortNumberAndExtension) {
    struct Case {
        int32_t kind, number;
        std::string path;
    };
    // The number is printed as a signed 16-bit value: 32768 becomes 32768 - 65536 = -32768, and
    // 100000 becomes 100000 - 2 * 65536 = -31072. Banks lie in the sample folder and differ from
    // samples only by extension.
    const Case cases[] = {
        {kYudFileSample, 1001, "s/1001.yud"},
        {kYudFileMusic, 3, "m/3.xmi"},
        {kYudFileBank, 1, "s/1.bnk"},
        {kYudFileTalk, 12, "t/12.tlk"},
        {kYudFileSample, -1, "s/-1.yud"},
        {kYudFileSample, 32767, "s/32767.yud"},
        {kYudFileSample, 32768, "s/-32768.yud"},
        {kYudFileBank, 100000, "s/-31072.bnk"},
    };
    for (const Case& c : cases) {
        const char* path = YudMakePath(c.kind, c.number);
        ASSERT_NE(path, nullptr) << c.kind << " " << c.number;
        EXPECT_EQ(path, dir.path + c.path);
    }
    for (int32_t kind : {0, 5, -1}) {
        // Cleared for each kind, so that an error left by the previous one cannot satisfy the
        // check.
        YudClearError();
        EXPECT_EQ(YudMakePath(kind, 1), nullptr) << kind;
        EXPECT_EQ(LastError(), "File.cpp 5/1") << kind;
    }
}

TEST_F(YudFiles, APathLongerThanItsBufferIsRefusedNotCut) {
    // "1.bnk" is five characters; the buffer holds 95 and the terminator.
    const std::string fits(90, 'a');
    YudSetSampleDir(fits.c_str());
    ASSERT_NE(YudMakePath(kYudFileBank, 1), nullptr);
    EXPECT_EQ(std::string(YudMakePath(kYudFileBank, 1)), fits + "1.bnk");

    // One character more makes 91 + 5 = 96, one over the 95 that fit.
    YudSetSampleDir((fits + "b").c_str());
    YudClearError();
    EXPECT_EQ(YudMakePath(kYudFileBank, 1), nullptr);
    EXPECT_EQ(LastError(), "File.cpp 5/1");
    // A sample of that folder cut to the buffer would have been "aaa...b1.bn": nothing is read instead.
    uint32_t size = 0;
    EXPECT_EQ(YudGetFileSize(kYudFileBank, 1, &size), 0);
    // The four-byte size serves as the buffer here, matching the four bytes asked for.
    EXPECT_EQ(YudReadFile(kYudFileBank, 1, &size, 4), 0);
    EXPECT_EQ(LastError(), "File.cpp 5/1");
}

TEST_F(YudFiles, SizesAndReadsThroughTheStandardCallbacks) {
    std::filesystem::create_directories(dir.path + "s");
    Put(dir / "s/7.yud", "abcdef");
    Put(dir / "s/8.yud", "");
    uint32_t size = 0;
    ASSERT_EQ(YudGetFileSize(kYudFileSample, 7, &size), 1);
    EXPECT_EQ(size, 6u);
    // Zeroed and one byte longer than the file, so the six bytes read stay terminated for the
    // string comparison.
    char buffer[7] = {};
    ASSERT_EQ(YudReadFile(kYudFileSample, 7, buffer, 6), 1);
    EXPECT_STREQ(buffer, "abcdef");
    EXPECT_EQ(LastError(), "clear");

    // An empty file counts as missing; a missing one's open error is replaced.
    for (int32_t id : {8, 9}) {
        YudClearError();
        // A marker value: a failed size query must leave the caller's variable as it was.
        size = 99;
        EXPECT_EQ(YudGetFileSize(kYudFileSample, id, &size), 0) << id;
        EXPECT_EQ(LastError(), "File.cpp 10/1") << id;
        EXPECT_EQ(size, 99u);
    }
    // A read of more than the file holds fails, and the read clears an earlier error first.
    YudSetError("elsewhere", 1, 99, 1);
    // The buffer has room for all seven bytes; it is the file that holds only six.
    EXPECT_EQ(YudReadFile(kYudFileSample, 7, buffer, 7), 0);
    EXPECT_EQ(LastError(), "File.cpp 11/1");
}

TEST_F(YudFiles, MissingCallbacksAreAnInstallationError) {
    EXPECT_EQ(YudSetFileCallbacks(YudStdReadFile, nullptr), 0);
    EXPECT_EQ(LastError(), "File.cpp 9/2");
    // Clears the pair explicitly, so the calls below do not depend on what the refused one left
    // installed.
    YudClearFileCallbacks();
    uint32_t size = 0;
    char buffer[4];
    EXPECT_EQ(YudGetFileSize(kYudFileSample, 1, &size), 0);
    EXPECT_EQ(LastError(), "File.cpp 9/2");
    YudClearError();
    EXPECT_EQ(YudReadFile(kYudFileSample, 1, buffer, 4), 0);
    EXPECT_EQ(LastError(), "File.cpp 9/2");
}

TEST_F(YudFiles, TheStandardCallbacksLeaveNoFileOpen) {
    const std::string small = dir / "small";
    Put(small, "xyz");
    // Sized past 32 bits, sparse: its end cannot be told in a 32-bit size.
    const std::string huge = dir / "huge";
    {
        int fd = ::open(huge.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        // Cut to 32 bits, this size would read as 10 and pass for a small file, so the callback
        // has to fail with error 8 instead.
        ASSERT_EQ(::ftruncate(fd, (off_t{1} << 32) + 10), 0);
        ::close(fd);
    }
    char buffer[8];
    struct Case {
        const char* what;
        std::string path;
        bool read;
        int error;
    };
    // Reads ask for eight bytes, so the three of "small" make a short read, error 7. A folder is
    // expected to fail like a missing file, with 6, for both callbacks.
    const Case cases[] = {
        {"short read", small, true, 7},      {"missing read", dir / "none", true, 6},
        {"folder read", dir.path, true, 6},  {"missing size", dir / "none", false, 6},
        {"folder size", dir.path, false, 6}, {"size past 32 bits", huge, false, 8},
    };
    for (const Case& c : cases) {
        // Counted anew for each case, so a leak is reported under the case that caused it.
        int before = OpenFiles();
        YudClearError();
        if (c.read)
            EXPECT_EQ(YudStdReadFile(c.path.c_str(), buffer, 8), 0) << c.what;
        else
            EXPECT_EQ(YudStdFileSize(c.path.c_str()), 0u) << c.what;
        EXPECT_EQ(YudGetLastError().number, c.error) << c.what;
        EXPECT_EQ(OpenFiles(), before) << c.what;
    }
    int before = OpenFiles();
    EXPECT_EQ(YudStdFileSize(small.c_str()), 3u);
    EXPECT_EQ(YudStdReadFile(small.c_str(), buffer, 3), 1);
    EXPECT_EQ(OpenFiles(), before);
}

// Callbacks of the program's own, whose failures record nothing.
int32_t SilentRead(const char*, void*, uint32_t) { return 0; }
// Zero is the failure value for a size, which leaves an empty file no value of its own.
uint32_t SilentSize(const char*) { return 0; }

// As these callbacks record nothing, errors 10 and 11 must come from the functions that call them.
TEST_F(YudFiles, AFailingCallbackStillLeavesTheFileError) {
    ASSERT_EQ(YudSetFileCallbacks(SilentRead, SilentSize), 1);
    uint32_t size = 0;
    char buffer[4];
    EXPECT_EQ(YudGetFileSize(kYudFileSample, 1, &size), 0);
    EXPECT_EQ(LastError(), "File.cpp 10/1");
    EXPECT_EQ(YudReadFile(kYudFileSample, 1, buffer, 4), 0);
    EXPECT_EQ(LastError(), "File.cpp 11/1");
}
}  // namespace
