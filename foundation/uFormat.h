#pragma once
// Number texts with fixed separators ("," thousands, "." decimals) whatever the locale, so
// every table and test reads the same. "%-.2n" is FormatN(v, 2); "%.2f" is FormatF(v, 2).
#include <string>

std::string FormatN(double Value, int Decimals);
std::string FormatF(double Value, int Decimals);
// Round half to even, as the original's Round.
long long RoundHalfEven(double Value);
