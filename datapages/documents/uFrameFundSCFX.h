#pragma once
// Page 13: the fund's initial issue. A table of issue facts from the issue file
// (TFundSCFXDataItem); a click on the issue document's title loads its text, which is shown as
// plain text in a panel below the table.
#include "documents/uDocumentPanel.h"
#include "kit/FrmChildBase.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;
class TF10Grid;
class TFundSCFXDataItem;

class TFundSCFXFrame : public TChildBaseFrame, public TDocumentParts {
    Q_OBJECT
public:
    explicit TFundSCFXFrame(QWidget* Owner = nullptr);
    TFundSCFXDataItem* Item() const { return FItem; }

    void TLDetailChangeNode();
    void TLDetailClick();
    void btnHideClick();

    QFrame* pnlTitle;
    QLabel* lblTitle;
    QFrame* pnlDetail;
    TF10Grid* TLDetail;
    QFrame* pnlSep;
    QPlainTextEdit* SCFXMemo;
    QFrame* pnlFrameBottom;

protected:
    void WMF10DateList() override;
    void WMF10Extra() override;
    void LayoutPage() override { SetHeights(); }

private:
    void SetHeights();
    void LayoutFrame();
    TFundSCFXDataItem* FItem;
};
