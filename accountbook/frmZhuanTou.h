#pragma once
// The switch dialog TAddZhuanTou ("基金转投"): shares of one holding switched into another fund of
// the same switch group on one date. It collects the values of two trade records, the switch-out
// (type 6) and the switch-in (type 7), which the caller inserts as a pair. The candidates come from
// the dividend table Data/Account/FundBonus.F10, whose third value of a fund is its switch group.
#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "uDefTypes.h"
#include "uTradeEdit.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TLsjzF10DataItem;

class TAddZhuanTou : public QDialog {
    Q_OBJECT
public:
    explicit TAddZhuanTou(QWidget* Owner = nullptr);
    ~TAddZhuanTou() override;

    bool Accepted = false;
    std::string AccountPrefix;
    std::string OutCode, OutName;
    std::string InCode, InName;
    int32_t TradeDate = 0;
    double FeeRate = 0;
    int32_t DividendMode = 1;   // of the fund switched into
    int32_t OutDividendMode = 1; // of the holding line switched out of
    double OutNav = 0, OutShares = 0;
    double InNav = 0, InShares = 0;
    int FetchStep = 0;          // 1 while the out fund's net value is fetched, 2 the in fund's
    std::shared_ptr<TLsjzF10DataItem> LsjzItem;

    struct TCandidate {
        std::string Code, Name;
    };
    std::vector<THoldingLine> Lines;
    std::vector<THoldingLine> Offered;
    std::vector<TCandidate> Candidates;
    double MaxShares = 0;

    QComboBox* ZhuanChuCodeName;
    QComboBox* ZhuanRuCodeName;
    QDateEdit* ZhuanTouDate;
    QLineEdit* ZhuanChuJZ;
    QLineEdit* ZhuanRuJZ;
    QLineEdit* ZhuanTouFee;
    QLineEdit* MaxZhuanChuFE;
    QLineEdit* ZhuanChuFE;
    QLineEdit* ZhuanRuFE;
    QLineEdit* ZhuanTouCB;
    QComboBox* ZhuanRuFH;
    QPushButton* HqjzTool;
    QPushButton* JsFETool;
    QPushButton* ZhuanTouOK;
    QPushButton* ZhuanTouCancel;

    void InitDialog();
    // Rebuilds the in list: every other fund of the out fund's switch group.
    void LoadSwitchCandidates();
    void ZhuanChuCodeNameChange(int Index);
    void ZhuanRuCodeNameChange(int Index);
    void HqjzToolClick();
    // A year file has arrived (window thread).
    void OnYearReady();
    void JsFEToolClick();
    void ZhuanTouOKClick();

    // The two records the caller inserts (Mark 1): the switch-out, then the switch-in.
    std::vector<TAllRecord> Records() const;
};
