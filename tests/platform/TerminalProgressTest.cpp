// The command line's progress line: the share done, the time since the start and the
// time left at the pace so far, redrawn in place; erased from a terminal at the end,
// kept in a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/headless/TerminalProgress.h"

namespace {

using varnel::TerminalProgress;

// What was written to the file so far.
std::string Written(std::FILE* file) {
    std::fflush(file);
    std::string text;
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fseek(file, 0, SEEK_END);
    return text;
}

// The last line drawn (after the last carriage return), blanks at the end dropped.
std::string LastLine(const std::string& text) {
    std::string line = text.substr(text.find_last_of('\r') + 1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n')) line.pop_back();
    return line;
}

TEST(TerminalProgress, ShowsShareElapsedAndLeftAndEndsAsItsStreamWants) {
    struct Case {
        bool terminal;
        std::string ending;  // what end() leaves
    };
    for (const Case& c : {Case{true, "\r\033[K"}, Case{false, "\n"}}) {
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        double now = 100;
        TerminalProgress progress(file, c.terminal, true, [&] { return now; });
        progress.begin(0, 10, 1);
        EXPECT_NE(Written(file).find("-:-- left"), std::string::npos) << "no pace yet";
        now += 4;
        for (int i = 0; i < 4; ++i) progress.stepIt();
        std::string line = LastLine(Written(file));
        if (c.terminal) line = line.substr(0, line.find("\033[K"));
        EXPECT_EQ(line, "[############                  ]  40%  0:04 elapsed  0:06 left");
        // Past the end the bar stays full (the engine may step more than its range).
        now += 3600 * 2;
        for (int i = 0; i < 20; ++i) progress.stepIt();
        line = LastLine(Written(file));
        EXPECT_NE(line.find("100%  2:00:04 elapsed  0:00 left"), std::string::npos) << line;
        progress.end();
        const std::string text = Written(file);
        EXPECT_EQ(text.substr(text.size() - c.ending.size()), c.ending);
        std::fclose(file);
    }
}

TEST(TerminalProgress, DrawsNothingOffATerminalUnlessAskedAndStepsSparingly) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    double now = 0;
    TerminalProgress silent(file, false, false, [&] { return now; });
    silent.begin(0, 100, 1);
    silent.stepIt();
    silent.end();
    EXPECT_EQ(Written(file), "");

    // A thousand steps in the same instant redraw once per percent, not per step.
    TerminalProgress asked(file, false, true, [&] { return now; });
    asked.begin(0, 1000, 1);
    for (int i = 0; i < 1000; ++i) asked.stepIt();
    asked.end();
    const std::string text = Written(file);
    std::size_t lines = 0;
    for (char ch : text) lines += ch == '\r';
    EXPECT_LE(lines, 103u);
    EXPECT_GE(lines, 100u);
    // Other text takes the line off first; the next step draws it again.
    asked.begin(0, 10, 1);
    asked.interrupt();
    EXPECT_EQ(Written(file).back(), '\n');
    asked.end();
}

}  // namespace
