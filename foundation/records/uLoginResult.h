#pragma once
// The login result file System/Olvenar.F10, written by the login library after a successful login
// and only read here: a data-file container whose payload is an 11-byte header (byte 9 '%',
// byte 10 '0'; the other bytes are not read) and one 1265-byte TLoginResultRec.
//
//   offset  width  field (offsets from the record's start, i.e. payload offset - 11)
//     0      256   bulletin text, length byte + at most 255 characters
//   256      201   bulletin link, length byte + at most 200 characters
//   457      256   user text, length byte + at most 255 characters
//   713      552   not read
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t LoginResultRecSize = 1265;
constexpr size_t LoginBulletinTextOffset = 0;
constexpr size_t LoginBulletinTextWidth = 255;
constexpr size_t LoginBulletinUrlOffset = 256;
constexpr size_t LoginBulletinUrlWidth = 200;
constexpr size_t LoginUserTextOffset = 457;
constexpr size_t LoginUserTextWidth = 255;
constexpr uint8_t LoginResultGroup = '%';
constexpr uint8_t LoginResultKind = '0';

struct TLoginResultRec {
    std::string BulletinText;   // UTF-8
    std::string BulletinURL;
    std::string UserText;
};

enum class TLoginFileStatus {
    Ok,
    Missing,   // no file: nothing to read, nothing deleted
    Damaged,      // does not unpack, or the header is wrong: the file has been deleted
    Unreadable,   // could not be opened or read (EMFILE, EACCES, EIO, no memory): the file stays
};

// Reads the file; a damaged one is deleted so that a later login starts afresh, one that merely
// could not be read is kept.
TLoginFileStatus ReadLoginResultFile(const std::string& FileName, TLoginResultRec& Rec);
// Parses an unpacked payload; false when the header is not the login result's.
bool ParseLoginResult(const std::vector<uint8_t>& Payload, TLoginResultRec& Rec);
// The unpacked payload of a login result (header + record), for the login stand-in's server side
// and the sample data.
std::vector<uint8_t> BuildLoginResultPayload(const TLoginResultRec& Rec);
