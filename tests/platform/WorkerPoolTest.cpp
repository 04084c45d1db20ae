#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

#include "analysis/TreeFixtures.h"
#include "platform/WorkerPool.h"
#include "platform/EngineSettings.h"
#include "platform/Failure.h"
#include "platform/ProcessorCount.h"

using namespace varnel;
using namespace treefx;

namespace {

// Jobs that finish in reverse order of their index, each showing one message; job
// `failing` shows its message and then fails.
void RunJobs(unsigned threads, std::size_t count, std::size_t failing, std::vector<std::size_t>& consumed,
             std::string& failure) {
    std::vector<std::size_t> outputs(OrderedJobs::SlotsFor(threads));
    OrderedJobs jobs(count, threads);
    jobs.start([&](std::size_t job, std::size_t slot) {
        std::this_thread::sleep_for(std::chrono::microseconds(50 * (count - job)));
        messages().ok("job " + std::to_string(job));
        if (job == failing) throw Failure("job " + std::to_string(job) + " failed");
        outputs[slot] = job * 10;
    });
    try {
        for (std::size_t i = 0; i < count; ++i) {
            jobs.take(i);
            consumed.push_back(outputs[i % jobs.slots()]);
            messages().ok("took " + std::to_string(i));
        }
    } catch (const Failure& f) {
        failure = f.what();
    }
}

TEST(WorkerPool, ResultsAndMessagesComeInJobOrder) {
    for (unsigned threads : {1u, 2u, 8u}) {
        for (std::size_t failing : {std::size_t{99}, std::size_t{5}}) {
            Collect collect;
            std::vector<std::size_t> consumed;
            std::string failure;
            RunJobs(threads, 40, failing, consumed, failure);
            std::vector<std::string> expected;
            for (std::size_t i = 0; i < 40 && i <= failing; ++i) {
                expected.push_back("job " + std::to_string(i));
                if (i != failing) expected.push_back("took " + std::to_string(i));
            }
            EXPECT_EQ(collect.shown(), expected) << threads << " threads";
            const std::size_t done = failing < 40 ? failing : 40;
            ASSERT_EQ(consumed.size(), done);
            for (std::size_t i = 0; i < done; ++i) EXPECT_EQ(consumed[i], i * 10);
            EXPECT_EQ(failure, failing < 40 ? "job 5 failed" : "");
        }
    }
}

TEST(WorkerPool, OneThreadRunsOnTheCallingThread) {
    const auto caller = std::this_thread::get_id();
    OrderedJobs jobs(3, 1);
    EXPECT_EQ(jobs.slots(), 1u);
    bool elsewhere = false;
    jobs.start([&](std::size_t, std::size_t slot) { elsewhere |= std::this_thread::get_id() != caller || slot != 0; });
    for (std::size_t i = 0; i < 3; ++i) jobs.take(i);
    EXPECT_FALSE(elsewhere);
}

TEST(WorkerPool, NoJobRunsAheadOfTheSlotsItMayUse) {
    // A job may start only once the job that used its slot before has been taken.
    OrderedJobs jobs(200, 4);
    std::atomic<std::size_t> taken{0};
    std::atomic<bool> ahead{false};
    jobs.start([&](std::size_t job, std::size_t) {
        if (job >= taken.load() + jobs.slots()) ahead = true;
    });
    for (std::size_t i = 0; i < 200; ++i) {
        taken = i;
        jobs.take(i);
        std::this_thread::yield();
    }
    EXPECT_FALSE(ahead);
}

TEST(WorkerPool, AbandonedRunWaitsForItsJobs) {
    std::atomic<int> running{0};
    {
        OrderedJobs jobs(100, 4);
        jobs.start([&](std::size_t, std::size_t) {
            ++running;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            --running;
        });
        jobs.take(0);
    }
    EXPECT_EQ(running.load(), 0);
}

TEST(WorkerPool, AFailureStopsEveryLaterJobBeforeTheCallerLeaves) {
    // The caller's data is declared after the jobs, as a careless caller would: once
    // take() has rethrown the failure, no job may run or start on it any more.
    for (unsigned threads : {2u, 8u}) {
        std::atomic<int> running{0}, startedAfter{0};
        std::atomic<bool> failed{false};
        OrderedJobs jobs(500, threads);
        std::vector<int> scratch(jobs.slots());
        jobs.start([&](std::size_t job, std::size_t slot) {
            if (failed) ++startedAfter;
            ++running;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            scratch[slot] = static_cast<int>(job);
            --running;
            if (job == 3) throw Failure("job 3 failed");
        });
        std::string text;
        try {
            for (std::size_t i = 0; i < 500; ++i) jobs.take(i);
        } catch (const Failure& f) {
            failed = true;
            text = f.what();
            EXPECT_EQ(running.load(), 0) << threads;
        }
        EXPECT_EQ(text, "job 3 failed");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(startedAfter.load(), 0) << threads;
    }
}

TEST(WorkerPool, JobsPublishedWhileTakingSeeTheirInputs) {
    // Job i doubles input[i], which the caller writes just before publishing it, and
    // the caller publishes the next jobs only after taking earlier ones, as the
    // bracket search does. With keep = 2 the output of job i - 1 is still in its slot
    // when job i is taken; the same with fewer slots than threads.
    for (const auto& [threads, window] : {std::pair{1u, JobWindow{2, 0, 4}}, std::pair{3u, JobWindow{2, 0, 4}},
                                          std::pair{8u, JobWindow{2, 0, 4}}, std::pair{8u, JobWindow{2, 0, 4, 3}}}) {
        const std::size_t count = 300;
        std::vector<std::size_t> input(count, 0);
        std::vector<std::size_t> outputs(OrderedJobs::SlotsFor(threads, window));
        OrderedJobs jobs(0, threads, window);
        ASSERT_EQ(jobs.slots(), outputs.size());
        jobs.start([&](std::size_t job, std::size_t slot) { outputs[slot] = 2 * input[job]; });
        std::size_t published = 0;
        auto publishUpTo = [&](std::size_t n) {
            for (; published < n && published < count; ++published) input[published] = published + 7;
            jobs.publish(published);
        };
        publishUpTo(5);
        for (std::size_t i = 0; i < count; ++i) {
            jobs.take(i);
            ASSERT_EQ(outputs[i % outputs.size()], 2 * (i + 7)) << threads << " threads, job " << i;
            if (i > 0) {
                ASSERT_EQ(outputs[(i - 1) % outputs.size()], 2 * (i + 6)) << threads << " threads, job " << i;
            }
            publishUpTo(i + 1 + (i % 7));
        }
    }
}

TEST(WorkerPool, SlotsStayWithinTheMemoryBudget) {
    struct Case {
        unsigned threads;
        JobWindow window;
        std::size_t slots;
    };
    const std::uint64_t budget = JobWindow::kSlotBudget;
    for (const Case& c : std::vector<Case>{{1, {1, 0, 16}, 1},
                                           {1, {2, 1000, 16}, 2},
                                           {4, {1, 1000, 16}, 64},
                                           {4, {2, 1000, 16}, 65},
                                           {4, {1, 1000, 4}, 16},
                                           {4, {1, budget / 10, 16}, 10},
                                           {4, {1, budget, 16}, 8},   // never below two per thread
                                           {8, {1, budget, 1, 4}, 4},    // capped
                                           {8, {1, budget, 1, 1}, 2},    // never below keep + 1
                                           {8, {2, budget, 1, 1}, 3},
                                           {1, {1, budget, 1, 4}, 1}})
        EXPECT_EQ(OrderedJobs::SlotsFor(c.threads, c.window), c.slots) << c.threads << " " << c.window.slotBytes;
}

TEST(WorkerPool, ThreadCountOfTheEngineSettings) {
    EXPECT_EQ(WorkerThreads(EngineSettings{3, std::nullopt}), 3u);
    // No count set: the processors the process may use.
    EXPECT_EQ(WorkerThreads(EngineSettings{}), UsableProcessors());
    // VARNEL_THREADS and --threads accept the same range.
    struct Case {
        const char* text;
        std::optional<unsigned> count;
    };
    for (const Case& c : {Case{"1", 1u}, Case{"7", 7u}, Case{"1024", 1024u}, Case{"0", std::nullopt},
                          Case{"1025", std::nullopt}, Case{"4096", std::nullopt}, Case{"-2", std::nullopt},
                          Case{"many", std::nullopt}, Case{"3x", std::nullopt}, Case{"", std::nullopt},
                          Case{nullptr, std::nullopt}})
        EXPECT_EQ(ParseThreadCount(c.text), c.count) << (c.text ? c.text : "(none)");
}

// When the system refuses every new thread, the jobs still run, in order, and the run
// ends instead of waiting for workers that never started. The child process gives up
// its right to start threads (as root it first becomes nobody, since root is not held
// to the limit); the alarm turns a hang into a death by signal.
[[noreturn]] void RunJobsWithoutNewThreads() {
    alarm(10);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(4);
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_NPROC, &none) != 0) _exit(5);
    std::vector<std::size_t> consumed;
    std::string failure;
    {
        Collect collect;
        RunJobs(4, 40, 99, consumed, failure);
    }
    bool inOrder = consumed.size() == 40 && failure.empty();
    for (std::size_t i = 0; inOrder && i < 40; ++i) inOrder = consumed[i] == i * 10;
    _exit(inOrder ? 0 : 3);
}

TEST(WorkerPool, JobsRunWhenNoThreadCanBeStarted) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunJobsWithoutNewThreads(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
