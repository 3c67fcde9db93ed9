#pragma once
// The number and date texts of the pages, with the fixed separators of uFormat ("," thousands,
// "." decimals) whatever the locale, and the rule by which a value cell shows "-".
#include <QString>

#include <cstdint>

namespace PageText {
// "%-.2n" (Decimals 2) and kin.
QString N(double Value, int Decimals = 2);
// "%-.2n" followed by "%".
QString Percent(double Value, int Decimals = 2);
// A yyyymmdd date as "2004年03月15日"; a value outside 19000101..20991231 gives "-".
QString Date(int32_t Value);
// A GBK-decoded record text (UTF-8) as shown.
QString Text(const std::string& Utf8);
// True for the texts a value cell replaces by "-": "0", "0.00", "0.00%", and, when EmptyToo, "".
bool IsDashText(const QString& Text, bool EmptyToo = true);
}
