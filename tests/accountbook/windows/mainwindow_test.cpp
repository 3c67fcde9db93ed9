// The account main window: rows and summary from the trade file, net values arriving from the
// server through the window's timer, row actions only after a mouse click, button positions, the
// spreadsheet export and an added purchase.
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDateEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include <QTest>

#include "TradeRecords.h"
#include "CommaLocale.h"
#include "ItemViewFit.h"
#include "QuendalFixture.h"
#include "frmManageInvest.h"
#include "frmShenGou.h"
#include "uAccountFiles.h"
#include "download/uDownCenter.h"
#include "records/uFundSsgk.h"
#include "uQuendalServices.h"

namespace {

// Builds a front-end purchase at net value 1.0, dated 2007-01-01 unless Date is given.
TAllRecord Buy(const std::string& code, const std::string& name, double shares, int32_t date = 20070101) {
    return MakeTrade(ttPurchaseFront, code, name, date, 1.0, shares);
}

// The whole file as bytes, so a test can compare the trade file before and after an action.
std::vector<uint8_t> FileContent(const std::string& File) {
    std::vector<uint8_t> bytes;
    ReadWholeFile(File, bytes);
    return bytes;
}

// The purchase dialog as the user fills it: fund 000005 on 2007-03-30 at 1.0 for Amount yuan.
int BuyFund5(QDialog& d, const QString& Amount) {
    // A reference dynamic_cast throws std::bad_cast if the window hands over any dialog other than
    // the purchase dialog.
    auto& dlg = dynamic_cast<TBuyTradeDialog&>(d);
    dlg.TakeChosenCode("5");
    dlg.DateEdit->setDate(QDate(2007, 3, 30));
    dlg.JZEdit->setText("1.0");
    dlg.CBEdit->setText(Amount);
    // Asks the dialog to work out the shares from the amount before OK, so OK sees a filled share
    // count.
    dlg.JsFETool->click();
    dlg.OKButton->click();
    // Reports Accepted whatever OK did; the dialog's own checks decide what gets stored.
    return int(QDialog::Accepted);
}

// Each test starts with an account holding three purchases of 1000, 0.5 and 0.91 shares, so one
// holding sits on each side of the small-holding limit.
class MainWindow : public QuendalTest {
protected:
    void SetUp() override {
        QuendalTest::SetUp();
        prefix_ = Path("Data/Account/tester");
        AccountHeader h;
        TArrAllRecord trades{Buy("000001", "基金一", 1000), Buy("000002", "基金二", 0.5), Buy("000003", "基金三", 0.91)};
        // An ASSERT failing here ends SetUp and fails the test before its body runs.
        ASSERT_TRUE(SaveTrades(prefix_, h, trades));
    }
    // The prefix is set before RefreshAccount, so the refresh reads this test's account.
    std::unique_ptr<TSuperviseInvest> Open() {
        auto w = std::make_unique<TSuperviseInvest>();
        w->AccountPrefix = prefix_;
        w->RefreshAccount();
        return w;
    }
    // Scans the visible rows only, so a fund hidden as a small holding, such as 000002 with 0.5
    // shares, gives -1 just like an absent one.
    int RowOf(TSuperviseInvest& w, const QString& code) {
        for (int r = 0; r < w.Model->rowCount(); ++r)
            if (w.Model->CellText(r, THoldingsModel::colCode) == code) return r;
        return -1;
    }
    std::string prefix_;
};

TEST_F(MainWindow, RowsSummaryAndSmallHoldings) {
    auto w = Open();
    // The tester checks the model's consistency for as long as it lives; with Fatal, any breach
    // aborts the test.
    QAbstractItemModelTester tester(w->Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // 0.5 shares are hidden, 0.91 shown; the summary row comes last.
    ASSERT_EQ(w->Model->rowCount(), 3);
    EXPECT_EQ(RowOf(*w, "000002"), -1);
    const int r = RowOf(*w, "000001");
    ASSERT_GE(r, 0);
    auto cell = [&](int row, int col) { return w->Model->CellText(row, col); };
    EXPECT_EQ(cell(r, 0), "展开");
    EXPECT_EQ(cell(r, 1), "基金一");
    EXPECT_EQ(cell(r, 3), "搜索");
    EXPECT_EQ(cell(r, 5), "1000.00");
    // No net-value file: the value columns show "-".
    for (int col : {4, 6, 7, 8}) EXPECT_EQ(cell(r, col), "-") << col;
    EXPECT_EQ(cell(r, 12), "开放");
    EXPECT_EQ(cell(r, 13), "开放");
    EXPECT_EQ(cell(r, 14), "1000");
    // The summary is the last of the three rows, index 2.
    const int s = 2;
    EXPECT_TRUE(w->Model->IsSummaryRow(s));
    EXPECT_EQ(cell(s, 0), "");
    EXPECT_EQ(cell(s, 1), "所有基金汇总");
    EXPECT_EQ(cell(s, 2), "-");
    EXPECT_EQ(cell(s, 4), "-");
    // 1000 + 0.91 = 1000.91: the hidden 0.5 shares are left out, otherwise the total would be
    // 1001.41.
    EXPECT_EQ(cell(s, 5), "1000.91");
    EXPECT_EQ(w->Model->data(w->Model->index(s, 1), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 193, 37));
    EXPECT_EQ(w->Model->headerData(1, Qt::Horizontal).toString(), "基金名称");
    EXPECT_TRUE(w->TLInfo->isColumnHidden(THoldingsModel::colDividendMode));
    EXPECT_EQ(w->pnlRefreshHint->text(), "净值最新日期为：");

    // The check box shows the small holdings, and 000002 becomes a fourth row; a second click
    // hides it again.
    w->CheckShowHide->click();
    EXPECT_EQ(w->Model->rowCount(), 4);
    EXPECT_GE(RowOf(*w, "000002"), 0);
    w->CheckShowHide->click();
    EXPECT_EQ(w->Model->rowCount(), 3);
}

TEST_F(MainWindow, NetValuesArriveAndRefillTheTable) {
    server_.PutPacked("F10DATA/XFile/fund/SSJJJZ/101010/101010_7000.F10", hand::LatestTable());
    auto w = Open();
    // The spy is attached after Open, so it only counts timer ticks that happen after the window
    // exists.
    QSignalSpy refilled(w->Timer1, &QTimer::timeout);
    const int r = RowOf(*w, "000001");
    EXPECT_EQ(w->Model->CellText(r, 4), "-");
    // The table changes only on the window's thread, through the timer started by the event.
    ASSERT_TRUE(WaitUntil("the timer's tick after the latest net values arrived", [&] { return refilled.count() > 0; }));
    EXPECT_EQ(w->pnlRefreshHint->text().toStdString(), "最新净值的日期是：2007年03月30日");
    EXPECT_EQ(w->LatestNavDate, 20070330);
    const int row = RowOf(*w, "000001");
    // 1000 shares at 1.2500 give the 1250.00 in column 6.
    EXPECT_EQ(w->Model->CellText(row, 4), "1.2500");
    EXPECT_EQ(w->Model->CellText(row, 6), "1250.00");
    EXPECT_EQ(w->Model->CellText(row, 7), "50.00");
    EXPECT_EQ(w->Model->data(w->Model->index(row, 7), Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    // The timer has stopped after its tick, so the table is not refilled again on its own.
    EXPECT_FALSE(w->Timer1->isActive());
    // A fund without a value keeps "-".
    EXPECT_EQ(w->Model->CellText(RowOf(*w, "000003"), 4), "-");
}

TEST_F(MainWindow, ClosingWithADownloadUnderwayIsSafe) {
    server_.PutPacked("F10DATA/XFile/fund/SSJJJZ/101010/101010_7000.F10", hand::LatestTable());
    // Hold keeps the request for this file open on the server, so the download is still underway
    // when the window goes.
    server_.Server().SetFault("101010_7000.F10", {.Hold = true});
    {
        // The window is destroyed at the end of this block while its download is still held.
        auto w = Open();
        ASSERT_TRUE(server_.Server().WaitHeld(1, 20000));
    }
    // The window held the last reference to the download center: its workers end with it and
    // nothing reaches the freed window.
    server_.Server().ReleaseAll();
    ASSERT_TRUE(WaitUntil("every download worker ended with the window", [&] { return RunningDownWorkers() == 0; }));
    // About 200 ms of event processing: a queued delivery to the freed window would run here and
    // fail the test.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

TEST_F(MainWindow, RowActionsFollowOnlyAMouseClick) {
    auto w = Open();
    struct Call {
        std::string what, code, name;
    };
    std::vector<Call> calls;
    // The three hooks record each action instead of opening a window, so the test can check which
    // action ran and with which code and name.
    w->ShowNetValue = [&](const std::string& c, const std::string& n) { calls.push_back({"nav", c, n}); };
    w->ShowSales = [&](const std::string& c, const std::string& n) { calls.push_back({"sales", c, n}); };
    w->SearchWeb = [&](const std::string& c, const std::string& n) { calls.push_back({"search", c, n}); };
    std::vector<std::string> tradeLists;
    // A process-wide hook; it is reset at the end so later tests get the default windows back.
    AccountWindows().TradeList = [&](QWidget*, const std::string& p, const QString& filter) {
        EXPECT_EQ(p, prefix_);
        tradeLists.push_back(filter.toStdString());
    };
    const int r = RowOf(*w, "000001");
    // Moving with the keyboard opens nothing.
    w->TLInfo->setCurrentIndex(w->Model->index(r, THoldingsModel::colName));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(w->Model->HighlightRow(), -1);

    // Four clicks but only three actions are expected, in the order net value, sales, search, each
    // with the fund's code and name.
    w->TLInfoClick(w->Model->index(r, THoldingsModel::colName));
    w->TLInfoClick(w->Model->index(r, THoldingsModel::colCode));
    w->TLInfoClick(w->Model->index(r, THoldingsModel::colRadar));
    w->TLInfoClick(w->Model->index(r, THoldingsModel::colNav));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].what, "nav");
    EXPECT_EQ(calls[1].what, "sales");
    EXPECT_EQ(calls[2].what, "search");
    for (const Call& c : calls) {
        EXPECT_EQ(c.code, "000001");
        EXPECT_EQ(c.name, "基金一");
    }
    EXPECT_EQ(w->Model->HighlightRow(), r);
    // After the click the row is highlighted: its cells are painted yellow.
    EXPECT_EQ(w->Model->data(w->Model->index(r, 5), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));

    // Expand opens the trade list filtered by the fund's name; the same column on the summary row
    // is empty and opens nothing.
    w->TLInfoClick(w->Model->index(r, THoldingsModel::colExpand));
    const int s = w->Model->rowCount() - 1;
    w->TLInfoClick(w->Model->index(s, THoldingsModel::colExpand));   // empty on the summary row
    EXPECT_EQ(tradeLists, std::vector<std::string>{"基金一"});
    // The summary row's name still opens the net-value action, with "-" as the code.
    w->TLInfoClick(w->Model->index(s, THoldingsModel::colName));
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].code, "-");
    EXPECT_EQ(calls[3].name, "所有基金汇总");

    // The bottom bar's trade list shows every fund.
    w->DO_CZZN->click();
    EXPECT_EQ(tradeLists.back(), "所有基金");
    // Restores the default windows for the tests that follow.
    AccountWindows() = TAccountWindows{};
}

TEST_F(MainWindow, ButtonsFollowTheWidthFormula) {
    // The expected lefts are (1000 - 90) / 7 = 130 apart, starting half a step in; the bottom ones
    // (1000 - 90) / 6 ≈ 151.67 apart, rounded.
    EXPECT_EQ(TSuperviseInvest::TopButtonLefts(1000, 90), (std::vector<int>{65, 195, 325, 455, 585, 715, 845}));
    EXPECT_EQ(TSuperviseInvest::BottomButtonLefts(1000, 90), (std::vector<int>{152, 303, 455, 607, 758}));
    // A window narrower than a button puts them at negative positions.
    EXPECT_EQ(TSuperviseInvest::TopButtonLefts(50, 90).front(), -3);
    auto w = Open();
    w->resize(1000, 600);
    w->show();
    QCoreApplication::processEvents();
    // After the window is shown and laid out, the real buttons sit where the formula says for the
    // window's actual width.
    EXPECT_EQ(w->Add_ShenGou->x(), TSuperviseInvest::TopButtonLefts(w->width(), w->Add_ShenGou->width())[1]);
    EXPECT_EQ(w->DO_GZJJ->x(), TSuperviseInvest::BottomButtonLefts(w->width(), w->DO_GZJJ->width())[4]);
}

TEST_F(MainWindow, ExportAsksThenWritesOneLinePerRow) {
    auto w = Open();
    // With No, nothing is written and the question is the only message.
    messages_.answer = false;
    w->DataExport->click();
    EXPECT_TRUE(excel_.sheets.isEmpty());
    ASSERT_EQ(messages_.entries.size(), 1);
    EXPECT_EQ(messages_.entries[0].text, "您确定要将基金帐户持仓明细数据导出至EXCEL表中？");

    messages_.answer = true;
    w->DataExport->click();
    ASSERT_EQ(excel_.sheets.size(), 1);
    const TExcelSheet& sheet = excel_.sheets[0];
    // A title line and a header line, then one line for each model row, so five lines with three
    // rows.
    ASSERT_EQ(sheet.Lines.size(), 2 + w->Model->rowCount());
    EXPECT_EQ(sheet.Lines[0], "Tirrowan基金帐户持仓明细数据Excel表\t");
    EXPECT_TRUE(sheet.Lines[1].startsWith("基金名称\t基金代码\t雷达\t"));
    // From the header on, every line has 16 tabs, so the summary line lines up with the fund
    // lines.
    for (int i = 1; i < sheet.Lines.size(); ++i) EXPECT_EQ(sheet.Lines[i].count('\t'), 16) << i;
    EXPECT_TRUE(sheet.Lines.last().startsWith("所有基金汇总\t-\t-\t-\t1000.91\t"));
    EXPECT_EQ(sheet.ColumnWidths.size(), 14);
    EXPECT_EQ(sheet.CentreFirstRow, 2);
    // With three model rows, the centred span runs from 2 to 4.
    EXPECT_EQ(sheet.CentreLastRow, w->Model->rowCount() + 1);

    // A failed export shows the output error.
    excel_.result = false;
    w->DataExport->click();
    EXPECT_EQ(messages_.entries.last().caption, "输出错误");
}

TEST_F(MainWindow, AcceptedPurchaseIsStoredAndShown) {
    auto w = Open();
    int shown = 0;
    // Stands in for the modal run of the dialog and counts how many times it is shown.
    w->ExecDialog = [&](QDialog& d) {
        ++shown;
        return BuyFund5(d, "10000");
    };
    w->Add_ShenGou->click();
    EXPECT_EQ(shown, 1);
    AccountHeader h;
    TArrAllRecord trades;
    ASSERT_TRUE(LoadTrades(prefix_, h, trades));
    ASSERT_EQ(trades.size(), 4u);
    const TAllRecord& t = trades.back();
    EXPECT_EQ(t.Code, "000005");
    EXPECT_EQ(t.TradeType, ttPurchaseFront);
    EXPECT_EQ(t.DeductMode, 1);
    EXPECT_EQ(t.FeeMode, 0);
    EXPECT_EQ(t.TradeDate, 20070330);
    // Matches 10000 / 1.015 = 9852.216…, rounded to two places, at the 1.5 fee rate below.
    EXPECT_EQ(t.Shares, 9852.22);
    EXPECT_EQ(t.FeeRate, 1.5);
    EXPECT_EQ(t.DividendMode, 1);
    EXPECT_EQ(t.Mark, 1);
    // The fourth record; the fixture's three purchases carry the sequence numbers before it.
    EXPECT_EQ(t.Seq, 3);
    EXPECT_GE(RowOf(*w, "000005"), 0);

    // A cancelled subscription writes nothing.
    w->ExecDialog = [&](QDialog& d) { return dynamic_cast<TBuyTradeDialog&>(d).Accepted ? 1 : 0; };
    w->Add_RenGou->click();
    ASSERT_TRUE(LoadTrades(prefix_, h, trades));
    EXPECT_EQ(trades.size(), 4u);
}

// A purchase dated before a split, with no dividend table saved: the window says which record the
// purchase touches, that there is no table and that the record stays as it is until one is there,
// before anything is written; No writes nothing, Yes adds the purchase and keeps the split.
TEST_F(MainWindow, AnAddedTradeSaysWhichRecordsItTouches) {
    AccountHeader h;
    // The split on 2007-06-01 comes after the purchase that BuyFund5 dates 2007-03-30, so adding
    // that purchase touches the split.
    TArrAllRecord trades{Buy("000005", "基金五", 1000), MakeTrade(ttSplit, "000005", "基金五", 20070601, 1.0, 1100)};
    ASSERT_TRUE(SaveTrades(prefix_, h, trades));
    const std::vector<uint8_t> before = FileContent(TradeFileName(prefix_));
    auto w = Open();
    w->ExecDialog = [&](QDialog& d) { return BuyFund5(d, "1000"); };
    // The same window answers No and then Yes; the message list is cleared before each pass, so
    // each pass shows exactly one question.
    for (bool yes : {false, true}) {
        messages_.entries.clear();
        messages_.answer = yes;
        w->Add_ShenGou->click();
        ASSERT_EQ(messages_.entries.size(), 1) << yes;
        const QString text = messages_.entries[0].text;
        EXPECT_TRUE(messages_.entries[0].isQuestion);
        EXPECT_TRUE(text.contains("2007年06月01日")) << text.toStdString();
        EXPECT_TRUE(text.contains("拆分 1100.00")) << text.toStdString();
        EXPECT_TRUE(text.contains("拆分 1100.00：尚未取得分红表")) << text.toStdString();
        EXPECT_FALSE(text.contains("分红表中没有这一事件")) << text.toStdString();
        ASSERT_TRUE(LoadTrades(prefix_, h, trades));
        // After No the trade file is byte for byte as it was.
        if (!yes) EXPECT_EQ(FileContent(TradeFileName(prefix_)), before);
    }
    ASSERT_EQ(trades.size(), 3u);
    // The new purchase is stored after the split, not sorted by date, and the split keeps its 1100
    // shares.
    EXPECT_EQ(trades[1].TradeType, ttSplit);
    EXPECT_EQ(trades[1].Shares, 1100);
    EXPECT_EQ(trades[2].TradeDate, 20070330);
}

TEST_F(MainWindow, DamagedTradeFileShowsTheErrorAndChangesNothing) {
    // Seven bytes that cannot be read as a trade file.
    const std::vector<uint8_t> junk{9, 0, 0, 0, 1, 2, 3};
    ASSERT_TRUE(WriteFileAtomic(TradeFileName(prefix_), junk));
    auto w = Open();
    ASSERT_FALSE(messages_.entries.isEmpty());
    EXPECT_EQ(messages_.entries.last().icon, MessageService::Icon::Error);
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadWholeFile(TradeFileName(prefix_), after));
    // Opening the damaged file shows an error and leaves the file exactly as it was.
    EXPECT_EQ(after, junk);
}

TEST_F(MainWindow, DividendSearchWithoutFindingsSaysSo) {
    auto w = Open();
    w->Add_HongLi->click();
    EXPECT_EQ(MessageTexts(), QStringList{"系统尚未检测到有新的分红或拆分记录需要添加。"});
    // The button is enabled again after the search, so it can be used once more.
    EXPECT_TRUE(w->Add_HongLi->isEnabled());
}

}  // namespace

namespace {

TEST_F(MainWindow, StatusColumnsFromTheStatusFile) {
    // 000001 paused both ways (5), 000003 purchase closed and redemption open (7).
    std::vector<TFundSsgk_Fund> funds{{"000001", 21, 5, 0}, {"000003", 21, 7, 0}};
    ASSERT_TRUE(WriteFileAtomic(FundSsgkFileName(), WriteFundSsgkRecords(funds)));
    auto w = Open();
    const int a = RowOf(*w, "000001");
    const int c = RowOf(*w, "000003");
    EXPECT_EQ(w->Model->CellText(a, 12), "暂停");
    EXPECT_EQ(w->Model->CellText(a, 13), "暂停");
    EXPECT_EQ(w->Model->CellText(c, 12), "封闭");
    EXPECT_EQ(w->Model->CellText(c, 13), "开放");
    auto fg = [&](int row, int col) { return w->Model->data(w->Model->index(row, col), Qt::ForegroundRole); };
    EXPECT_EQ(fg(a, 13).value<QBrush>().color(), QColor(255, 0, 0));
    // An open redemption gets no colour of its own, while a paused one is red.
    EXPECT_FALSE(fg(c, 13).isValid());
    // Links are blue and underlined where the cell is not empty.
    EXPECT_EQ(fg(a, 0).value<QBrush>().color(), QColor(0, 0, 255));
    EXPECT_TRUE(w->Model->data(w->Model->index(a, 2), Qt::FontRole).value<QFont>().underline());
    // The summary row's first cell is empty, so it gets no link colour.
    EXPECT_FALSE(fg(w->Model->rowCount() - 1, 0).isValid());
}

TEST_F(MainWindow, NewAccountIsConvertedWhenOpened) {
    // An account created and never opened has only its empty .inn, which converts to nothing.
    std::filesystem::remove(TradeFileName(prefix_));
    ASSERT_TRUE(CreateInnFile(prefix_));
    auto w = Open();
    // After conversion the .inn is gone, and an empty account writes no trade file.
    EXPECT_FALSE(FileExists(InnFileName(prefix_)));
    EXPECT_FALSE(FileExists(TradeFileName(prefix_)));
    EXPECT_TRUE(w->Trades.empty());
    EXPECT_EQ(w->Model->rowCount(), 1);   // the summary row alone
    // With no holdings the day-yield cell is empty, while the total profit shows 0.00.
    EXPECT_EQ(w->Model->CellText(0, THoldingsModel::colDayYield), "");
    EXPECT_EQ(w->Model->CellText(0, THoldingsModel::colTotalProfit), "0.00");
}

TEST_F(MainWindow, EveryFigureWholeAndTheClickedRowKeepsItsColours) {
    auto w = Open();
    w->resize(1000, 600);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ExpectFiguresWhole(w.get());
    const QString shots = qEnvironmentVariable("TIRROWAN_SCREENSHOT_DIR");
    // Screenshots are saved only when the variable names a folder.
    if (!shots.isEmpty()) w->grab().save(shots + "/quendal_holdings.png");

    const int r = RowOf(*w, "000001");
    w->TLInfo->setCurrentIndex(w->Model->index(r, THoldingsModel::colShares));
    // The row is made current and then clicked, so the style's own selection colour and the
    // model's highlight are both in play.
    w->TLInfoClick(w->Model->index(r, THoldingsModel::colShares));
    QCoreApplication::processEvents();
    // The selected row is painted in the model's yellow, its text in the model's colours.
    const QImage shot = w->TLInfo->viewport()->grab().toImage();
    const QRect cell = w->TLInfo->visualRect(w->Model->index(r, THoldingsModel::colShares));
    // Two pixels inside the cell at its vertical centre: the model's yellow has to win over the
    // style's selection colour.
    EXPECT_EQ(QColor(shot.pixel(cell.left() + 2, cell.center().y())), QColor(255, 255, 0));

    if (!shots.isEmpty()) w->grab().save(shots + "/quendal_holdings_selected.png");
    // Fills the window with extreme values and checks that every figure still shows in full.
    ShowExtremeFigures(w.get());
    ExpectFiguresWhole(w.get());
    if (!shots.isEmpty()) w->grab().save(shots + "/quendal_holdings_extreme.png");
}

TEST_F(MainWindow, FiguresUnderACommaDecimalLocale) {
    TCommaLocale comma;
    // Skips rather than fails when the comma-decimal locale cannot be activated on this machine.
    if (!comma.Active()) GTEST_SKIP() << comma.Why();
    auto w = Open();
    const int r = RowOf(*w, "000001");
    // Under the comma locale the figures keep the period as the decimal point.
    EXPECT_EQ(w->Model->CellText(r, 5), "1000.00");
    EXPECT_EQ(w->Model->CellText(w->Model->rowCount() - 1, 5), "1000.91");
}

}  // namespace
