/*
 * Runs small jobs through OrderedJobs and checks that the caller sees results, messages and
 * failures in job order whatever the thread count. start hands over the body, which writes its
 * result to the slot it is given; after take(i) the caller reads slot i % slots(), before the next
 * take. The last test covers the thread count read from the environment.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TreeFixtures.h"
#include "analysis/WorkerPool.h"
#include "platform/Failure.h"

using namespace varnel;
using namespace treefx;

namespace {

// Jobs that finish in reverse order of their index, each showing one message; job
// `failing` shows its message and then fails.
void RunJobs(unsigned threads, std::size_t count, std::size_t failing, std::vector<std::size_t>& consumed,
             std::string& failure) {
    OrderedJobs jobs(count, threads);
    // One cell per slot, not per job: job i + slots() overwrites job i's value, so it is read
    // right after take(i).
    std::vector<std::size_t> outputs(jobs.slots());
    jobs.start([&](std::size_t job, std::size_t slot) {
        // With 40 jobs, job 0 sleeps 2000 microseconds and job 39 only 50, so later jobs tend to
        // finish first.
        std::this_thread::sleep_for(std::chrono::microseconds(50 * (count - job)));
        messages().ok("job " + std::to_string(job));
        if (job == failing) throw Failure("job " + std::to_string(job) + " failed");
        outputs[slot] = job * 10;
    });
    try {
        for (std::size_t i = 0; i < count; ++i) {
            // A job's failure comes out of take, so the failing index adds neither a value nor a
            // "took" message.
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
        // 99 lies beyond the 40 jobs, so nothing fails; 5 ends the run after 11 messages, six from
        // jobs 0 to 5 and five "took" lines.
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
        // Set before the take, so a job let in during take(i) is measured against i: with four
        // slots it may be at most job i + 3.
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
        // Only job 0 is taken; leaving the block destroys jobs, which must wait for bodies still
        // sleeping. running is declared outside because those bodies use it.
        jobs.take(0);
    }
    EXPECT_EQ(running.load(), 0);
}

TEST(WorkerPool, ThreadCountFromTheEnvironment) {
    {
        Threads threads(3);
        EXPECT_EQ(WorkerThreads(), 3u);
    }
    for (const char* bad : {"0", "-2", "many", ""}) {
        setenv("VARNEL_THREADS", bad, 1);
        EXPECT_GE(WorkerThreads(), 1u) << bad;
        // hardware_concurrency may return 0, hence the floor of 1.
        EXPECT_EQ(WorkerThreads(), std::max(1u, std::thread::hardware_concurrency())) << bad;
    }
    unsetenv("VARNEL_THREADS");
}

}  // namespace
