#pragma once
// Number texts with fixed separators ("," thousands, "." decimals) whatever the locale, so
// every table and test reads the same. "%-.2n" is FormatN(v, 2); "%.2f" is FormatF(v, 2).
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
