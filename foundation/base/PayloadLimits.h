#pragma once
// What every reader of the data files holds to: the error damaged data raises, and how much a
// reader may allocate for what a file declares. The container, the field reader and the record
// readers share it.
#include <cstddef>
#include <stdexcept>

// Raised for damaged data: a bad container, a payload that cannot be allocated, a short read
// that the caller must treat like a missing file.
class EF10DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr size_t MaxContainerPayload = 64u * 1024u * 1024u;
// The cap every reader allocates against (a container's declared length, an array, a text):
// MaxContainerPayload, lowered only by the fuzz targets, which reach every path with small inputs
// and would spend their time filling memory up to the full cap.
size_t PayloadAllocationCap();
void SetPayloadAllocationCap(size_t Bytes);
