/*
 * Turns doubles into texts with "." decimals and "," thousands whatever the locale, parses such
 * texts back and rounds half to even. FormatF formats through std::to_chars; FormatN and
 * RoundsToZero work on its text, and ParseNumber strips the separators into a plain text for
 * std::from_chars.
 */
#include "base/uFormat.h"

#include <charconv>
#include <cmath>
#include <string>

long long RoundHalfEven(double Value) {
    if (!std::isfinite(Value)) return 0;
    // Values past about 9.2e18 in size are clamped before the cast to long long; NaN and
    // infinities give 0.
    if (Value >= 9.2e18) return 9200000000000000000LL;
    if (Value <= -9.2e18) return -9200000000000000000LL;
    return static_cast<long long>(std::nearbyint(Value));
}

double RoundHalfEven(double Value, int Decimals) {
    const double scale = std::pow(10.0, Decimals);
    // 2.5 at 0 decimals gives 2 and 3.5 gives 4; 0.125 at 2 decimals scales to 12.5, which rounds
    // to 12, giving 0.12.
    return std::nearbyint(Value * scale) / scale;   // the default rounding mode rounds halves to even
}

std::string GroupThousands(const std::string& Digits) {
    std::string out;
    const size_t n = Digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes before each digit that starts a group of three counted from the right:
        // "1234567" gives "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += Digits[i];
    }
    return out;
}

std::string FormatF(double Value, int Decimals) {
    if (Decimals < 0) Decimals = 0;
    if (Decimals > 18) Decimals = 18;
    if (!std::isfinite(Value)) return std::isnan(Value) ? "NAN" : (Value > 0 ? "INF" : "-INF");
    // std::to_chars never looks at the C locale (printf's "%f" takes LC_NUMERIC's decimal point,
    // which a program switches to the user's locale at start). It rounds the exact binary value.
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::fixed, Decimals);
    if (r.ec != std::errc()) return "0";
    std::string text(buf, r.ptr);
    // A value that rounds to zero from below is zero: "0.00", never "-0.00".
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

bool RoundsToZero(double Value, int Decimals) {
    // The formatted text decides, so -0.004 at 2 decimals ("0.00") counts as zero; NaN and
    // infinities never do.
    return std::isfinite(Value) && FormatF(Value, Decimals).find_first_not_of("-0.") == std::string::npos;
}

std::string FormatN(double Value, int Decimals) {
    std::string plain = FormatF(Value, Decimals);
    if (!std::isfinite(Value)) return plain;
    // "," every three digits of the integer part.
    const size_t start = plain[0] == '-' ? 1 : 0;
    const size_t dot = plain.find('.');
    const size_t intEnd = dot == std::string::npos ? plain.size() : dot;
    return plain.substr(0, start) + GroupThousands(plain.substr(start, intEnd - start)) + plain.substr(intEnd);
}

bool ParseNumber(const std::string& Text, double& Value) {
    size_t b = 0, e = Text.size();
    while (b < e && (Text[b] == ' ' || Text[b] == '\t')) ++b;
    while (e > b && (Text[e - 1] == ' ' || Text[e - 1] == '\t')) --e;
    std::string plain;
    size_t i = b;
    if (i < e && (Text[i] == '-' || Text[i] == '+')) {
        if (Text[i] == '-') plain += '-';
        ++i;
    }
    // Integer digits; "," only between groups of three digits.
    size_t intDigits = 0, groupDigits = 0;
    bool grouped = false;
    for (; i < e && Text[i] != '.'; ++i) {
        const char c = Text[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            ++intDigits;
            ++groupDigits;
        } else if (c == ',') {
            // A comma needs digits before it, exactly three since the previous comma and at most
            // three before the first: "1,234" passes, while "1234,567" and ",123" fail.
            if (intDigits == 0 || (grouped && groupDigits != 3) || (!grouped && groupDigits > 3)) return false;
            grouped = true;
            groupDigits = 0;
        } else {
            return false;
        }
    }
    // The last group must be full too, so "1,23" fails.
    if (grouped && groupDigits != 3) return false;
    size_t fracDigits = 0;
    if (i < e) {
        plain += '.';
        for (++i; i < e; ++i) {
            if (Text[i] < '0' || Text[i] > '9') return false;
            plain += Text[i];
            ++fracDigits;
        }
    }
    // A lone sign or a lone "." has no digits and is rejected.
    if (intDigits + fracDigits == 0) return false;
    double v = 0;
    const char* first = plain.data();
    const auto r = std::from_chars(first, first + plain.size(), v, std::chars_format::fixed);
    // The whole plain text must be consumed and the result finite; a number out of range fails
    // instead of becoming infinity.
    if (r.ec != std::errc() || r.ptr != first + plain.size() || !std::isfinite(v)) return false;
    Value = v;
    return true;
}
