#pragma once
// On-disk texts are GBK: decoded as GB18030 (a superset), encoded as GBK. Two-byte characters go
// through a table taken once from the converter; encoding reads that table backwards, so writing
// needs no converter of its own and an encoded text decodes to exactly what was written.
// Undecodable bytes become U+FFFD. A text that cannot be encoded (a character GBK lacks, or no
// table to encode with) is an error, never passed on unconverted. A cut never splits a
// double-byte character.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// A text that has no GBK form, or an encoder that cannot be had: whatever was to be written with
// it must fail.
class EGbkEncodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string GbkToUtf8(std::string_view Gbk);
// The same into Out (its storage reused), in one pass over a short text.
void GbkToUtf8(std::string_view Gbk, std::string& Out);
// The same into a buffer of Capacity bytes; returns the bytes written. A text whose UTF-8 form is
// longer is cut on a character boundary. At most three bytes are written for each GBK byte, so a
// buffer of three times the text's bytes holds every text whole; one of 3/2 times plus 2 is
// written in place without a copy.
size_t GbkToUtf8(std::string_view Gbk, char* Out, size_t Capacity);
// Throws EGbkEncodeError when the text cannot be encoded.
std::string Utf8ToGbk(std::string_view Utf8);
// False (Gbk unspecified) when the text cannot be encoded.
bool TryUtf8ToGbk(std::string_view Utf8, std::string& Gbk);
// For texts that are not stored (a search term, a URL query): a character without a GBK form
// becomes '?'. Never for a file.
std::string Utf8ToGbkLossy(std::string_view Utf8);
// GBK text cut to at most MaxBytes without splitting a double-byte character.
std::string CutGbk(std::string_view Gbk, size_t MaxBytes);
// UTF-8 text encoded to GBK and cut to MaxBytes on a character boundary; throws EGbkEncodeError
// like Utf8ToGbk.
std::string Utf8ToGbkCut(std::string_view Utf8, size_t MaxBytes);

// Test seam: while Broken, every text that is not pure ASCII fails to encode, as on a system
// where the encoder cannot be had.
void SetGbkEncoderBroken(bool Broken);
