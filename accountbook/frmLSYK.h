#pragma once
// TLSYK: the profit history of one fund of the account, "历史盈亏": a row for every day with a
// published net value on which the account held shares (the holding as the trades up to that day
// fold it, valued at that day's net value), the line of the total return, and the export of the
// table. The net values come from the fund's saved history files, which the window fetches itself.
//
// Threads: the history item's events fire on download workers. Each arrival is handed to the
// window's thread as its own queued call and counted there once; the table is refilled when every
// requested year file has arrived. After the window closed a file still arriving is saved for the
// next time, never applied.
#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "uDefTypes.h"
#include "uProfitHistory.h"
#include "uRowsModel.h"

class QChartView;
class QComboBox;
class QDateEdit;
class QLineSeries;
class QCategoryAxis;
class QValueAxis;
class QPushButton;
class QTimer;
class TListCellDelegate;
class TLsjzF10DataItem;
class TRecordTreeView;

// The rows of the profit history as the table shows them.
class TProfitHistoryModel : public TRowsModel<TProfitDay> {
    Q_OBJECT
public:
    enum Column { colDate, colNav, colShares, colMarketValue, colInvested, colRedeemed, colCashDividends,
                  colDayProfit, colDayYield, colTotalProfit, colTotalYield, ColumnCount };
    explicit TProfitHistoryModel(QObject* Parent = nullptr);

protected:
    QString CellText(int Row, int Column) const override;
    QVariant CellRaw(int Row, int Column) const override;
};

class TLSYK : public QDialog {
    Q_OBJECT
public:
    explicit TLSYK(QWidget* Owner = nullptr);
    ~TLSYK() override;

    // Loads the account's trades, picks the fund of the newest trade, shows its saved history and
    // asks for the fund's date list.
    void Entry(const std::string& Prefix);

    void LoadNavDateList(bool Download);
    void LoadNavYears(bool Arrived);
    void ShowProfitLoss();
    void DrawYieldCurve();

    void RzQueryClick();
    void RzFundNameChange();
    void DataExportClick();
    // The export sheet's lines (title, headings, one per row).
    QStringList ExportLines() const;

    // Download worker: the date list or a year file arrived.
    void NotifyUpdateDateList();
    void NotifyUpdateData();
    void Timer1Timer();

    std::string AccountPrefix;
    TArrAllRecord Trades;
    std::string FundCode;
    std::string FundName;
    TF10DateListRec DateList;
    int32_t StartDate = 0;
    int32_t EndDate = 0;
    int Requested = 0;
    int ArrivedCount = 0;
    std::vector<TFundLSJJJZ_List> Entries;
    std::shared_ptr<TLsjzF10DataItem> LsjzItem;

    QComboBox* RzFundName;
    QDateEdit* RzSDate;
    QDateEdit* RzEDate;
    QPushButton* RzQuery;
    QPushButton* DataExport;
    TRecordTreeView* TLInfo;
    TProfitHistoryModel* Model;
    QChartView* LineChart;
    QLineSeries* SeriesLJJZ;
    QCategoryAxis* AxisX;
    QValueAxis* AxisY;
    QTimer* Timer1;

private:
    void RequestDateList();
    int FArrivalsPending = 0;   // arrivals queued to the window's thread and not yet counted
    TListCellDelegate* FDelegate;
};
