#pragma once
// TAddDinTou ("基金定投"): the regular investment plans of an account (.din, one plan per fund).
// The first page lists the plans with their recorded purchases; the second page adds a plan (left
// group) or changes the plan picked in the list (right group). Accepting a plan copies it; when its
// first plan day has passed, the fund's history years are fetched and each arriving year file
// records the plan's due purchases (type 11) in the trade file.
//
// Threads: the history item's event fires on a download worker and only queues the generation on
// the window's thread; the item is detached before the window dies, so a download that finishes
// later is saved but generates nothing here.
#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "uDefTypes.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TLsjzF10DataItem;

class TAddDinTou : public QDialog {
    Q_OBJECT
public:
    explicit TAddDinTou(QWidget* Owner = nullptr);
    ~TAddDinTou() override;

    // The controls of one group of the second page (a: add, m: modify).
    struct TPlanGroup {
        QGroupBox* Box;
        QLineEdit* CodeNameEdit;
        QRadioButton* RadioWaiKou;
        QRadioButton* RadioNeiKou;
        QRadioButton* RadioQianDuan;
        QRadioButton* RadioHouDuan;
        QComboBox* StartYear;
        QComboBox* StartMonth;
        QComboBox* EndYear;
        QComboBox* EndMonth;
        QComboBox* Day;
        QLineEdit* Amount;
        QLineEdit* Fee;
        QLineEdit* RedeemFee;
        QComboBox* FH;
        QPushButton* OK;
        QPushButton* Cancel;
    };

    std::string AccountPrefix;
    AccountHeader Header;
    TArrAllRecord Trades;
    AccountHeader PlanHeader;
    TArrDinTouRecord Plans;
    std::string EditCode;      // the fund being edited
    std::string EditName;
    int AcceptedMode = -1;     // 0 add, 1 modify; -1 before any accepted plan
    // The plan as it was accepted; later edits of the form do not change it.
    std::optional<TDinTouRecord> AcceptedPlan;
    std::shared_ptr<TLsjzF10DataItem> LsjzItem;
    bool ClickPending = false;
    bool SelectionShown = false;

    QTabWidget* RzPageControl1;
    QTreeWidget* TLInfo;
    TPlanGroup a;
    TPlanGroup m;

    // Opens the account: loads its trades and lists its plans.
    void OpenAccount(const std::string& Prefix);
    void RefreshPlanList();
    // Stores a plan (Mode 0 add, 1 modify); false when nothing was stored.
    bool StorePlan(const TDinTouRecord& Plan, int Mode);
    // One read-modify-write of the plan file under the account's lock; Plans becomes what the file
    // holds afterwards. False (and the error shown) when nothing could be written.
    bool ChangePlans(const std::function<bool(TArrDinTouRecord& Stored)>& Change);
    // A year file has arrived (window thread): records the accepted plan's due purchases.
    void NotifyUpdateData();

    void aDinTouOKClick();
    void mDinTouOKClick();
    void DinTouCancelClick();
    void RzPageControl1Change(int Index);
    void TLInfoClick(QTreeWidgetItem* Item, int Column);
    void TLInfoChangeNode(QTreeWidgetItem* Item, int Column);
    // The fund entry after a key on the add page (virtual key code, as the trade dialogs take it).
    void aCodeNameEditKeyDown(int Key);
    void TakeChosenCode(const QString& Code);

    // The plan built from a group's controls and the fund being edited; false (with the message
    // shown) when the group is not filled in properly.
    bool ReadPlan(const TPlanGroup& Group, TDinTouRecord& Plan);

    // Shows the code-lookup wizard and returns the chosen code; replaceable in tests.
    std::function<QString(TAddDinTou& Dialog, const QString& KeyText)> ChooseCode;
    // Today as yyyymmdd; replaceable in tests.
    std::function<int32_t()> TodayDate;

    static constexpr const char* CodeHint = "在此输入基金代码或拼音，支持模糊输入";
    enum Columns { colModify = 11, colDelete = 12, ColumnCount = 13 };

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TPlanGroup MakeGroup(const QString& Title, const QString& Prefix);
    void OKClick(const TPlanGroup& Group, int Mode);
    void PaintRows();
};

// The main window's hook: the plan window for the account, modal.
void ShowRegularPlans(QWidget* Owner, const std::string& Prefix);
// Sets the main window's hooks of the plan window and the dividend and split search.
void InstallPlanAndBonusWindows();
