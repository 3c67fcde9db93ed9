// The returns ranking and ratings tables: marker values, stars and levels, column roles, the
// header text, clipboard lines and the spreadsheet's columns.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include "MarketFixture.h"
#include "market/uFrameFundSSJJCP.h"
#include "market/uFrameFundSSJJPJ.h"
#include "kit/uPageColors.h"

namespace {

using RankingTest = MarketTest;

// Returns builds three funds that differ only where the cells below check them: b copies a, then
// changes its code, name, net value and week figures; c copies b, then changes only its code and
// net value.
TFundSSJJCPData Returns() {
    TFundSSJJCPData d;
    d.Lead = 1;
    d.NetDate = 20070615;
    d.UpdateTime = "2007-06-15 20:30:00";
    TFundSSJJCP_Fund a;
    a.Code = "000001";
    a.Name = "华夏成长";
    a.UnitValue = 1.2345f;
    for (int p = 0; p < cpPeriodCount; ++p) {
        a.Place[p] = p + 1;
        a.Rate[p] = 12.5f;
    }
    // Only the week place is the no-value marker and the week rate stays 12.5, yet both week cells
    // of row 0 read "-", so the marker on the place alone blanks the pair.
    a.Place[cpWeek] = SSJJCPNoValue;
    // The month rate is zero while the month place stays 2; row 0 shows "2" and "0.00%", not "-".
    a.Rate[cpMonth] = 0;
    TFundSSJJCP_Fund b = a;
    b.Code = "000002";
    b.Name = "嘉实精选";
    // A net value of -10000 reads "-" in row 1, while c's 0 reads "0.0000", so only the negative
    // value is the blank.
    b.UnitValue = -10000.0f;
    b.Place[cpWeek] = 3;
    b.Rate[cpWeek] = -4.25f;
    TFundSSJJCP_Fund c = b;
    c.Code = "000003";
    c.UnitValue = 0;
    d.Funds = {a, b, c};
    return d;
}

TEST_F(RankingTest, ReturnsTexts) {
    TFundSSJJCPFrame f;
    Watch(f);
    // Only 000002 has a status entry: row 1 reads "封闭型" and "封闭" in columns 18 to 20, and row 0
    // reads "股票型" and "开放". Watching 000002 is what makes row 1 yellow.
    Fill(f, Returns(), 1000, Statuses({{"000002", 10, 9, 0}}), Watched({"000002"}));
    ASSERT_EQ(f.RowCount(), 3);
    EXPECT_EQ(f.pnlTop->text(), QStringLiteral("最新净值日期是：2007年06月15日；数据最后更新时间为：2007-06-15 20:30:00"));
    struct Case { int row, col; const char* text; } cases[] = {
        {0, 0, "搜索"}, {0, 1, "000001"}, {0, 2, "华夏成长"}, {0, 3, "1.2345"},
        {0, 4, "-"}, {0, 5, "-"},                 // no week value: both cells
        {0, 6, "2"}, {0, 7, "0.00%"},             // growth 0 with a valid place is a number
        {0, 8, "3"}, {0, 9, "12.50%"},
        {1, 3, "-"}, {1, 4, "3"}, {1, 5, "-4.25%"},
        {2, 3, "0.0000"},                          // a net value of 0 is a number here
        {0, 18, "股票型"}, {0, 19, "开放"}, {1, 18, "封闭型"}, {1, 19, "封闭"}, {1, 20, "封闭"},
    };
    for (const Case& c : cases) EXPECT_EQ(f.CellText(c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;
    // Links on 0..2, status red, no rise or fall colours, the watched row yellow.
    EXPECT_TRUE(f.Delegate->LookOf(f.Model->index(0, 0), false).Underline);
    EXPECT_FALSE(f.Delegate->LookOf(f.Model->index(0, 3), false).Underline);
    EXPECT_EQ(f.Delegate->LookOf(f.Model->index(1, 19), false).Foreground, WinColor(PageColor::Red));
    // Row 1's week rate is -4.25, yet the text stays black.
    EXPECT_EQ(f.Delegate->LookOf(f.Model->index(1, 5), false).Foreground, QColor(Qt::black));
    EXPECT_EQ(f.Delegate->LookOf(f.Model->index(1, 7), false).Background, WinColor(PageColor::Yellow));
    EXPECT_NE(f.Delegate->LookOf(f.Model->index(0, 7), false).Background, WinColor(PageColor::Yellow));
    // Clicks: search, code, name.
    for (int c : {0, 1, 2}) {
        // One click on each of columns 0, 1 and 2 of row 1; each click records one action, in
        // column order.
        f.TLInfo->setCurrentIndex(f.Model->index(1, c));
        f.TLInfoClick();
    }
    ASSERT_EQ(Actions.size(), 3u);
    EXPECT_EQ(Actions[0].Kind, "web");
    EXPECT_EQ(Actions[1].Kind, "sales");
    EXPECT_EQ(Actions[2].Kind, "netvalue");
    EXPECT_EQ(Actions[2].Code, "000002");

    // Any yes/no question the export asks is answered yes.
    Messages.answer = true;
    f.DataExportToBoardClick();
    const QStringList lines = ClipboardLines(QGuiApplication::clipboard()->text());
    // One title line, one header line and one line per fund.
    ASSERT_EQ(lines.size(), 5);
    const QStringList first = lines[0].split('\t');
    EXPECT_EQ(first[0], QStringLiteral("Tirrowan基金测评数据表"));
    // Each period name stands over the ranking-place column of its period (E, G, I, ...).
    const char* periods[] = {"最近一周", "最近一月", "最近一季度", "最近半年", "最近一年", "今年以来", "设立以来"};
    // The place and rate of a period take two columns, so period p heads column 4 + 2p: week is E
    // (4), month is G (6).
    for (int p = 0; p < 7; ++p) EXPECT_EQ(first[4 + 2 * p], QString::fromUtf8(periods[p])) << p;
    // Twenty-one columns, each followed by a tab, including the last.
    EXPECT_EQ(lines[1].count('\t'), 21);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("搜索\t基金代码\t基金简称\t基金净值\t排名\t增长率\t")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("基金类型\t购买状态\t赎回状态\t")));
    for (int i = 2; i < 5; ++i) EXPECT_EQ(lines[i].count('\t'), 21);
    f.DataExportToExcelClick();
    ASSERT_EQ(Excel.Sheets.size(), 1u);
    const TExcelSheet& s = Excel.Sheets[0];
    EXPECT_TRUE(s.Lines[0].startsWith(QStringLiteral("Tirrowan基金测评数据Excel表\t")));
    EXPECT_EQ(s.ColumnWidths.size(), 21);
    EXPECT_EQ(s.ColumnWidths[4], 6);
    EXPECT_EQ(s.ColumnWidths[5], 8);
    EXPECT_EQ(s.ColumnWidths[18], 12);
    // Counting sheet rows from 1 with the title as row 1, row 4 is the second fund, 000002, the
    // watched one.
    EXPECT_EQ(s.FilledRows, QList<int>{4});
    // Columns 0 to 20 are filled and centred, matching the 21 widths.
    EXPECT_EQ(s.FilledLastColumn, 20);
    EXPECT_EQ(s.CentreLastColumn, 20);
}

TEST_F(RankingTest, RatingsTexts) {
    TFundSSJJPJFrame f;
    Watch(f);
    TFundSSJJPJData d;
    d.Lead = 1;
    d.StarDate = 20070531;
    d.LipperDate = 20070430;
    TFundSSJJPJ_Fund a;
    a.Code = "000001";
    a.Name = "华夏成长";
    a.Star = 4;
    for (int s = 0; s < pjSpanCount; ++s)
        for (int g = 0; g < pjGradeCount; ++g) a.Grade[s][g] = (s + g) % 6;
    TFundSSJJPJ_Fund b = a;
    b.Code = "000002";
    b.Star = 0;
    d.Funds = {a, b};
    Fill(f, d, 2000, {}, Watched({"000001"}));
    EXPECT_EQ(f.pnlTop->text(), QStringLiteral("当前晨星的评级月份是：2007年05月31日；理柏的评级月份是：2007年04月30日"));
    // This table puts the code in column 0 and the search link in column 2, the reverse of the
    // returns table.
    EXPECT_EQ(f.CellText(0, 0), "000001");
    EXPECT_EQ(f.CellText(0, 2), QStringLiteral("搜索"));
    EXPECT_EQ(f.CellText(0, 3), QStringLiteral("★★★★"));
    EXPECT_EQ(f.CellText(1, 3), QStringLiteral("-"));
    EXPECT_EQ(f.CellText(0, 4), QStringLiteral("-"));   // level 0: not rated
    EXPECT_EQ(f.CellText(0, 5), QStringLiteral("1"));
    EXPECT_EQ(f.CellText(0, 19), QStringLiteral("-"));  // three years, expense: (3 + 3) % 6
    EXPECT_EQ(f.CellText(0, 20), QStringLiteral("股票型"));
    // StarText repeats "★" for 1 to 5 and gives "-" for 0; other counts, such as 7 or -1, come out
    // as the plain number.
    const struct { int32_t stars; const char* text; } stars[] = {{0, "-"}, {1, "★"}, {5, "★★★★★"}, {7, "7"}, {-1, "-1"}};
    for (const auto& s : stars) EXPECT_EQ(StarText(s.stars), QString::fromUtf8(s.text)) << s.stars;
    for (int c : {0, 1, 2}) {
        f.TLInfo->setCurrentIndex(f.Model->index(0, c));
        f.TLInfoClick();
    }
    ASSERT_EQ(Actions.size(), 3u);
    // The actions follow the column layout here: code, name, then search.
    EXPECT_EQ(Actions[0].Kind, "sales");
    EXPECT_EQ(Actions[1].Kind, "netvalue");
    EXPECT_EQ(Actions[2].Kind, "web");
    QString name;
    // CategoryName writes the caption for a category number into name; the number is taken as
    // given, not decoded.
    f.CategoryName(1000, name);
    EXPECT_EQ(name, QStringLiteral("按照最近一周的增长率排名"));
    f.CategoryName(10000, name);
    EXPECT_EQ(name, QStringLiteral("按理柏(一年)费    用排名"));

    Messages.answer = true;
    f.DataExportToBoardClick();
    const QStringList lines = ClipboardLines(QGuiApplication::clipboard()->text());
    // One title line, one header line and two fund lines.
    ASSERT_EQ(lines.size(), 4);
    const QStringList first = lines[0].split('\t');
    EXPECT_EQ(first[0], QStringLiteral("Tirrowan基金评级数据Excel表"));
    // Each group title over the first level column of its group: D, H, L, P.
    for (int g = 0; g < 4; ++g) EXPECT_TRUE(first[3 + 4 * g].contains(QStringLiteral("理柏("))) << g;
    for (int i = 1; i < 4; ++i) EXPECT_EQ(lines[i].count('\t'), 22) << i;
    // The clipboard lines leave out the search column: the fund line runs code, name, stars, then
    // the levels.
    EXPECT_FALSE(lines[2].contains(QStringLiteral("搜索")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("000001\t华夏成长\t★★★★\t-\t1\t")));
    f.DataExportToExcelClick();
    ASSERT_EQ(Excel.Sheets.size(), 1u);
    // The sheet holds the same lines as the clipboard; row 3 is 000001, the watched fund.
    EXPECT_EQ(Excel.Sheets[0].Lines, lines);
    EXPECT_EQ(Excel.Sheets[0].ColumnWidths.size(), 22);
    EXPECT_EQ(Excel.Sheets[0].FilledRows, QList<int>{3});
    EXPECT_EQ(Excel.Sheets[0].FilledLastColumn, 21);

    TFundSSJJPJFrame empty;
    // A fill with default data leaves PanelFault empty and shows the no-data panel.
    Fill(empty, TFundSSJJPJData{}, 2000);
    EXPECT_EQ(PanelFault(empty, 115), "");
    EXPECT_FALSE(empty.pnlNoData->isHidden());
}

}  // namespace
