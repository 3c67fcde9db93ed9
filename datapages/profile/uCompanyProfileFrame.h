#pragma once
// The common design of the management company and custodian pages: a title strip with the code
// field, a framed panel holding one two-column table of fixed rows (item, content) and an empty
// strip below. The concrete pages give the title, band, widths and rows, and fill the values.
#include <QStringList>

#include "kit/FrmChildBase.h"

class QLabel;
class TF10Grid;

class TCompanyProfileFrame : public TChildBaseFrame {
    Q_OBJECT
public:
    struct TDesign {
        QString Title;      // " 基金管理公司概况 "
        QString Band;       // "基金管理公司概况"
        int TitleWidth;     // column 0
        int ValueWidth;     // column 1
        QStringList Rows;   // row titles; the last row is the profile (left-aligned)
    };
    TCompanyProfileFrame(QWidget* Owner, const TDesign& Design);

    QFrame* pnlTitle;
    QLabel* lblTitle;
    QFrame* pnlDetail;
    QWidget* pnlTop;
    QWidget* pnlBottom;
    QWidget* pnlLeft;
    QWidget* pnlRight;
    TF10Grid* TLDetail;
    QFrame* pnlFrameBottom;

protected:
    // Writes Values into column 1, row by row (the rest of the column emptied), sizes the detail
    // panel to the visible page and shows or hides the no-data panel.
    void ShowValues(const QStringList& Values, bool HasData);
    void LayoutFrame();
    int ProfileRow() const { return FProfileRow; }

private:
    int FProfileRow;
};
