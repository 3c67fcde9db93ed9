#pragma once
// The fund sponsors page (no page number; the F10 window's sponsors action shows it): for the
// chosen report period, the table of sponsors with their units and shares, a total row, and a
// floating panel with a sponsor's profile opened by a click on "点击查看".
#include "kit/uReportPeriodFrame.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;
class TF10Grid;
class TfundFQRDataItem;

class TFundFQRFrame : public TReportPeriodFrame {
    Q_OBJECT
public:
    explicit TFundFQRFrame(QWidget* Owner = nullptr);
    TfundFQRDataItem* Item() const { return FItem; }

    void TLInfoChangeNode(int OldRow, int NewRow);
    void TLInfoClick();
    void ShowProfile(int Index);
    void btnHideFloatClick();

    QFrame* pnlTop1;
    QFrame* pnlInfo;
    QWidget* pnlTop;
    TF10Grid* TLInfo;
    QFrame* pnlBottom;
    TF10Grid* TLTotal;
    QFrame* pnlFloat;
    QFrame* pnlHeader;
    QToolButton* btnHideFloat;
    QPlainTextEdit* MemoFloat;
    QFrame* pnlFloatBottom;
    QLabel* RzPanel4;

protected:
    void FillDateList() override;
    void FillData() override;
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    TfundFQRDataItem* FItem;
};
