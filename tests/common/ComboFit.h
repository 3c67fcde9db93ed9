#pragma once
// The entries of a combo box that its text field shows cut: one line per entry,
// `name: "text" needs N px, has M`, measured as the box draws its text (a pixel inside the field on
// either side). Call it on a box that is laid out (its window shown).
#include <QComboBox>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>

inline QStringList CutComboEntries(const QComboBox* Combo) {
    QStringList faults;
    QStyleOptionComboBox opt;
    opt.initFrom(Combo);
    opt.editable = Combo->isEditable();
    opt.frame = Combo->hasFrame();
    const QRect r = Combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, Combo);
    for (int i = 0; i < Combo->count(); ++i) {
        const int need = Combo->fontMetrics().horizontalAdvance(Combo->itemText(i)) + 2;
        if (need > r.width())
            faults << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(Combo->objectName(), Combo->itemText(i)).arg(need).arg(r.width());
    }
    return faults;
}
