// The large-table model: cells read through the owner's functions, raw role beside the text,
// resets of any size, all under the model tester.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "market/uMarketTableModel.h"

namespace {

TEST(MarketTableModel, CellsRawValuesAndResets) {
    TMarketTableModel m({{"a", {}, Qt::AlignCenter}, {"b", {}, Qt::AlignRight | Qt::AlignVCenter}});
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<double> values;
    m.SetSource([&](int r, int c) { return c == 0 ? QString::number(r + 1) : QString::number(values[size_t(r)], 'f', 2); },
                [&](int r, int c) { return c == 0 ? QVariant(r + 1) : QVariant(values[size_t(r)]); });
    EXPECT_EQ(m.rowCount(), 0);
    values = {1.5, -2.25, 0};
    m.Reset(int(values.size()));
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.index(1, 1).data().toString(), "-2.25");
    EXPECT_DOUBLE_EQ(m.index(1, 1).data(TMarketTableModel::RawRole).toDouble(), -2.25);
    EXPECT_EQ(m.index(2, 0).data(TMarketTableModel::RawRole).toInt(), 3);
    EXPECT_EQ(Qt::Alignment(m.index(0, 1).data(Qt::TextAlignmentRole).toInt()), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), "b");
    EXPECT_FALSE(m.headerData(5, Qt::Horizontal).isValid());
    EXPECT_EQ(m.rowCount(m.index(0, 0)), 0);   // flat: no child rows
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
    // Out-of-range requests give nothing, never a call into the source.
    EXPECT_TRUE(m.Text(3, 0).isEmpty());
    EXPECT_TRUE(m.Text(0, 2).isEmpty());
    values.assign(10000, 1.0);
    m.Reset(10000);
    EXPECT_EQ(m.rowCount(), 10000);
    values.clear();
    m.Reset(0);
    m.Reset(-5);
    EXPECT_EQ(m.rowCount(), 0);
}

// A display text is made once per reset and kept: painting, the column fit and the page's rules ask
// for it again and again. A reset (new rows, new values) or a new source makes every text again.
TEST(MarketTableModel, TextsAreMadeOncePerResetAndMadeAgainAfterOne) {
    TMarketTableModel m({{"a", {}, Qt::AlignCenter}, {"b", {}, Qt::AlignRight | Qt::AlignVCenter}});
    std::vector<double> values(600);
    for (size_t i = 0; i < values.size(); ++i) values[i] = double(i) / 4;
    int made = 0;
    const auto text = [&](int r, int c) {
        ++made;
        return c == 0 ? QString::number(r + 1) : QString::number(values[size_t(r)], 'f', 2);
    };
    m.SetSource(text, [](int, int) { return QVariant(); });
    m.Reset(int(values.size()));
    // Rows in several blocks, read twice each, in both columns.
    const int rows[] = {0, 1, 255, 256, 511, 599};
    for (int pass = 0; pass < 2; ++pass)
        for (int r : rows)
            for (int c = 0; c < 2; ++c) EXPECT_EQ(m.index(r, c).data().toString(), c == 0 ? QString::number(r + 1) : QString::number(values[size_t(r)], 'f', 2));
    EXPECT_EQ(made, int(std::size(rows)) * 2);
    EXPECT_EQ(m.Text(256, 1), "64.00");
    EXPECT_EQ(made, int(std::size(rows)) * 2);
    // New values behind a reset are shown, never the kept texts.
    values.assign(300, -1.5);
    m.Reset(300);
    EXPECT_EQ(m.index(256, 1).data().toString(), "-1.50");
    EXPECT_TRUE(m.Text(300, 1).isEmpty());
    m.SetSource([](int, int) { return QStringLiteral("x"); }, [](int, int) { return QVariant(); });
    EXPECT_EQ(m.index(256, 1).data().toString(), "x");
}

}  // namespace

#include <QFontMetrics>

#include "market/uMarketCellDelegate.h"

TEST(MarketCell, AFigureTheColumnWasFittedToIsShownWhole) {
    // The column fit gives a cell the whole-pixel advance of its widest figure; the painter must
    // then show that figure whole even where its fractional width is a little larger.
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics fm(font);
    for (const QString& text : {QStringLiteral("-999.99%"), QStringLiteral("99,999,999.99"), QStringLiteral("中证五百指数增强基金"),
                               QStringLiteral("12.3456"), QStringLiteral("9999")}) {
        const int fitted = fm.horizontalAdvance(text);
        EXPECT_EQ(ShownCellText(fm, text, fitted), text) << text.toStdString();
        EXPECT_EQ(ShownCellText(fm, text, fitted + 5), text) << text.toStdString();
        const QString cut = ShownCellText(fm, text, fitted - 2);
        EXPECT_NE(cut, text) << text.toStdString();
        EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    }
}
