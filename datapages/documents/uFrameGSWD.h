#pragma once
// Pages 8 (fund announcements) and 9 (results reports): the documents of one fund, optionally
// filtered by category, and the text of the chosen document as plain text. One frame class serves
// both pages; the control center sets its document type and title after showing it.
#include "kit/FrmChildBase.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class TF10Grid;
class TStockGSWDDataItem;

class TGSWDFrame : public TChildBaseFrame {
    Q_OBJECT
public:
    explicit TGSWDFrame(QWidget* Owner = nullptr);
    TStockGSWDDataItem* Item() const { return FItem; }

    // 1 to 3 and 6 show the category box and the column "类型"; 4 and 5 hide both.
    void SetDocType(int32_t Type);
    void SetCode(int32_t ACode) override;
    void WDTypeListChange();
    void TLListChangeNode();

    int32_t DocType = 0;

    QFrame* pnlType;
    QLabel* lblName;
    QFrame* pnlTypeList;
    QLabel* lblType;
    QComboBox* WDTypeList;
    QSplitter* Splitter;
    QFrame* RzSizePanel1;
    TF10Grid* TLList;
    QFrame* pnlContent;
    QLabel* pnlTitle;
    QPlainTextEdit* reditContent;

protected:
    void WMF10Data() override;
    void WMF10DateList() override;

private:
    TStockGSWDDataItem* FItem;
};
