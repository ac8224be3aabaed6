// The bracketed line reader, the error texts read with it from "yuderror.txt", and the fatal exit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "yud/Reader.h"

namespace {
// Writes small text files and compares what the bracketed line reader makes of them: a key, a
// value and a number for each line. The error text tests go one level up and look up messages in
// "yuderror.txt", which is found through the current folder, so their fixture changes into a
// temporary one and back. The fatal error ends its process, so it runs in a forked child whose
// output comes back through a pipe.
struct Line {
    std::string key, value;
    int32_t number;
};

std::vector<Line> ReadAll(const std::string& path, int32_t lineSize = 512, int32_t keySize = 32) {
    YudReader r;
    EXPECT_EQ(YudReaderOpen(&r, path.c_str(), lineSize, keySize, 512, ';'), 1);
    std::vector<Line> lines;
    while (YudReaderNextLine(&r) != 0) {
        const char* k = YudReaderKey(&r);
        const char* v = YudReaderValue(&r);
        lines.push_back({k ? k : "<none>", v ? v : "<none>", YudReaderNumber(&r)});
    }
    // The reader's own count must match the lines it handed out, so comment lines do not add to
    // it.
    EXPECT_EQ(YudReaderLineCount(&r), static_cast<int32_t>(lines.size()));
    YudReaderClose(&r);
    return lines;
}

TEST(YudReader, KeysValuesAndNumbers) {
    TempDir dir;
    Put(dir / "t.txt",
        "; a comment line\n"
        "[language] [english]\r\n"
        "free text before a line is skipped [cr] [~]\n"
        "[Eng20] [A comment; cuts the value short]\n"
        "[h] [0x1F]\n"
        "[big] [0XfF]\n"
        "[neg] [-42]\n"
        "[nothing] [here]\n"
        "[key only]\n"
        "[open] [never closed\n"
        "; the last comment runs to the end of the file");
    const std::vector<Line> lines = ReadAll(dir / "t.txt");
    // Keys come back in upper case, values as written. The number is read from the value, decimal
    // or hexadecimal (0x1F is 31), and is -666 where there is none. In "[Eng20]" the comment
    // starts before the value's bracket closes, so the value is missing and 20 comes from the key.
    const std::vector<Line> expected = {
        {"LANGUAGE", "english", -666}, {"CR", "~", -666},   {"ENG20", "<none>", 20},   {"H", "0x1F", 31},
        {"BIG", "0XfF", 255},          {"NEG", "-42", -42}, {"NOTHING", "here", -666}, {"KEY ONLY", "<none>", -666},
        {"OPEN", "<none>", -666},
    };
    // Has to stop the test on a mismatch, because the loop indexes both lists with one counter.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].key, expected[i].key) << i;
        EXPECT_EQ(lines[i].value, expected[i].value) << i;
        EXPECT_EQ(lines[i].number, expected[i].number) << i;
    }
}

TEST(YudReader, LongLinesAndKeysKeepTheirStartAndTheNextLineIsWhole) {
    TempDir dir;
    // The first key's closing bracket is the 102nd character, far beyond a line size of 40. The
    // rest of that line must be dropped, or it would turn up as the next one.
    Put(dir / "t.txt", "[" + std::string(100, 'k') + "] [v]\n[two] [7]\n");
    const std::vector<Line> lines = ReadAll(dir / "t.txt", 40, 8);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].key, "<none>");  // the line was cut before its key's bracket closed
    EXPECT_EQ(lines[1].key, "TWO");
    EXPECT_EQ(lines[1].number, 7);
    // Now the line fits, and the key size of 8 keeps seven characters and the terminator.
    const std::vector<Line> again = ReadAll(dir / "t.txt", 512, 8);
    EXPECT_EQ(again[0].key, "KKKKKKK");
}

TEST(YudReader, AMissingFileOpensNothing) {
    // Left uninitialised on purpose for the checks below: a failed open must itself set the
    // pointers to null, so that asking for a line afterwards returns 0.
    YudReader r;
    EXPECT_EQ(YudReaderOpen(&r, "/nonexistent/yud.txt", 512, 32, 512, ';'), 0);
    EXPECT_EQ(r.file, nullptr);
    EXPECT_EQ(r.line, nullptr);
    EXPECT_EQ(YudReaderNextLine(&r), 0);
}

// Runs in a temporary current folder, where the library looks for "yuderror.txt".
struct YudErrorText : ::testing::Test {
    TempDir dir;
    std::filesystem::path previous;
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.path);
    }
    // Runs before the fixture's members are destroyed, so the process has left the folder by the
    // time dir goes.
    void TearDown() override { std::filesystem::current_path(previous); }
};

// The first two records are a header: the language whose name starts the keys to use, and the
// character that stands for a line break. Number 0 of the language is the caption.
const char* kTexts =
    "; texts of the sound library's errors\n"
    "[LANGUAGE] [english]\n"
    "[cr] [|]\n"
    "[english0] [Sound library error]\n"
    "[english10] [A file could not be found.|Check the sample folder.]\n"
    "[english28] [The sample is not in the bank.]\n";

TEST_F(YudErrorText, TheCaptionAndTheMessageBehindTheBanner) {
    Put("yuderror.txt", kTexts);
    const char* text = YudGetErrorText(10);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Sound library error");
    // Caption and message share one buffer, the message starting 128 bytes in; its "|" has become
    // a line break.
    EXPECT_STREQ(text + 128, "Yud 4.1.0.A 06/19/97\n\nA file could not be found.\nCheck the sample folder.");
    text = YudGetErrorText(28);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text + 128, "Yud 4.1.0.A 06/19/97\n\nThe sample is not in the bank.");
    EXPECT_EQ(YudShowErrorText(28), 1);
}

TEST_F(YudErrorText, AMalformedFileOrAMissingNumberGivesNoText) {
    struct Case {
        const char* what;
        std::string file;
        int32_t number;
    };
    const std::string good = kTexts;
    // Each broken file still holds a message for 10, so only the header or the caption can be the
    // cause. In the last case 12 exists, but under a language the header does not name.
    const Case cases[] = {
        {"no file", "", 10},
        {"first key not language", "[lang] [english]\n[cr] [|]\n[english0] [c]\n[english10] [m]\n", 10},
        {"second key not cr", "[language] [english]\n[br] [|]\n[english0] [c]\n[english10] [m]\n", 10},
        {"no caption", "[language] [english]\n[cr] [|]\n[english10] [m]\n", 10},
        {"number missing", good, 11},
        {"key of another language", good + "[german12] [x]\n", 12},
    };
    for (const Case& c : cases) {
        // Otherwise the previous case's file would still be found.
        std::filesystem::remove("yuderror.txt");
        if (!c.file.empty()) Put("yuderror.txt", c.file);
        EXPECT_EQ(YudGetErrorText(c.number), nullptr) << c.what;
        EXPECT_EQ(YudShowErrorText(c.number), 0) << c.what;
    }
}

TEST(YudFatal, PrintsTheErrorAndExitsWithItsNumber) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        YudFatalError("Bank.cpp", 120, 23);
    }
    // The parent's copy of the write end must go, or the read loop would never see the end of the
    // output.
    close(out[1]);
    std::string printed;
    char buffer[256];
    // Reads everything before waiting, so the child cannot block on a full pipe while the parent
    // waits for it.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 23);
    // The unmatched closing parenthesis is part of the expected text.
    EXPECT_EQ(printed, "Yud 4.1.0.A 06/19/97 Error, Module: Bank.cpp Line: 120 Error Number: 23)\n");
}
}  // namespace
