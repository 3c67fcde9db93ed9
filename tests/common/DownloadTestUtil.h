#pragma once
// Helpers of the download tests: bounded waits (never timing assertions), payload makers, and
// the fake configuration center and code table (FakeOutside.h).
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ByteBuilder.h"
#include "download/uDownCenter.h"
#include "FakeOutside.h"

// Polls Cond until it holds or TimeoutMs passed; the failure names What. It sleeps between looks
// and runs no event loop: for what threads do (a window test waits with WaitUntil instead).
inline ::testing::AssertionResult WaitFor(const std::string& What, const std::function<bool()>& Cond,
                                          int TimeoutMs = 60000) {
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::milliseconds(TimeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (Cond()) return ::testing::AssertionSuccess();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (Cond()) return ::testing::AssertionSuccess();
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return ::testing::AssertionFailure() << "waited " << waited.count() << " ms for " << What << ", and it did not come";
}

// The center has nothing queued and nothing running.
inline ::testing::AssertionResult WaitIdle(TDownCenter& Center, int TimeoutMs = 60000) {
    ::testing::AssertionResult idle = WaitFor("the download center idle", [&] { return Center.Tasks().Count() == 0 && Center.ActiveCount() == 0; },
                              TimeoutMs);
    if (idle) return idle;
    return idle << " (" << Center.Tasks().Count() << " queued, " << Center.ActiveCount() << " running)";
}

// Test transfers give up on a stalled body after a few seconds. The threshold is a stall (no byte
// at all), not a slow rate: workers on a busy machine may get little time for a while,
// and a slow but moving transfer must not fail the test.
inline THttpOptions FastHttp() {
    THttpOptions o;
    o.ConnectTimeoutMs = 10000;
    o.LowSpeedBytes = 1;
    o.LowSpeedSeconds = 3;
    return o;
}

// An unpacked data file: the 11-byte header, then uint32 leading word, uint32 period, uint32 value.
inline std::vector<uint8_t> RecordPayload(uint8_t Group, uint8_t Kind, uint32_t Period, uint32_t Value,
                                          uint8_t VerMajor = 1, uint8_t VerMinor = 7) {
    ByteBuilder b;
    b.header(VerMajor, VerMinor, Group, Kind);
    b.at(11).u32(1).u32(Period).u32(Value);
    return b.take();
}

// Date list payload: header (kind 13), uint32 First, uint16 Count, Count uint32 dates.
inline std::vector<uint8_t> DateListPayload(uint8_t Group, const std::vector<uint32_t>& Dates,
                                            uint8_t VerMajor = 1, uint8_t VerMinor = 7) {
    ByteBuilder b;
    b.header(VerMajor, VerMinor, Group, 13);
    b.at(11).u32(0).u16(static_cast<uint16_t>(Dates.size()));
    for (uint32_t d : Dates) b.u32(d);
    return b.take();
}
