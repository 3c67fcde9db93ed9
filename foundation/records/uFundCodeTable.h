#pragma once
// The securities code table file System/FundCodeTable.F10, stored in the data-file container.
// Unpacked layout (little-endian):
//   offset 0   uint32 record count N; bytes 4..15 are not read (written as zeros)
//   offset 16  N records of 38 bytes: +0 uint32 code, +4 name as a length byte and up to 33
//              GBK bytes (the length byte is clamped to 33)
//   then       N uint32 kinds (CodeType* of uPublicInterface.h), one per record, when present;
//              a table without them reads every kind as 0
// A count honoured as stored: records the payload does not supply read as zeros; a count whose
// records would pass the container cap fails the read (EF10DataError).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t CodeTableHeaderSize = 16;
constexpr size_t CodeTableRecordSize = 38;
constexpr size_t CodeTableNameOffset = 4;
constexpr size_t CodeTableNameWidth = 33;

struct TCodeTableRec {
    uint32_t Code = 0;
    std::string Name;   // UTF-8
    int32_t Kind = 0;
};

// Reads an unpacked payload; throws EF10DataError when the count cannot be allocated.
std::vector<TCodeTableRec> ReadFundCodeTable(const std::vector<uint8_t>& Payload);
// Lays out the unpacked payload (records and kinds).
std::vector<uint8_t> WriteFundCodeTable(const std::vector<TCodeTableRec>& Records);
// Loads and unpacks the file; false when missing or damaged (Records left empty).
bool LoadFundCodeTable(const std::string& FileName, std::vector<TCodeTableRec>& Records);
