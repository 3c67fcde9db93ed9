#pragma once
// The first letter of a Han character's pinyin. ICU's transliterator (Han-Latin) knows every
// character but takes long to create; the characters of GB2312 (every name of the code table) are
// looked up in a table made from that same transliterator when the library is built
// (pinyin_initials_gen writes it), so a search needs no transliterator unless a name holds a rarer
// character.
#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <cctype>
#include <memory>
#include <string>
#include <string_view>

#include "base/GbkCodec.h"

// The transliterator's answer for one character: the upper-case first ASCII letter or digit of
// its pinyin, 0 where it has none. Not thread-safe: one transliterator serves every call.
inline char IcuPinyinInitial(UChar32 C) {
    static std::unique_ptr<icu::Transliterator> translit = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(
            icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) t.reset();
        return t;
    }();
    if (!translit) return 0;
    icu::UnicodeString s(C);
    translit->transliterate(s);
    for (int32_t i = 0; i < s.length(); ++i) {
        const UChar ch = s.charAt(i);
        if (ch < 128 && std::isalnum(ch)) return static_cast<char>(std::toupper(ch));
    }
    return 0;
}

// The table's answer: the initial, '-' for a character of the table without one, 0 for a
// character the table does not hold (ask the transliterator).
char TablePinyinInitial(char32_t C);

// Calls Fn(c) for every Han character of GB2312 (its rows 16 to 87), in GB2312's order.
template <class Fn>
void ForEachGb2312Han(Fn&& F) {
    for (int hi = 0xB0; hi <= 0xF7; ++hi)
        for (int lo = 0xA1; lo <= 0xFE; ++lo) {
            const char gb[2] = {char(hi), char(lo)};
            const std::string utf8 = GbkToUtf8(std::string_view(gb, 2));
            int32_t i = 0;
            UChar32 c = 0;
            U8_NEXT(utf8.data(), i, int32_t(utf8.size()), c);
            if (c <= 0 || i != int32_t(utf8.size())) continue;
            UErrorCode status = U_ZERO_ERROR;
            if (uscript_getScript(c, &status) == USCRIPT_HAN && U_SUCCESS(status)) F(c);
        }
}
