// The lock that guards a file several writers rewrite whole: exclusive, and fair, so that a writer
// waiting for it is served while another writer takes it again and again in a tight loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/AtomicFile.h"
#include "base/uFileLock.h"
#include "LoopbackServer.h"

namespace {

// One read-modify-write of a counter file under the lock, as the account book and the watched
// list do theirs; the write takes 20 ms, as a synced write on a busy disk may, and the writer takes
// the lock again at once. False when the lock was not had in time (the caller's
// "busy").
constexpr int HoldMs = 20;

bool Increment(const std::string& File, int TimeoutMs) {
    TFileLock lock(LockFileNameFor(File), TimeoutMs);
    if (!lock.Locked()) return false;
    std::vector<uint8_t> bytes;
    ReadWholeFile(File, bytes);
    const long long n = bytes.empty() ? 0 : std::stoll(std::string(bytes.begin(), bytes.end()));
    const std::string next = std::to_string(n + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(HoldMs));
    return WriteFileAtomic(File, next.data(), next.size(), TDurability::Unsynced);
}

}  // namespace

// Two writers in tight loops: every write gets the lock within a wait of fifty holds, far shorter
// than the usual five seconds (a waiting writer is served within one hold of the other), and no
// increment is lost.
// A lock that lets the writer who just let go take it again would leave the other waiting until it
// happened to try in the microseconds between a release and the next take.
TEST(FileLock, TwoWritersInTightLoopsAreBothServed) {
    TempFolder dir;
    const std::string file = dir.Path() + "counter.txt";
    constexpr int Writes = 60;
    constexpr int WaitMs = 50 * HoldMs;
    std::atomic<int> busy{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w)
        writers.emplace_back([&] {
            for (int i = 0; i < Writes; ++i)
                if (!Increment(file, WaitMs)) ++busy;
        });
    for (auto& t : writers) t.join();
    EXPECT_EQ(busy.load(), 0);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::to_string(2 * Writes - busy.load()));
}

// The lock excludes: a second writer waits for the first and gives up after its wait; the lock is
// had again once the first lets go.
TEST(FileLock, SecondWriterWaitsAndGivesUpAfterItsWait) {
    TempFolder dir;
    const std::string lockName = dir.Path() + "a.lock";
    auto first = std::make_unique<TFileLock>(lockName);
    ASSERT_TRUE(first->Locked());
    EXPECT_FALSE(TFileLock(lockName, 50).Locked());
    first.reset();
    EXPECT_TRUE(TFileLock(lockName, 50).Locked());
}
