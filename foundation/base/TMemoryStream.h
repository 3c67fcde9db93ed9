#pragma once
// A growable byte buffer with a read/write position: the in-memory stream every container
// and record reader works on. Reads past the end return what is there and zero the rest of
// the destination, so a short payload reads as zeros where its fields are missing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TMemoryStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> bytes) : FData(std::move(bytes)) {}
    TMemoryStream(const void* data, size_t size);

    // Copies up to Count bytes from the position; returns the number actually present.
    // Bytes of Buffer beyond that number are set to zero.
    size_t Read(void* Buffer, size_t Count);
    // Writes at the position, growing the stream as needed.
    void Write(const void* Buffer, size_t Count);

    size_t Position() const { return FPos; }
    // Positions beyond the end are allowed (a later write fills the gap with zeros).
    void Seek(size_t Pos) { FPos = Pos; }
    size_t Size() const { return FData.size(); }
    void SetSize(size_t NewSize);
    void Clear();

    const uint8_t* Memory() const { return FData.data(); }
    uint8_t* Memory() { return FData.data(); }
    const std::vector<uint8_t>& Bytes() const { return FData; }
    std::vector<uint8_t>& Bytes() { return FData; }

    // Whole-file load (position 0); returns false when the file cannot be read.
    bool LoadFromFile(const std::string& FileName);
    // Atomic whole-file save: temporary file in the same folder, flushed, then renamed.
    bool SaveToFile(const std::string& FileName) const;

private:
    std::vector<uint8_t> FData;
    size_t FPos = 0;
};
