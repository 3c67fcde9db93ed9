#pragma once
// The fund's expansions (no page number; the F10 window's expansion action shows it): one column
// of placing facts per expansion from the expansion file (TFundJJKMDataItem), the list of
// expansion prospectuses, and the text of the chosen prospectus as plain text below.
#include "documents/uDocumentPanel.h"
#include "kit/FrmChildBase.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;
class TF10Grid;
class TFundJJKMDataItem;

class TFundJJKMFrame : public TChildBaseFrame, public TDocumentParts {
    Q_OBJECT
public:
    explicit TFundJJKMFrame(QWidget* Owner = nullptr);
    TFundJJKMDataItem* Item() const { return FItem; }

    void TLListChangeNode();
    void TLListClick();
    void btnHideClick();

    QFrame* pnlTitle;
    QLabel* lblTitle;
    QFrame* pnlDetail;
    TF10Grid* TLDetail;
    QFrame* pnlSep1;
    TF10Grid* TLList;
    QFrame* pnlBottom;
    QFrame* pnlSep;
    QPlainTextEdit* JJKMMemo;
    QFrame* pnlFrameBottom;

protected:
    void WMF10DateList() override;
    void WMF10Extra() override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void LayoutFrame();
    // Up to two expansions share the table's width beside the row titles, at every width the
    // window gives the page; with three or more each keeps 150 pixels and the table scrolls.
    void FitExpansionColumns();
    TFundJJKMDataItem* FItem;
};
