#pragma once
// TLSYK: the profit history of one fund of the account, "历史盈亏": a row for every day with a
// published net value on which the account held shares (the holding as the trades up to that day
// fold it, valued at that day's net value), the line of the total return, and the export of the
// table. The net values come from the fund's saved history files, which the window fetches itself.
//
// Threads: the history item's events fire on download workers. The end of each request, whether
// it brought its file or not, is handed to the window's thread as its own queued call; the window
// keeps the names of the files it asked for and refills the table from the saved files when the
// last of them has ended, so a failed or refused request never leaves it waiting. When nothing is
// saved and a request of the fetch failed because the data server could not be reached, the chart
// says so instead of "no history". After the window closed a file still arriving is saved for the
// next time, never applied.
#include <QDialog>

#include <memory>
#include <set>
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

    // Reads the saved date list; with Download asks for the year files the fetch needs (every
    // listed year not saved, and the present year again).
    void LoadNavDateList(bool Download);
    // Reads the saved year files and shows them.
    void LoadNavYears();
    void ShowProfitLoss();
    void DrawYieldCurve();

    void RzQueryClick();
    void RzFundNameChange();
    void DataExportClick();
    // The export sheet's lines (title, headings, one per row).
    QStringList ExportLines() const;

    // Download worker: the date list arrived.
    void NotifyUpdateDateList();
    // Download worker: a request of the window's item ended, having brought its file or not.
    void NotifyUpdateData(const std::string& FileName, bool Brought);

    std::string AccountPrefix;
    TArrAllRecord Trades;
    std::string FundCode;
    std::string FundName;
    TF10DateListRec DateList;
    int32_t StartDate = 0;
    int32_t EndDate = 0;
    // The files asked for whose request has not ended yet.
    std::set<std::string> Pending;
    // Requests ended, counted on the window's thread.
    int ArrivedCount = 0;
    // A request of the present fetch failed while the data server could not be reached.
    bool FetchUnreachable = false;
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

private:
    void RequestDateList();
    void RequestFile(const std::string& URL, const std::string& FileName);
    TListCellDelegate* FDelegate;
};
