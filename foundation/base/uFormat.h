#pragma once
// Number texts with fixed separators ("," thousands, "." decimals) whatever the locale, so
// every table and test reads the same. "%-.2n" is FormatN(v, 2); "%.2f" is FormatF(v, 2).
#include <cmath>
#include <string>

std::string FormatN(double Value, int Decimals);
std::string FormatF(double Value, int Decimals);
// True when Value shows as zero with Decimals decimals ("0.00"): a rest of a pie that rounds
// away is no slice.
bool RoundsToZero(double Value, int Decimals);
// A number typed by a user or read from a text: optional sign, digits with optional ","
// thousands separators, optional "." and decimals, surrounding blanks ignored. The same text
// parses the same on every machine (no locale). False for anything else, an empty text included.
bool ParseNumber(const std::string& Text, double& Value);
// Round half to even, as the original's Round.
long long RoundHalfEven(double Value);
// Value rounded half to even at Decimals decimals (as the default floating-point rounding mode
// rounds Value x 10^Decimals).
double RoundHalfEven(double Value, int Decimals);
// Digits (an unsigned run of digits) with "," between groups of three from the right.
std::string GroupThousands(const std::string& Digits);
// An axis step: the first of Base x 1, 2, 5, 10, 20, 50, ... (at most thirty steps up) for which
// Enough holds, the last one tried when none does.
template <class TEnough>
double NiceStep(double Base, TEnough Enough) {
    double step = Base;
    for (int i = 0; !Enough(step) && i < 30; ++i) step = Base * std::pow(10.0, i / 3) * (i % 3 == 0 ? 2 : i % 3 == 1 ? 5 : 10);
    return step;
}
