#pragma once
// The purchase dialog TAddShenGou ("基金申购", trade types 1 and 2) and the base it shares with the
// subscription dialog TAddRenGou (frmRenGou.h, types 3 and 4): the fund entry through the
// code-lookup wizard, the fetch of the day's net value from the fund's net-value history, the
// share and cost calculators and the acceptance checks. The dialog only collects the values; the
// caller builds the trade record and writes the account's files.
//
// The net-value history arrives on a download worker: its event only queues the fill on the
// dialog's thread, and the dialog detaches its data item before it dies.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "uTradeEdit.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TLsjzF10DataItem;

class TBuyTradeDialog : public QDialog, public TTradeFields {
    Q_OBJECT
public:
    ~TBuyTradeDialog() override;

    int Mode = 0;               // 0 add; 1 edit; 2 edit a regular-plan purchase (purchase only)
    bool Accepted = false;
    int32_t DeductMode = 1;
    int32_t FeeMode = 1;
    std::string NavFolder;
    std::shared_ptr<TLsjzF10DataItem> LsjzItem;

    QLineEdit* CodeNameEdit;
    QRadioButton* RadioWaiKou;
    QRadioButton* RadioNeiKou;
    QRadioButton* RadioQianDuan;
    QRadioButton* RadioHouDuan;
    QDateEdit* DateEdit;        // ShenGouDate / RenGouDate
    QLineEdit* JZEdit;          // ShenGouJZ / RenGouJZ
    QLineEdit* FeeEdit;         // ShenGouFee / RenGouFee
    QLineEdit* CBEdit;          // ShenGouCB / RenGouCB
    QLineEdit* FEEdit;          // ShenGouFE / RenGouFE
    QComboBox* FHCombo;         // ShenGouFH / RenGouFH
    QPushButton* HqjzTool;
    QPushButton* JsFETool;
    QPushButton* JsCBTool;
    QPushButton* OKButton;      // ShenGouOK / RenGouOK
    QPushButton* CancelButton;  // ShenGouCancel / RenGouCancel

    void InitDialog();
    void HqjzToolClick();
    // The year file has arrived (window thread).
    void FillNavFromHistory();
    void JsFEToolClick();
    void JsCBToolClick();
    void OKClick();
    void CancelClick();
    // The fund entry after a key: Key is the virtual key code (digits 48..57, letters 65..90,
    // numeric-pad digits 96..105); other keys only clear the edit.
    void CodeNameEditKeyDown(int Key);
    // Takes the code the wizard returned: sets FundCode, FundName and the edit's text.
    void TakeChosenCode(const QString& Code);
    // True when the date editor shows no date.
    bool DateEmpty() const;
    void ClearDate();

    // Shows the code-lookup wizard with the typed key and returns the chosen code ("" when none);
    // replaceable in tests.
    std::function<QString(TBuyTradeDialog& Dialog, const QString& KeyText)> ChooseCode;

    static constexpr const char* CodeHint = "在此输入基金代码或拼音，支持模糊输入";

protected:
    TBuyTradeDialog(bool Subscription, QWidget* Owner);
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QString Word() const;   // "申购" or "认购"
    bool FSubscription;
};

class TAddShenGou : public TBuyTradeDialog {
    Q_OBJECT
public:
    explicit TAddShenGou(QWidget* Owner = nullptr);
};
