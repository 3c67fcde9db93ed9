#pragma once
// Page 14: the fund's managers, one row per manager (TFundJJJLDataItem). A click on a manager's
// name opens a floating panel with the résumé beside the name cell.
#include "kit/uFloatPanel.h"
#include "kit/FrmChildBase.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;
class TF10Grid;
class TFundJJJLDataItem;

class TFundJJJLFrame : public TChildBaseFrame, public TFloatParts {
    Q_OBJECT
public:
    explicit TFundJJJLFrame(QWidget* Owner = nullptr);
    TFundJJJLDataItem* Item() const { return FItem; }

    void TLInfoChangeNode();
    void TLInfoClick();

    QFrame* pnlTop1;
    QLabel* lblTitle;
    QFrame* pnlCenter;
    QFrame* pnlInfo;
    TF10Grid* TLInfo;
    QPlainTextEdit* MemoFloat;

protected:
    void WMF10DateList() override;

private:
    void LayoutFrame();
    TFundJJJLDataItem* FItem;
};
