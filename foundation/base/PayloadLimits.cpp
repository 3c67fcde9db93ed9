/*
 * Holds the readers' allocation cap in one atomic; setting it clamps the value to
 * MaxContainerPayload.
 */
#include "base/PayloadLimits.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<size_t> GAllocationCap{MaxContainerPayload};
}  // namespace

size_t PayloadAllocationCap() { return GAllocationCap.load(std::memory_order_relaxed); }
void SetPayloadAllocationCap(size_t Bytes) { GAllocationCap.store(std::min(Bytes, MaxContainerPayload)); }
