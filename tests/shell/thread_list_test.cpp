// The thread listing of the trace module, over the threads Linux lists for this process.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/Trace.h"

TEST(ThreadList, ListsEveryThreadOfThisProcessWithItsPriorities) {
    ASSERT_TRUE(LoadToolhelpFunctions());
    // Two threads that wait while the listing is taken, so that their ids must appear in it.
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::atomic<int> started{0};
    std::vector<long> ids(2);
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            ids[i] = long(syscall(SYS_gettid));
            started++;
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return done; });
        });
    while (started < 2) std::this_thread::yield();
    SetTraceCapture(true);
    ClearTraceCapture();
    const bool listed = LogProcessThreads();
    const std::string trace = TraceCaptured();
    SetTraceCapture(false);
    ClearTraceCapture();
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_all();
    for (auto& t : threads) t.join();
    ASSERT_TRUE(listed);

    // Each thread gives four lines in order, then the count of threads seen.
    std::istringstream in(trace);
    std::string line;
    std::set<long> seen;
    int blocks = 0, count = -1;
    const long pid = long(getpid());
    while (std::getline(in, line)) {
        long v = 0;
        if (std::sscanf(line.c_str(), "ThreadId = %ld ", &v) == 1) {
            seen.insert(v);
            ++blocks;
            std::getline(in, line);
            ASSERT_EQ(std::sscanf(line.c_str(), "ProcessIdOwner = %ld ", &v), 1) << line;
            EXPECT_EQ(v, pid);
            std::getline(in, line);
            ASSERT_EQ(std::sscanf(line.c_str(), "Delta Priority = %ld ", &v), 1) << line;
            EXPECT_GE(v, -20);  // a nice value
            EXPECT_LE(v, 19);
            std::getline(in, line);
            ASSERT_EQ(std::sscanf(line.c_str(), "Base Priority = %ld ", &v), 1) << line;
        } else if (std::sscanf(line.c_str(), " thread count = %d ", &count) == 1) {
            break;
        }
    }
    EXPECT_TRUE(seen.count(pid)) << "the main thread's id is the process id";
    EXPECT_TRUE(seen.count(ids[0]));
    EXPECT_TRUE(seen.count(ids[1]));
    EXPECT_GE(blocks, 3);
    EXPECT_EQ(count, blocks);
    EXPECT_EQ(int(seen.size()), blocks);
}
