// Saving never harms what stands at the target: each kind of target is written the
// way it takes bytes, refused with its cause, or replaced whole.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Failure.h"
#include "platform/SafeOutput.h"
#include "support/ScratchFiles.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testfx::ReadBytes;
using testfx::TestScratchPath;
using testfx::WriteBytes;

const Bytes kNew = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 5};
const Bytes kOld = {'o', 'l', 'd'};

// A scratch folder of its own, so that "nothing else was created" can be checked.
std::string Folder(const std::string& name) {
    const std::string dir = TestScratchPath(name);
    fs::create_directories(dir);
    return dir;
}

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

// The "PATH: reason" of the failure a save throws, or "" when it succeeds.
std::string SaveDetail(const std::string& path, const Bytes& bytes = kNew) {
    try {
        varnel::SaveBytes(path, bytes.data(), bytes.size(), "Failed to save document.");
    } catch (const varnel::Failure& failure) {
        EXPECT_STREQ(failure.what(), "Failed to save document.");
        return failure.detail();
    }
    return "";
}

TEST(SafeOutput, RegularTargetsAreReplacedWholeAndKeepTheirPermissions) {
    const std::string dir = Folder("regular");
    const std::string fresh = dir + "/fresh.wav";
    EXPECT_EQ(SaveDetail(fresh), "");
    EXPECT_EQ(ReadBytes(fresh), kNew);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(ModeOf(fresh) & 07777, 0666 & ~mask);

    for (mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0755}}) {
        const std::string kept = dir + "/kept.wav";
        WriteBytes(kept, kOld);
        ASSERT_EQ(::chmod(kept.c_str(), mode), 0);
        EXPECT_EQ(SaveDetail(kept), "");
        EXPECT_EQ(ReadBytes(kept), kNew);
        EXPECT_EQ(ModeOf(kept) & 07777, mode);
    }

    // A name of 250 characters: the temporary name does not grow with it.
    const std::string longName = dir + "/" + std::string(246, 'n') + ".wav";
    EXPECT_EQ(SaveDetail(longName), "");
    EXPECT_EQ(ReadBytes(longName), kNew);
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"fresh.wav", "kept.wav", std::string(246, 'n') + ".wav"}));
}

TEST(SafeOutput, SymlinksAreFollowedAndStayLinks) {
    const std::string dir = Folder("links");
    fs::create_directories(dir + "/real");
    WriteBytes(dir + "/real/file.wav", kOld);
    // A chain: relative link to a link to the file; and a link to a file not there yet.
    ASSERT_EQ(::symlink("real/file.wav", (dir + "/hop.wav").c_str()), 0);
    ASSERT_EQ(::symlink("hop.wav", (dir + "/link.wav").c_str()), 0);
    ASSERT_EQ(::symlink((dir + "/real/later.wav").c_str(), (dir + "/dangling.wav").c_str()), 0);

    for (const char* link : {"/link.wav", "/dangling.wav"}) {
        EXPECT_EQ(SaveDetail(dir + link), "") << link;
        EXPECT_TRUE(S_ISLNK(ModeOf(dir + link))) << link;
    }
    EXPECT_EQ(ReadBytes(dir + "/real/file.wav"), kNew);
    EXPECT_EQ(ReadBytes(dir + "/real/later.wav"), kNew);
    EXPECT_TRUE(S_ISLNK(ModeOf(dir + "/hop.wav")));
    EXPECT_EQ(Entries(dir + "/real"), (std::vector<std::string>{"file.wav", "later.wav"}));

    ASSERT_EQ(::symlink("loop-b", (dir + "/loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", (dir + "/loop-b").c_str()), 0);
    EXPECT_EQ(SaveDetail(dir + "/loop-a"), dir + "/loop-a: Too many levels of symbolic links");
}

TEST(SafeOutput, StreamsAndDevicesGetTheBytesStraight) {
    const std::string fifo = Folder("fifo") + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Bytes received;
    std::thread reader([&] { received = ReadBytes(fifo); });
    Bytes big(300000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_EQ(SaveDetail(fifo, big), "");
    reader.join();
    EXPECT_EQ(received, big);
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));

    EXPECT_EQ(SaveDetail("/dev/null"), "");
    EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));
    EXPECT_EQ(SaveDetail("/dev/full"), "/dev/full: No space left on device");
    EXPECT_TRUE(S_ISCHR(ModeOf("/dev/full")));

    // A FIFO whose reader has gone: a failure, not the end of the process.
    std::thread quitter([&] { ::close(::open(fifo.c_str(), O_RDONLY)); });
    EXPECT_EQ(SaveDetail(fifo, big), fifo + ": Broken pipe");
    quitter.join();
}

TEST(SafeOutput, TargetsThatCannotTakeADocumentAreRefusedAndNothingChanges) {
    const std::string dir = Folder("refused");
    fs::create_directories(dir + "/sub");
    fs::create_directories(dir + "/locked");
    WriteBytes(dir + "/readonly.wav", kOld);
    ASSERT_EQ(::chmod((dir + "/readonly.wav").c_str(), 0444), 0);
    ASSERT_EQ(::chmod((dir + "/locked").c_str(), 0555), 0);
    struct Case {
        std::string path, detail;
    } cases[] = {
        {dir + "/sub", dir + "/sub: Is a directory"},
        {dir + "/missing/x.wav", dir + "/missing/x.wav: No such file or directory"},
        {dir + "/readonly.wav/x.wav", dir + "/readonly.wav/x.wav: Not a directory"},
        {dir + "/locked/x.wav", dir + "/locked/x.wav: the folder is read-only"},
        {dir + "/readonly.wav", dir + "/readonly.wav: the file is read-only"},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveDetail(c.path), c.detail);
    EXPECT_EQ(ReadBytes(dir + "/readonly.wav"), kOld);
    EXPECT_EQ(ModeOf(dir + "/readonly.wav") & 07777, 0444u);
    EXPECT_TRUE(Entries(dir + "/locked").empty());
    EXPECT_TRUE(Entries(dir + "/sub").empty());
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"locked", "readonly.wav", "sub"}));
    ::chmod((dir + "/locked").c_str(), 0755);
}

// A write that stops half-way (the file size limit here, as a full disk would) leaves
// the previous file byte for byte and no temporary file.
TEST(SafeOutput, AWriteThatStopsHalfWayLeavesThePreviousFile) {
    const std::string dir = Folder("halfway");
    const std::string path = dir + "/target.wav";
    WriteBytes(path, kOld);
    {
        testfx::FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.active());
        EXPECT_EQ(SaveDetail(path, Bytes(5000, 9)), path + ": File too large");
    }
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"target.wav"});
}

// Two outputs open on one target at once: each writes its own temporary file, and the
// target is whichever was committed last, never a mixture.
TEST(SafeOutput, OutputsOpenAtOnceDoNotShareATemporaryFile) {
    const std::string dir = Folder("together");
    const std::string path = dir + "/target.wav";
    const Bytes a(4000, 'a'), b(3000, 'b');
    {
        varnel::SafeOutput first(path, "Failed to save document.");
        varnel::SafeOutput second(path, "Failed to save document.");
        first.write(a.data(), 2000);
        second.write(b.data(), b.size());
        first.write(a.data() + 2000, 2000);
        second.commit();
        EXPECT_EQ(ReadBytes(path), b);
        first.commit();
    }
    EXPECT_EQ(ReadBytes(path), a);
    {
        varnel::SafeOutput abandoned(path, "Failed to save document.");
        abandoned.write(b.data(), b.size());
    }
    EXPECT_EQ(ReadBytes(path), a);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"target.wav"});
}

// Where the file system has no unnamed files, the named temporary keeps every other
// guarantee: the permission bits, the whole replacement, two outputs at once.
TEST(SafeOutput, TheNamedFallbackKeepsTheGuarantees) {
    varnel::SetUnnamedTemporaries(false);
    const std::string dir = Folder("named");
    const std::string path = dir + "/target.wav";
    EXPECT_EQ(SaveDetail(path), "");
    EXPECT_EQ(ReadBytes(path), kNew);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(SaveDetail(path, kOld), "");
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(ModeOf(path) & 07777, 0640u);
    {
        varnel::SafeOutput first(path, "Failed to save document.");
        varnel::SafeOutput abandoned(path, "Failed to save document.");
        first.write(kNew.data(), kNew.size());
        abandoned.write(kOld.data(), kOld.size());
        first.commit();
    }
    EXPECT_EQ(ReadBytes(path), kNew);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"target.wav"});
    varnel::SetUnnamedTemporaries(true);
}

// A process killed with SIGKILL at any point of a save leaves the target whole (the
// previous file or the new one, never a part). A save to a new target leaves no
// temporary file at all: the unnamed file is linked straight into place. A save over
// an existing file links it to a temporary name and renames that over the target; a
// kill between the two (microseconds) can leave that name, but only ever holding the
// whole new file, never a part.
TEST(SafeOutput, AKilledSaveLeavesNoTemporaryFile) {
    const std::string dir = Folder("killed");
    const std::string path = dir + "/target.wav";
    const Bytes big(16u << 20, 'n');
    std::mt19937 random(12345);
    for (int run = 0; run < 16; ++run) {
        const bool replacing = run % 2 == 0;
        if (replacing)
            WriteBytes(path, kOld);
        else
            fs::remove(path);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            (void)!::write(ready[1], "x", 1);
            for (;;) {
                try {
                    std::error_code ignored;
                    if (!replacing) fs::remove(path, ignored);
                    varnel::SaveBytes(path, big.data(), big.size(), "Failed to save document.");
                } catch (...) {
                    ::_exit(3);
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed to save";
        std::vector<std::string> entries = Entries(dir);
        if (replacing) {
            // The one window a replacing save has: linked, not yet renamed.
            std::erase_if(entries, [&](const std::string& name) {
                return name != "target.wav" && ReadBytes(dir + "/" + name) == big && (fs::remove(dir + "/" + name), true);
            });
        }
        if (fs::exists(path)) {
            EXPECT_EQ(entries, std::vector<std::string>{"target.wav"}) << "run " << run;
            const Bytes now = ReadBytes(path);
            EXPECT_TRUE(now == big || (replacing && now == kOld)) << "run " << run << ": " << now.size() << " bytes";
        } else {
            EXPECT_FALSE(replacing);
            EXPECT_TRUE(entries.empty()) << "run " << run << ": " << entries.front();
        }
    }
}

}  // namespace
