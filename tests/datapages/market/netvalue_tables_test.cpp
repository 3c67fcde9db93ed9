// The latest net-value table and the closed-end and money-market tables: texts, colours, no-data
// rule and heights, category list, clicks, double-click, code search, clipboard and spreadsheet.
#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest/QTest>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "base/TMemoryStream.h"
#include "container/uF10RecordIO.h"
#include "MarketFixture.h"
#include "WaitUntil.h"
#include "records/uAttention.h"
#include "records/uFundSsgk.h"
#include "kit/uBandedHeader.h"
#include "market/uFrameFundFBSSJJJZ.h"
#include "market/uFrameFundHBSSJJJZ.h"
#include "market/uFrameFundSSJJJZ.h"
#include "kit/uPageColors.h"
#include "base/PayloadLimits.h"
#include "uLocalFileMessages.h"

namespace {

TFundSSJJJZData SampleTable() {
    TFundSSJJJZData d;
    d.Lead = 1;
    d.Category = 1000;
    d.TodayDate = 20070615;
    d.PrevDate = 20070614;
    d.UpdateTime = "2007-06-15 20:30:00";
    d.Funds = {NetFund("000001", "华夏成长", 1.2345f, 0.0123f, 1.01f),     // rise
               NetFund("000002", "嘉实精选", 2.5f, -0.0456f, -1.79f),      // fall
               NetFund("000003", "南方稳健", 0, 0, 0),                     // no values today
               NetFund("161005", "富国天惠", 1234.5f, 0.5f, 0.04f)};
    d.Count = uint16_t(d.Funds.size());
    return d;
}

// Count funds with the codes 000100, 000101, ... and net values 1.00, 1.01, ...
TFundSSJJJZData ManyFunds(int Count) {
    TFundSSJJJZData d = SampleTable();
    d.Funds.clear();
    for (int i = 0; i < Count; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%06d", 100 + i);
        d.Funds.push_back(NetFund(code, "示例基金", 1.0f + 0.01f * float(i), 0.01f, 1.0f));
    }
    d.Count = uint16_t(d.Funds.size());
    return d;
}

TCellLook Look(TMarketFrame& F, int Row, int Column) {
    return F.Delegate->LookOf(F.Model->index(Row, Column), false);
}

using NetValueTest = MarketTest;

TEST_F(NetValueTest, RowsTextsAndRawValues) {
    TFundSSJJJZFrame f;
    Watch(f);
    Fill(f, SampleTable(), 1000, Statuses({{"000002", 27, 6, 0}, {"000003", 60, 0, 0}, {"000002", 24, 6, 0}}));
    ASSERT_EQ(f.RowCount(), 4);
    struct Case { int row; QStringList cells; } cases[] = {
        {0, {"1", "搜索", "000001", "华夏成长", "1.2345", "2.2345", "1.2222", "2.2222", "0.0123", "1.01%", "股票型", "开放", "开放"}},
        // The last matching status entry counts: 24 with status 6.
        {1, {"2", "搜索", "000002", "嘉实精选", "2.5000", "3.5000", "2.5456", "3.5456", "-0.0456", "-1.79%", "普通债券型", "暂停", "封闭"}},
        // Zero values show "-"; status 0 leaves both status cells empty.
        {2, {"3", "搜索", "000003", "南方稳健", "-", "1.0000", "-", "1.0000", "-", "-", "货币型", "", ""}},
        {3, {"4", "搜索", "161005", "富国天惠", "1,234.5000", "1,235.5000", "1,234.0000", "1,235.0000", "0.5000", "0.04%", "股票型", "开放", "开放"}},
    };
    for (const Case& c : cases)
        for (int col = 0; col < c.cells.size(); ++col) EXPECT_EQ(f.CellText(c.row, col), c.cells[col]) << c.row << "," << col;
    EXPECT_NEAR(f.Model->index(1, 8).data(TMarketTableModel::RawRole).toDouble(), -0.0456, 1e-6);
    EXPECT_EQ(f.Model->index(2, 0).data(TMarketTableModel::RawRole).toInt(), 3);
    EXPECT_EQ(f.pnlTop->text(), QStringLiteral("数据最后更新时间为：2007-06-15 20:30:00"));
    EXPECT_EQ(f.TLInfo->Bands()->Bands()[4].Caption, QStringLiteral("2007年06月15日"));
    EXPECT_EQ(f.TLInfo->Bands()->Bands()[5].Caption, QStringLiteral("2007年06月14日"));
    EXPECT_TRUE(f.pnlNoData->isHidden());
}

// A market of thousands of funds: every row finds its own fund's status (the last entry of a code
// counting), a fund without one shows the defaults, and only watched funds are marked, whatever
// the codes' lengths (codes of more than seven bytes and the empty code included).
TEST_F(NetValueTest, EveryRowOfAMarketOfThousandsFindsItsOwnStatusAndMark) {
    TFundSSJJJZData table = ManyFunds(6000);
    for (const char* code : {"1234567", "12345678", "A123456789", ""}) table.Funds.push_back(NetFund(code, "示例基金", 1.0f, 0.01f, 1.0f));
    table.Count = uint16_t(table.Funds.size());
    const int32_t types[] = {10, 21, 22, 23, 24, 25, 26, 27, 28, 29, 60};
    std::vector<TFundSsgk_Fund> statuses;
    std::vector<std::string> watched;
    // Statuses of two funds in three, listed from the last fund to the first; every seventh fund
    // listed again later with other values, which count.
    for (int i = int(table.Funds.size()) - 1; i >= 0; --i) {
        const std::string& code = table.Funds[size_t(i)].Code;
        if (i % 3 != 0) statuses.push_back({code, types[i % 11], 1 + i % 9, 0});
        if (i % 11 == 0) watched.push_back(code);
    }
    for (int i = 0; i < int(table.Funds.size()); i += 7)
        statuses.push_back({table.Funds[size_t(i)].Code, types[(i + 5) % 11], 1 + (i + 4) % 9, 0});
    const TFundSsgkData ssgk = Statuses(statuses);
    TFundSSJJJZFrame f;
    Fill(f, table, 1000, ssgk, Watched(watched));
    ASSERT_EQ(f.RowCount(), int(table.Funds.size()));
    int faults = 0;
    for (int row = 0; row < f.RowCount() && faults < 5; ++row) {
        const std::string& code = table.Funds[size_t(row)].Code;
        int32_t type = 0, status = 0;
        FundSsgkCodes(ssgk, code, type, status);   // the last entry of the code, or the defaults
        const bool marked = std::find(watched.begin(), watched.end(), code) != watched.end();
        const QString want = QString::fromStdString(FundTypeText(type) + "|" + PurchaseStatusText(status) + "|" +
                                                    RedeemStatusText(status)) + (marked ? "|watched" : "");
        const QString got = f.CellText(row, 10) + "|" + f.CellText(row, 11) + "|" + f.CellText(row, 12) + (f.RowWatched(row) ? "|watched" : "");
        if (got != want) {
            ++faults;
            ADD_FAILURE() << "row " << row << " (code \"" << code << "\"): " << got.toStdString() << ", expected " << want.toStdString();
        }
    }
}

// The rows are those of the record the frame took at its last fill: the item reading a new file
// on a worker, and then clearing its record for another category, leaves every cell as it was
// (the record taken is neither changed nor freed under the frame) until the frame fills again.
TEST_F(NetValueTest, RowsStayThoseOfTheRecordTakenWhileTheItemReadsANewFileOnAWorker) {
    TFundSSJJJZFrame f;
    Fill(f, ManyFunds(300), 1000);
    ASSERT_EQ(f.RowCount(), 300);
    const auto cells = [&f] {
        QStringList texts;
        for (int row = 0; row < f.RowCount(); ++row)
            for (int col : {2, 3, 4, 9}) texts << f.CellText(row, col);
        return texts;
    };
    const QStringList before = cells();

    TFundSSJJJZData next = ManyFunds(40);
    for (TFundSSJJJZ_Fund& fund : next.Funds) {
        fund.Name = "新的基金";
        fund.UnitValue += 7;
    }
    std::vector<uint8_t> file;
    WriteF10Header(file, 1, 8, SSJJJZGroup, SSJJJZKind);
    TByteWriter w(file);
    f10rec::WriteFields(w, next);
    std::thread worker([&] {
        TMemoryStream stream(file);
        f.Item()->ParseData(stream);
        f.Item()->Clear();
    });
    worker.join();
    EXPECT_EQ(f.RowCount(), 300);
    EXPECT_EQ(cells(), before);

    // The next fill takes what the item holds now: nothing, after the clear.
    f.FillData();
    EXPECT_EQ(f.RowCount(), 0);
}

TEST_F(NetValueTest, CellColours) {
    TFundSSJJJZFrame f;
    Fill(f, SampleTable(), 1000, Statuses({{"000002", 24, 6, 0}}), Watched({"161005"}));
    const QColor red = WinColor(PageColor::Red), green = WinColor(PageColor::Green), blue = WinColor(PageColor::Link);
    const QColor yellow = WinColor(PageColor::Yellow);
    EXPECT_EQ(Look(f, 0, 8).Foreground, red);
    EXPECT_EQ(Look(f, 0, 9).Foreground, red);
    EXPECT_EQ(Look(f, 1, 8).Foreground, green);
    EXPECT_EQ(Look(f, 1, 9).Foreground, green);
    // A growth value of 0 shows "-" and gives no rise or fall colour.
    EXPECT_EQ(Look(f, 2, 8).Foreground, QColor(Qt::black));
    EXPECT_EQ(Look(f, 2, 9).Foreground, QColor(Qt::black));
    EXPECT_EQ(Look(f, 0, 4).Foreground, QColor(Qt::black));
    for (int c : {1, 2, 3}) {
        EXPECT_EQ(Look(f, 0, c).Foreground, blue) << c;
        EXPECT_TRUE(Look(f, 0, c).Underline) << c;
    }
    EXPECT_FALSE(Look(f, 0, 0).Underline);
    EXPECT_EQ(Look(f, 1, 11).Foreground, red);   // 暂停
    EXPECT_EQ(Look(f, 1, 12).Foreground, red);   // 封闭
    EXPECT_EQ(Look(f, 0, 11).Foreground, QColor(Qt::black));
    // The watched fund's row is yellow in every cell; the others keep their stripes.
    for (int c = 0; c < 13; ++c) EXPECT_EQ(Look(f, 3, c).Background, yellow) << c;
    EXPECT_EQ(Look(f, 0, 5).Background, WinColor(PageColor::EvenRow));
    EXPECT_EQ(Look(f, 1, 5).Background, WinColor(PageColor::OddRow));
    EXPECT_EQ(f.Delegate->LookOf(f.Model->index(1, 5), true).Background, WinColor(PageColor::Selected));
}

TEST_F(NetValueTest, NoDataRuleAndHeights) {
    struct Case { const char* what; uint32_t lead; int32_t period; bool funds; bool noData; int height; } cases[] = {
        {"data", 1, 1000, true, false, -1},
        {"lead 0", 0, 1000, true, true, -1},
        {"period 0", 1, 0, true, true, -1},
        {"no funds", 1, 1000, false, true, 103},
    };
    QWidget host;
    host.resize(900, 700);
    for (const Case& c : cases) {
        TFundSSJJJZFrame f(&host);
        f.show();
        TFundSSJJJZData d = SampleTable();
        d.Lead = c.lead;
        if (!c.funds) d.Funds.clear();
        Fill(f, d, c.period);
        EXPECT_EQ(!f.pnlNoData->isHidden(), c.noData) << c.what;
        // A panel without rows holds its header and hint line whole (at least the designed 103
        // pixels); the notice, with rows or without, lies over no part of the hint line.
        EXPECT_EQ(PanelFault(f, c.height), "") << c.what;
        if (c.noData) {
            EXPECT_EQ(f.pnlNoData->x(), (f.pnlInfo->width() - f.pnlNoData->width()) / 2) << c.what;
        }
        // Rows are drawn even when the panel says there is no data.
        EXPECT_EQ(f.RowCount(), c.funds ? 4 : 0) << c.what;
    }
}

TEST_F(NetValueTest, CategoryListFillsAndRequestsTheFirst) {
    TFundSSJJJZFrame f;
    {
        std::lock_guard<std::recursive_mutex> lock(f.Item()->Lock());
        f.Item()->DateList.Dates = {3000, 1000, 9999, 7000};
    }
    f.FillDateList();
    ASSERT_EQ(f.ComboDateList->count(), 4);
    EXPECT_EQ(f.ComboDateList->itemText(0), QStringLiteral("按前日累计净值排序"));
    EXPECT_EQ(f.ComboDateList->itemText(1), QStringLiteral("按基金的增长率排序"));
    // An unknown value keeps the previous item's name.
    EXPECT_EQ(f.ComboDateList->itemText(2), QStringLiteral("按基金的增长率排序"));
    EXPECT_EQ(f.ComboDateList->itemText(3), QStringLiteral("按基金代码大小排序"));
    EXPECT_EQ(f.Category, 3000);
    EXPECT_EQ(f.Item()->Period, 3000);
    f.ComboDateList->setCurrentIndex(3);
    EXPECT_EQ(f.Item()->Period, 7000);
    // A second list (the downloaded one after the saved one) requests its first category again.
    f.FillDateList();
    EXPECT_EQ(f.Item()->Period, 3000);
    // An empty list leaves the placeholder, which requests nothing.
    {
        std::lock_guard<std::recursive_mutex> lock(f.Item()->Lock());
        f.Item()->DateList.Dates.clear();
    }
    f.Category = 0;
    f.FillDateList();
    ASSERT_EQ(f.ComboDateList->count(), 1);
    EXPECT_EQ(f.ComboDateList->itemText(0), QStringLiteral("排序类别为空"));
    EXPECT_EQ(f.ComboDateList->itemData(0).toInt(), 0);
    EXPECT_EQ(f.Category, 0);
    QCoreApplication::sendPostedEvents();
}

TEST_F(NetValueTest, CellsActOnlyAfterAMouseClick) {
    QWidget host;
    host.resize(900, 700);
    TFundSSJJJZFrame f(&host);
    Watch(f);
    host.show();
    Fill(f, SampleTable(), 1000);
    QApplication::processEvents();
    auto click = [&](int Row, int Column) {
        const QRect r = f.TLInfo->visualRect(f.Model->index(Row, Column));
        QTest::mouseClick(f.TLInfo->viewport(), Qt::LeftButton, {}, r.center());
    };
    click(0, 1);
    click(1, 2);
    click(1, 2);   // the focused row's code again opens the dialog again
    click(3, 3);
    click(0, 0);   // row number and value columns do nothing
    click(0, 5);
    ASSERT_EQ(Actions.size(), 4u);
    EXPECT_EQ(Actions[0].Kind, "web");
    EXPECT_EQ(Actions[0].Name, "华夏成长");
    EXPECT_EQ(Actions[1].Kind, "sales");
    EXPECT_EQ(Actions[1].Code, "000002");
    EXPECT_EQ(Actions[1].Name, "嘉实精选");
    EXPECT_EQ(Actions[2].Kind, "sales");
    EXPECT_EQ(Actions[3].Kind, "netvalue");
    EXPECT_EQ(Actions[3].Code, "161005");
    // Keyboard moves open nothing, but the focused row gets the yellow mark.
    f.TLInfo->setFocus();
    f.TLInfo->setCurrentIndex(f.Model->index(0, 2));
    QTest::keyClick(f.TLInfo, Qt::Key_Down);
    EXPECT_EQ(Actions.size(), 4u);
    EXPECT_EQ(f.FocusedRow(), 1);
    EXPECT_TRUE(f.NodeChanged);
    EXPECT_EQ(Look(f, 1, 5).Background, WinColor(PageColor::Yellow));
    EXPECT_NE(Look(f, 2, 5).Background, WinColor(PageColor::Yellow));
}

// A fresh copy of the shown category (the download after the saved file, or a refresh) rebuilds
// the rows; the user's focused cell, its yellow mark and the scroll position stay.
TEST_F(NetValueTest, AFreshCopyOfTheCategoryKeepsTheUsersPlace) {
    QWidget host;
    host.resize(900, 400);
    TFundSSJJJZFrame f(&host);
    Watch(f);
    host.show();
    TFundSSJJJZData d = ManyFunds(80);
    Fill(f, d, 1000);
    QApplication::processEvents();
    QScrollBar* bar = f.TLInfo->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 30);
    const QModelIndex cell = f.TLInfo->indexAt(QPoint(10, f.TLInfo->viewport()->height() / 2)).siblingAtColumn(5);
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(f.TLInfo->viewport(), Qt::LeftButton, {}, f.TLInfo->visualRect(cell).center());
    ASSERT_EQ(f.FocusedRow(), cell.row());
    ASSERT_TRUE(f.NodeChanged);
    // The user scrolls on, the focused row out of sight (not to the end: the test frame, having no
    // window around it, grows a little with every fill).
    bar->setValue(bar->maximum() - 20);
    QApplication::processEvents();
    const int scrolled = bar->value();
    ASSERT_FALSE(f.TLInfo->viewport()->rect().intersects(f.TLInfo->visualRect(cell)));

    d.Funds[size_t(cell.row())].UnitValue += 0.5f;   // the fresh copy's figures differ
    Fill(f, d, 1000);
    QApplication::processEvents();
    EXPECT_EQ(f.FocusedRow(), cell.row());
    EXPECT_EQ(f.FocusedColumn(), 5);
    EXPECT_TRUE(f.NodeChanged);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(Look(f, cell.row(), 5).Background, WinColor(PageColor::Yellow));
    EXPECT_TRUE(Actions.empty());   // putting the focus back acts on nothing

    // A shorter copy without that row leaves no focused row behind.
    ASSERT_GT(cell.row(), 0);
    d.Funds.resize(size_t(cell.row()));
    d.Count = uint16_t(cell.row());
    Fill(f, d, 1000);
    EXPECT_EQ(f.FocusedRow(), -1);
    EXPECT_TRUE(Actions.empty());
}

TEST_F(NetValueTest, ClosedEndNameSearchesTheWebAndPremiumRate) {
    TFundFBSSJJJZFrame f;
    Watch(f);
    TFundFBSSJJJZData d;
    d.Lead = 1;
    TFundFBSSJJJZ_Fund a;
    static_cast<TFundSSJJJZ_Fund&>(a) = NetFund("500001", "基金金泰", 1.1f, 0.01f, 0.9f);
    a.PremiumRate = -12.5f;
    TFundFBSSJJJZ_Fund b = a;
    b.Code = "500002";
    b.PremiumRate = 0;
    d.Funds = {a, b};
    Fill(f, d, 8000);
    EXPECT_EQ(f.CellText(0, 10), QStringLiteral("-12.50%"));
    EXPECT_EQ(f.CellText(1, 10), QStringLiteral("-"));
    EXPECT_EQ(f.Delegate->LookOf(f.Model->index(0, 10), false).Foreground, QColor(Qt::black));
    f.TLInfo->setCurrentIndex(f.Model->index(0, 3));
    f.TLInfoClick();
    f.TLInfo->setCurrentIndex(f.Model->index(0, 2));
    f.TLInfoClick();
    ASSERT_EQ(Actions.size(), 2u);
    EXPECT_EQ(Actions[0].Kind, "web");
    EXPECT_EQ(Actions[1].Kind, "sales");
    QString name;
    f.CategoryName(8000, name);
    EXPECT_EQ(name, QStringLiteral("按基金溢价大小排序"));
}

TEST_F(NetValueTest, MoneyMarketKeepsItsBandsAndFourDecimals) {
    TFundHBSSJJJZFrame f;
    Watch(f);
    TFundHBSSJJJZData d;
    d.Lead = 1;
    d.TodayDate = 20070615;
    d.Funds = {{"003003", "示例货币A", 0, 2.1534f, 0.6012f, 2.2f}};
    Fill(f, d, 1000);
    EXPECT_EQ(f.CellText(0, 4), QStringLiteral("-"));
    EXPECT_EQ(f.CellText(0, 5), QStringLiteral("2.1534"));
    EXPECT_EQ(f.CellText(0, 7), QStringLiteral("2.2000"));
    EXPECT_EQ(f.TLInfo->Bands()->Bands()[4].Caption, QStringLiteral("当日"));
    EXPECT_EQ(f.TLInfo->Bands()->Bands()[5].Caption, QStringLiteral("前一日"));
    EXPECT_EQ(f.edtSeek, nullptr);
    Messages.answer = true;
    f.DataExportToBoardClick();
    const QStringList lines = ClipboardLines(QGuiApplication::clipboard()->text());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Tirrowan货币基金收益数据表\t\t\t\t       当    日  \t\t      前  一  日\t"));
    for (const QString& l : lines) EXPECT_EQ(l.count(QLatin1Char('\t')), l == lines[0] ? 7 : 8);
    f.DataExportToExcelClick();
    ASSERT_EQ(Excel.Sheets.size(), 1u);
    EXPECT_TRUE(Excel.Sheets[0].Lines[0].endsWith(QStringLiteral("      前  一  日  \t")));
    EXPECT_EQ(Excel.Sheets[0].ColumnWidths, (QList<double>{4, 4, 10, 16, 16, 16, 16, 16}));
}

TEST_F(NetValueTest, ClipboardAndSpreadsheet) {
    TFundSSJJJZFrame f;
    Fill(f, SampleTable(), 1000, {}, Watched({"000002", "161005"}));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    Messages.answer = false;
    f.DataExportToBoardClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    ASSERT_EQ(Messages.entries.size(), 1);
    EXPECT_EQ(Messages.entries[0].text, QStringLiteral("您确定要将基金净值排名数据复制到剪贴板中？"));
    Messages.answer = true;
    f.DataExportToBoardClick();
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\t\r\n")));
    const QStringList lines = ClipboardLines(text);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("Tirrowan基金净值数据表\t\t\t\t       当日净值  \t\t      前一日净值\t"));
    EXPECT_EQ(lines[0].split('\t')[4], QStringLiteral("       当日净值  "));   // column E
    EXPECT_EQ(lines[0].split('\t')[6], QStringLiteral("      前一日净值"));    // column G
    EXPECT_EQ(lines[1], QStringLiteral("序号\t搜索\t基金代码\t基金简称\t基金单位净值\t基金累计净值\t基金单位净值\t基金累计净值\t增长值\t增长率\t基金类型\t购买状态\t赎回状态\t"));
    EXPECT_EQ(lines[4], QStringLiteral("3\t搜索\t000003\t南方稳健\t-\t1.0000\t-\t1.0000\t-\t-\t股票型\t开放\t开放\t"));
    EXPECT_EQ(Messages.entries.back().text, QStringLiteral("实时净值排名数据已经复制到剪贴板中，你现在可以粘贴至其它地方！"));
    EXPECT_EQ(Messages.entries.back().icon, MessageService::Icon::Information);

    f.DataExportToExcelClick();
    ASSERT_EQ(Excel.Sheets.size(), 1u);
    const TExcelSheet& s = Excel.Sheets[0];
    EXPECT_EQ(s.Lines[0], QStringLiteral("Tirrowan基金净值数据Excel表\t\t\t\t       当日净值  \t\t      前一日净值\t"));
    EXPECT_EQ(s.Lines.mid(1), lines.mid(1));
    EXPECT_EQ(s.ColumnWidths, (QList<double>{4, 4, 10, 16, 12, 12, 12, 12, 8, 8, 12, 8, 8}));
    EXPECT_EQ(s.CentreFirstRow, 2);
    EXPECT_EQ(s.CentreLastRow, 6);
    EXPECT_EQ(s.FilledRows, (QList<int>{4, 6}));
    EXPECT_EQ(s.FilledLastColumn, 12);

    // An empty table: exactly the two header lines, row 2 centred only.
    TFundSSJJJZFrame empty;
    Fill(empty, TFundSSJJJZData{}, 0);
    empty.DataExportToBoardClick();
    EXPECT_EQ(ClipboardLines(QGuiApplication::clipboard()->text()).size(), 2);
    empty.DataExportToExcelClick();
    EXPECT_EQ(Excel.Sheets.back().Lines.size(), 2);
    EXPECT_EQ(Excel.Sheets.back().CentreLastRow, 2);
    // A failing export shows the output error.
    Excel.Result = false;
    empty.DataExportToExcelClick();
    EXPECT_EQ(Messages.entries.back().caption, QStringLiteral("输出错误"));
}

TEST_F(NetValueTest, DoubleClickAddsToTheWatchedFunds) {
    TFundSSJJJZFrame f;
    Fill(f, SampleTable(), 1000);
    f.TLInfo->setCurrentIndex(f.Model->index(1, 5));
    Messages.answer = false;
    f.TLInfoDblClick();
    ASSERT_EQ(Messages.entries.size(), 1);
    EXPECT_EQ(Messages.entries[0].text, QStringLiteral("您确定要将嘉实精选(000002)加入<我所关注基金>列表中？"));
    EXPECT_FALSE(FileExists(AttentionFileName()));
    Messages.answer = true;
    f.TLInfoDblClick();
    TAttentionFile file;
    ASSERT_TRUE(LoadAttentionFile(AttentionFileName(), file));
    ASSERT_EQ(file.Records.size(), 1u);
    EXPECT_EQ(file.Records[0].Code(), "000002");
    EXPECT_EQ(file.Records[0].Name(), "嘉实精选");
    const auto before = ReadBytes(AttentionFileName());
    f.TLInfoDblClick();   // already watched: the message, the file unchanged
    EXPECT_EQ(Messages.entries.back().text, QString::fromUtf8(AttentionExistsMessage));
    EXPECT_EQ(ReadBytes(AttentionFileName()), before);
}

// A damaged watched-funds file does not stop the latest net-value table: its rows show, none
// coloured, and the page says once which file is damaged, however often the table fills.
TEST_F(NetValueTest, ADamagedWatchedFileLeavesTheRowsAndIsSaidOnce) {
    const std::vector<uint8_t> damaged = {0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0xDA, 1, 2, 3};
    ASSERT_TRUE(WriteFileAtomic(AttentionFileName(), damaged));
    TFundSSJJJZFrame f;
    f.Item()->SetPeriod(1000);   // the chosen category loads the watched list
    for (int fill = 0; fill < 3; ++fill) Fill(f, SampleTable(), 1000);
    EXPECT_EQ(f.RowCount(), 4);
    EXPECT_FALSE(f.RowWatched(0));
    ASSERT_EQ(Messages.entries.size(), 1);
    EXPECT_EQ(Messages.entries[0].text, LocalFileErrorText(AttentionFileName(), EF10DataError("")));
    EXPECT_EQ(ReadBytes(AttentionFileName()), damaged);
}

TEST_F(NetValueTest, CodeSearchFocusesTheFund) {
    TFundSSJJJZFrame f;
    Fill(f, SampleTable(), 1000);
    f.TLInfo->setCurrentIndex(f.Model->index(0, 5));
    f.SeekCode = "161005";
    f.GetFundClick();
    EXPECT_EQ(f.FocusedRow(), 3);
    EXPECT_EQ(f.FocusedColumn(), 5);
    EXPECT_TRUE(Actions.empty());
    f.SeekCode = "999999";   // not in the table: the focus stays
    f.GetFundClick();
    EXPECT_EQ(f.FocusedRow(), 3);
    f.edtSeek->setText("161005");
    f.pnlRzCodeMouseDown();
    EXPECT_TRUE(f.edtSeek->text().isEmpty());
    EXPECT_TRUE(f.SeekCode.empty());
    EXPECT_TRUE(f.SeekName.empty());
}

// The row 快速查找 found stays in view when the window then becomes smaller: the table's view
// shrinks below the row (it was scrolled to the view's bottom edge) and scrolls it back.
TEST_F(NetValueTest, TheFoundRowStaysInViewWhenTheTableShrinks) {
    QWidget host;
    host.resize(900, 500);
    TFundSSJJJZFrame f(&host);
    Watch(f);
    host.show();
    Fill(f, ManyFunds(80), 1000);
    QApplication::processEvents();
    f.SeekCode = "000160";
    f.GetFundClick();
    ASSERT_EQ(f.FocusedRow(), 60);
    QApplication::processEvents();
    const auto rowInView = [&] {
        const QRect r = f.TLInfo->visualRect(f.Model->index(60, 1));
        return r.top() >= 0 && r.bottom() < f.TLInfo->viewport()->height();
    };
    ASSERT_TRUE(WaitUntil("the found row in view", rowInView));
    const int tall = f.TLInfo->viewport()->height();
    f.TLInfo->setFixedHeight(f.TLInfo->height() - 120);
    EXPECT_TRUE(WaitUntil("the found row in view of the shrunk table",
                          [&] { return f.TLInfo->viewport()->height() < tall && rowInView(); }));
}

}  // namespace
