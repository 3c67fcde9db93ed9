/*
 * Turns numbers, yyyymmdd dates and UTF-8 record texts into shown QStrings through the base
 * formatters, and tells which value texts become "-".
 */
#include "kit/uPageFormat.h"

#include "base/uFormat.h"
#include "base/uTimeUtils.h"

namespace PageText {

QString N(double Value, int Decimals) {
    return QString::fromStdString(FormatN(Value, Decimals));
}

QString Percent(double Value, int Decimals) {
    return N(Value, Decimals) + QStringLiteral("%");
}

QString Date(int32_t Value) {
    return QString::fromStdString(TTimeUtil::DateToText(TTimeUtil::IntToDate(Value)));
}

QString Text(const std::string& Utf8) {
    return QString::fromUtf8(Utf8.data(), qsizetype(Utf8.size()));
}

bool IsDashText(const QString& Text, bool EmptyToo) {
    // Only exact matches count: "0.0" or "-0.00" stay as they are.
    if (Text.isEmpty()) return EmptyToo;
    return Text == QLatin1String("0") || Text == QLatin1String("0.00") || Text == QLatin1String("0.00%");
}

}
