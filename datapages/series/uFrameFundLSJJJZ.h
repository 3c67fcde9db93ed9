#pragma once
// Page 27, the net-value history of one fund: the net-value history view that Druvaine's dialog
// shows too (TLsjzView), below a title bar with the web-search button and the code field. After
// each fill, and whenever the window's size changes, the page lays itself out to fill the F10
// window's visible height; keys typed in the
// table or the notes go to the window's code-lookup path.
#include "kit/FrmChildBase.h"

class QPushButton;
class TFundLSJJJZDataItem;
class TLsjzView;

class TFundLSJJJZFrame : public TChildBaseFrame {
    Q_OBJECT
public:
    explicit TFundLSJJJZFrame(QWidget* Owner = nullptr);
    TFundLSJJJZDataItem* Item() const { return FItem; }

    void SetCode(int32_t ACode) override;
    void RzBitBtn1Click();
    // The text a table cell shows: "-" for an empty or zero text.
    QString ShownText(int Row, int Column) const;
    // The page's layout step after a fill (Rows table rows).
    void FitToWindow(int Rows);

    QFrame* pnlTop1;
    QPushButton* RzBitBtn1;
    TLsjzView* View;

protected:
    void WMF10Data() override;
    void WMF10DateList() override;
    void WMF10Extra() override;
    // The window's new height shared again between the chart and the table.
    void LayoutPage() override;

private:
    void FillValueTable();
    TFundLSJJJZDataItem* FItem;
};
