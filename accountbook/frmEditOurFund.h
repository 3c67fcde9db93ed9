#pragma once
// TEditOurFund: the followed funds of an account, "我所关注的基金": the account's .our file shown
// with each fund's latest and previous net values, growth and purchase and redemption status.
// A fund is added by code or pinyin through the code-lookup wizard and removed from its row; a row
// also opens the plug-in dialogs and the web search. Every change of the file is a locked
// read-modify-write (the watched-funds files' own), so the other records stay as stored.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "records/uAttention.h"
#include "records/uFundMarketFiles.h"
#include "records/uFundSsgk.h"
#include "uRowsModel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TRecordTreeView;

// The followed funds as the table shows them: one row per record, in file order, with the values
// of the latest net-value table joined by code.
struct TOurFundRow {
    std::string Code;
    std::string Name;
    float Values[6] = {};   // unit, accumulated, previous unit, previous accumulated, growth, growth rate (percent)
    int32_t Status = DefaultFundStatus;
};

class TOurFundModel : public TRowsModel<TOurFundRow> {
    Q_OBJECT
public:
    enum Column { colNo, colCode, colName, colRadar, colNav, colAccNav, colPrevNav, colPrevAccNav, colGrowth,
                  colGrowthRate, colPurchase, colRedeem, colDelete, ColumnCount };
    explicit TOurFundModel(QObject* Parent = nullptr);

    // The band titles: the dates of the values and of the previous values.
    void SetBandTitles(const QString& Today, const QString& Previous);
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;

protected:
    QString CellText(int Row, int Column) const override;
    QVariant CellRaw(int Row, int Column) const override;

private:
    QString FToday = "当日净值";
    QString FPrevious = "前一日净值";
};

class TEditOurFund : public QDialog {
    Q_OBJECT
public:
    explicit TEditOurFund(QWidget* Owner = nullptr);

    // Loads the account's .our (missing: no funds), then the latest net values, and fills the list.
    void Entry(const std::string& Prefix);
    void LoadOurFunds();
    // Reads the latest net-value table into the rows and fills the list.
    void FillList();
    void OurFundOKClick();
    void OurEditKeyDown(int Key);
    // Takes a code the wizard returned: six digits and the fund's name from the code table.
    void TakeChosenCode(const QString& Code);
    void TLInfo_MySelfClick(int Row, int Column);
    void DeleteRow(int Row);

    std::string AccountPrefix;
    TAttentionFile OurFile;
    std::string ChosenCode;
    std::string ChosenName;

    QLabel* Label1;
    QLineEdit* OurEdit;
    QPushButton* OurFundOK;
    QPushButton* RzBitBtn1;
    QLabel* pnlHint;
    TRecordTreeView* TLInfo_MySelf;
    TOurFundModel* Model;

    // The code-lookup wizard, started with the typed key's text; returns the chosen code.
    std::function<QString(TEditOurFund& Dialog, const QString& KeyText)> ChooseCode;
    std::function<void(const std::string& Code, const std::string& Name)> ShowNetValue;
    std::function<void(const std::string& Code, const std::string& Name)> ShowSales;
    std::function<void(const std::string& Code, const std::string& Name)> SearchWeb;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void FormResize();
    QWidget* FTop;
};
