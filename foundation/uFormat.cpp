/*
 * Turns doubles into fixed-point text with snprintf and groups integer digits by hand;
 * RoundHalfEven relies on nearbyint, which rounds ties to even under the default rounding mode.
 */
#include "uFormat.h"

#include <cmath>
#include <cstdio>
#include <string>

long long RoundHalfEven(double Value) {
    if (!std::isfinite(Value)) return 0;
    // Values at or beyond ±9.2e18 saturate to that bound, which lies inside the long long range,
    // so the cast stays defined.
    if (Value >= 9.2e18) return 9200000000000000000LL;
    if (Value <= -9.2e18) return -9200000000000000000LL;
    return static_cast<long long>(std::nearbyint(Value));
}

std::string FormatF(double Value, int Decimals) {
    if (Decimals < 0) Decimals = 0;
    if (Decimals > 18) Decimals = 18;
    if (!std::isfinite(Value)) return std::isnan(Value) ? "NAN" : (Value > 0 ? "INF" : "-INF");
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", Decimals, Value);
    return buf;
}

std::string FormatN(double Value, int Decimals) {
    std::string plain = FormatF(Value, Decimals);
    if (!std::isfinite(Value)) return plain;
    // Insert "," every three digits of the integer part.
    size_t start = plain[0] == '-' ? 1 : 0;
    size_t dot = plain.find('.');
    size_t intEnd = dot == std::string::npos ? plain.size() : dot;
    std::string out = plain.substr(0, start);
    size_t digits = intEnd - start;
    for (size_t i = 0; i < digits; ++i) {
        out += plain[start + i];
        // left counts the digits still to come; for -1234567.5, start is 1 and digits 7, and
        // commas follow when left is 6 and 3, giving -1,234,567.5.
        size_t left = digits - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    out += plain.substr(intEnd);
    return out;
}
