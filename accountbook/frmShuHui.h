#pragma once
// The redemption dialog TAddShuHui ("基金赎回", trade type 5): the fund is one of the account's
// holding lines (a fund and dividend group), with the most shares that can be redeemed; the day's
// net value comes from the fund's net-value history as in the purchase dialog; the calculator
// gives the money received and the fee. The dialog only collects the values; the caller builds
// the trade record and writes the account's files.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uTradeEdit.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TLsjzF10DataItem;

// TradeType is always 5.
class TAddShuHui : public QDialog, public TTradeFields {
    Q_OBJECT
public:
    explicit TAddShuHui(QWidget* Owner = nullptr);
    ~TAddShuHui() override;

    int Mode = 0;              // 0 add; 1 edit
    bool Accepted = false;
    std::string AccountPrefix;
    std::string NavFolder;
    std::shared_ptr<TLsjzF10DataItem> LsjzItem;

    // The account's holding lines and the ones the fund list offers (at least 0.9 shares), in
    // the list's order.
    std::vector<THoldingLine> Lines;
    std::vector<THoldingLine> Offered;
    // The most shares that can be redeemed (also shown in MaxShuHuiFE).
    double MaxShares = 0;
    // Edit mode: the record being changed, as stored (set by the caller); left out when the shares
    // held on the new date are counted.
    TAllRecord OriginalRecord;

    QComboBox* ComboCodeName;
    QDateEdit* ShuHuiDate;
    QLineEdit* ShuHuiJZ;
    QLineEdit* ShuHuiFee;
    QLineEdit* MaxShuHuiFE;
    QLineEdit* ShuHuiFE;
    QLineEdit* ShuHuiJE;
    QLineEdit* ShuHuiFY;
    QPushButton* HqjzTool;
    QPushButton* JsCBTool;
    QPushButton* ShuHuiOK;
    QPushButton* ShuHuiCancel;

    // Reads the holding lines of AccountPrefix and fills the dialog by Mode (edit mode: from the
    // fields the caller set).
    void InitDialog();
    // The fund at position Index of the list was chosen.
    void ComboCodeNameChange(int Index);
    void HqjzToolClick();
    // The year file has arrived (window thread).
    void FillNavFromHistory();
    void JsCBToolClick();
    void ShuHuiOKClick();
    bool DateEmpty() const;
    void ClearDate();

private:
    void ShowMaximum(double Value);
};
