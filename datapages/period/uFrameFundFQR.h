#pragma once
// The fund sponsors page (no page number; the F10 window's sponsors action shows it): for the
// chosen report period, the table of sponsors with their units and shares, a total row, and a
// floating panel with a sponsor's profile opened by a click on "点击查看".
#include "kit/uFloatPanel.h"
#include "kit/uReportPeriodFrame.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;
class TF10Grid;
class TfundFQRDataItem;

class TFundFQRFrame : public TReportPeriodFrame, public TFloatParts {
    Q_OBJECT
public:
    explicit TFundFQRFrame(QWidget* Owner = nullptr);
    TfundFQRDataItem* Item() const { return FItem; }

    void TLInfoChangeNode(int OldRow, int NewRow);
    void TLInfoClick();
    void ShowProfile(int Index);

    QFrame* pnlTop1;
    QFrame* pnlInfo;
    QWidget* pnlTop;
    TF10Grid* TLInfo;
    QFrame* pnlBottom;
    TF10Grid* TLTotal;
    QPlainTextEdit* MemoFloat;

protected:
    void FillDateList() override;
    void FillData() override;

private:
    TfundFQRDataItem* FItem;
};
