#include "kit/uSliceColors.h"

// Looks up a slice colour by index in a fixed table of thirty; any index below 0 or from 30 on
// gives an invalid QColor.
QColor PieSliceColor(int Index) {
    static const QColor colors[30] = {
        QColor(244, 164, 96), QColor(173, 173, 173), QColor(162, 205, 90), QColor(153, 204, 153), QColor(191, 205, 221),
        QColor(255, 193, 37), QColor(255, 218, 185), QColor(102, 102, 102), QColor(80, 150, 226), QColor(128, 68, 80),
        QColor(184, 116, 152), QColor(248, 182, 121), QColor(249, 186, 53), QColor(184, 164, 147), QColor(82, 154, 121),
        QColor(203, 231, 75), QColor(106, 90, 205), QColor(255, 140, 105), QColor(240, 230, 140), QColor(188, 236, 254),
        QColor(0, 102, 153), QColor(250, 128, 114), QColor(248, 230, 7), QColor(255, 165, 0), QColor(156, 162, 138),
        QColor(255, 97, 51), QColor(102, 175, 208), QColor(169, 184, 145), QColor(206, 140, 117), QColor(127, 154, 165)};
    return Index >= 0 && Index < 30 ? colors[Index] : QColor();
}
