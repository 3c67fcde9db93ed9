#pragma once
// TEditFenChai: edits one dividend or split record of the trade file, a reinvested dividend (type
// 8), a cash dividend (type 9) or a split (type 10). Fund and date are shown only; the kind, the
// amount (shares, cash, or the share count after the split) and the dividend mode can change.
// The caller rebuilds the record from the fields when Accepted.
#include <QDialog>

#include <string>

#include "uTradeEdit.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Of the trade fields it shows the fund, the date, the kind (TradeType, 8 when opened new), the
// shares and the dividend mode.
class TEditFenChai : public QDialog, public TTradeFields {
    Q_OBJECT
public:
    explicit TEditFenChai(QWidget* Owner = nullptr);

    bool Accepted = false;

    QLabel* Text_Name;
    QLabel* Text_FundName;
    QLabel* Text_Code;
    QLabel* Text_FundCode;
    QLabel* Text_Date;
    QLabel* Text_FundDate;
    QLabel* Text_FE;
    QLineEdit* Edit_FE;
    QLabel* Text_Trade;
    QComboBox* FenChaiKind;
    QLabel* Text_Devi;
    QComboBox* FenChaiFH;
    QPushButton* FenChaiOK;
    QPushButton* FenChaiCancel;

    void InitDialog();
    void FenChaiKindChange();
    void FenChaiOKClick();
};
