#pragma once
// Colours of the forms are kept as Windows colour values (0x00BBGGRR: blue in the high byte, red
// in the low byte), so that every value can be compared with the form descriptions; this turns
// one into a QColor.
#include <QColor>

#include <cstdint>

inline QColor WinColor(uint32_t Value) {
    return QColor(int(Value & 0xFF), int((Value >> 8) & 0xFF), int((Value >> 16) & 0xFF));
}
