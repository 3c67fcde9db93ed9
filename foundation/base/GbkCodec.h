#pragma once
// On-disk texts are GBK: decoded as GB18030 (a superset), encoded as GBK, through iconv.
// Undecodable bytes become U+FFFD; unencodable characters become '?'. A cut never splits a
// double-byte character.
#include <cstddef>
#include <string>
#include <string_view>

std::string GbkToUtf8(std::string_view Gbk);
std::string Utf8ToGbk(std::string_view Utf8);
// GBK text cut to at most MaxBytes without splitting a double-byte character.
std::string CutGbk(std::string_view Gbk, size_t MaxBytes);
// UTF-8 text encoded to GBK and cut to MaxBytes on a character boundary.
std::string Utf8ToGbkCut(std::string_view Utf8, size_t MaxBytes);
