// The column fit of a market table measures only the texts its frame names from the raw values
// (the longest row number, every code and name, a text per status, the least and the most of each
// kind of figure); every column comes out as wide as reading and measuring every row makes it.
#include <QHeaderView>

#include <cmath>
#include <map>
#include <utility>

#include "MarketFixture.h"
#include "market/uFrameFundSSJJCP.h"
#include "market/uFrameFundSSJJJZ.h"
#include "market/uFrameFundSSJJPJ.h"
#include "uColumnFit.h"

namespace {

using MarketFitTest = MarketTest;

// The widths of every column as the frame's texts fit them, and as reading every row fits them.
void ExpectFitAsEveryRow(TMarketFrame& Frame, const char* What) {
    FitColumnsToFigures(Frame.TLInfo);
    QList<int> named;
    for (int c = 0; c < Frame.Model->columnCount(); ++c) named << Frame.TLInfo->columnWidth(c);
    Frame.Model->SetFitTexts({});
    FitColumnsToFigures(Frame.TLInfo);
    for (int c = 0; c < Frame.Model->columnCount(); ++c)
        EXPECT_EQ(named[c], Frame.TLInfo->columnWidth(c)) << What << " column " << c;
}

// Magnitudes that widen a column one digit at a time, rounding up into one more digit, thousands
// separators, signs, zeros of both signs.
float ValueOf(int Row) {
    static const float kValues[] = {1.2345f, -0.5f, 0.0f, -0.0f, 9.99996f, 12.5f, -99.99f, 999.99996f, 1234.5f,
                                    -12345.678f, 0.00004f, -0.00004f, 3.0f};
    const float v = kValues[size_t(Row) % std::size(kValues)];
    return Row > 1000 ? v * 1000 : v;   // rows past the fitted ones widen nothing
}

std::string NameOf(int Row) {
    static const char* kNames[] = {"华夏成长", "嘉实优势债券A", "易方达上证50ETF联接", "南方", "(LOF)博时精选", "AVAVAVAV基金"};
    return kNames[size_t(Row) % std::size(kNames)];
}

TEST_F(MarketFitTest, ColumnsFitAsReadingEveryRow) {
    const int rows = 1200;
    TFundSsgkData statuses;
    for (int i = 0; i < rows; i += 7) statuses.Funds.push_back({std::to_string(100000 + i), 21 + i % 9, 1 + i % 9, 0});
    statuses.Count = int32_t(statuses.Funds.size());
    {
        TFundSSJJJZFrame f;
        Watch(f);
        TFundSSJJJZData d;
        d.Lead = 1;
        for (int i = 0; i < rows; ++i)
            d.Funds.push_back(NetFund(std::to_string(100000 + i), NameOf(i), ValueOf(i), ValueOf(i + 3), ValueOf(i + 5)));
        Fill(f, d, 1000, statuses);
        ExpectFitAsEveryRow(f, "net values");
    }
    {
        TFundSSJJCPFrame f;
        Watch(f);
        TFundSSJJCPData d;
        d.Lead = 1;
        for (int i = 0; i < rows; ++i) {
            TFundSSJJCP_Fund x;
            x.Code = std::to_string(100000 + i);
            x.Name = NameOf(i + 1);
            x.UnitValue = i % 11 == 0 ? -10000.0f : ValueOf(i);
            for (int p = 0; p < cpPeriodCount; ++p) {
                // Missing values hide both a large place and a wide rate.
                x.Place[p] = (i + p) % 5 == 0 ? SSJJCPNoValue : (i * 37 + p) % (i % 3 == 0 ? 10000 : 90);
                x.Rate[p] = (i + p) % 5 == 0 ? -12345.0f : ValueOf(i + p);
            }
            d.Funds.push_back(x);
        }
        Fill(f, d, 1000, statuses);
        ExpectFitAsEveryRow(f, "returns");
    }
    {
        TFundSSJJPJFrame f;
        Watch(f);
        TFundSSJJPJData d;
        d.Lead = 1;
        for (int i = 0; i < rows; ++i) {
            TFundSSJJPJ_Fund x;
            x.Code = std::to_string(100000 + i);
            x.Name = NameOf(i + 2);
            x.Star = i % 8;   // stars 1 to 5, "-" and plain numbers
            for (int s = 0; s < pjSpanCount; ++s)
                for (int g = 0; g < pjGradeCount; ++g) x.Grade[s][g] = (i + s * 3 + g) % (i % 2 ? 6 : 300);
            d.Funds.push_back(x);
        }
        Fill(f, d, 1000, statuses);
        ExpectFitAsEveryRow(f, "ratings");
    }
}

// A table refilled with rows whose names widen a column paints each visible cell once, at the
// width the fit gives its column: not first at the widths the columns had and then again.
TEST_F(MarketFitTest, RefilledRowsArePaintedOnceAtTheirFittedWidths) {
    QWidget host;
    host.resize(900, 400);
    TFundSSJJJZFrame f(&host);
    Watch(f);
    host.show();
    const auto settle = [] {
        // Posted events and zero-time timers, pass after pass: no waiting on the clock.
        for (int pass = 0; pass < 20; ++pass) QCoreApplication::processEvents();
    };
    settle();
    std::map<std::pair<int, int>, std::vector<int>> painted;   // widths each cell was painted at
    const TMarketDrawCell look = f.Delegate->OnCustomDrawCell;
    f.Delegate->OnCustomDrawCell = [&](int Row, int Column, bool Selected, TCellLook& Look) {
        painted[{Row, Column}].push_back(f.TLInfo->columnWidth(Column));
        look(Row, Column, Selected, Look);
    };
    const int nameWidth = f.TLInfo->columnWidth(3);
    TFundSSJJJZData d;
    d.Lead = 1;
    for (int i = 0; i < 60; ++i)
        d.Funds.push_back(NetFund(std::to_string(100000 + i), "易方达上证50ETF联接基金" + std::to_string(i), 1.5f, 0.01f, 0.5f));
    Fill(f, d, 1000);
    settle();
    ASSERT_GT(f.TLInfo->columnWidth(3), nameWidth);   // the names widened their column
    ASSERT_FALSE(painted.empty());
    ASSERT_TRUE(painted.count({0, 3}));
    for (const auto& [cell, widths] : painted) {
        EXPECT_EQ(widths.size(), 1u) << "row " << cell.first << " column " << cell.second;
        EXPECT_EQ(widths.front(), f.TLInfo->columnWidth(cell.second)) << "row " << cell.first << " column " << cell.second;
    }
}

}  // namespace
