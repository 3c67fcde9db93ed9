// The large-table kit: a record model under QAbstractItemModelTester, the cell look of the shared
// delegate, and the click-only signal of the view.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QTest>

#include "uListCellDelegate.h"
#include "uRecordTableModel.h"
#include "uRecordTreeView.h"

namespace {

// Rows are plain doubles; column 0 the row number, column 1 the value, column 2 a link text.
class TNumberModel : public TRecordTableModel {
public:
    // Each column gives its header text, band and alignment; columns 1 and 2 share the band
    // "Band", and column 0 has none.
    TNumberModel()
        : TRecordTableModel({{"No", {}, Qt::AlignHCenter}, {"Value", "Band", Qt::AlignRight}, {"Link", "Band", Qt::AlignHCenter}}) {}
    std::vector<double> Values;
    std::vector<bool> Marks;
    // Rebuild wraps the swap so attached views see one reset. Marks is resized to the new row
    // count and cleared, because RowMarked indexes it by row.
    void Set(std::vector<double> V) {
        Rebuild([&] {
            Values = std::move(V);
            Marks.assign(Values.size(), false);
        });
    }

protected:
    int RecordCount() const override { return int(Values.size()); }
    // Row numbers start at 1, values have two decimals (1.5 gives "1.50"), and only even rows get
    // the link text "go".
    QString CellText(int Row, int Column) const override {
        if (Column == 0) return QString::number(Row + 1);
        if (Column == 1) return QString::asprintf("%.2f", Values[size_t(Row)]);
        return Row % 2 ? QString() : QStringLiteral("go");
    }
    QVariant CellRaw(int Row, int Column) const override {
        // Column 1 hands over the double itself, so raw-value rules see 0.0 rather than the text
        // "0.00".
        return Column == 1 ? QVariant(Values[size_t(Row)]) : QVariant(CellText(Row, Column));
    }
    bool RowMarked(int Row) const override { return Marks[size_t(Row)]; }
};

}  // namespace

TEST(RecordTableModel, PassesTheModelTesterThroughResetsAndServesRolesAndBands) {
    TNumberModel m;
    // Fatal mode aborts on any broken model invariant during the resets below, including the one
    // to an empty table.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.Set({1.5, -2.0, 0.0});
    m.Set({});
    m.Set({3, 4, 5, 6});
    // Sent after the last reset so the tester also checks the change signal against four rows.
    m.CellsChanged();
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.columnCount(), 3);
    // A valid parent has no children: the table is flat.
    EXPECT_EQ(m.rowCount(m.index(0, 0)), 0);
    EXPECT_FALSE(m.index(4, 0).isValid());
    EXPECT_FALSE(m.index(0, 3).isValid());
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), "4.00");
    EXPECT_EQ(m.data(m.index(1, 1), TRecordTableModel::RawRole).toDouble(), 4.0);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, TRecordTableModel::BandRole).toString(), "Band");
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, TRecordTableModel::BandRole).toString(), "");
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), "Link");
    EXPECT_TRUE(m.data(m.index(0, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
}

TEST(ListCellDelegate, LookOfEachRuleFromTheModelRoles) {
    TNumberModel m;
    m.Set({1.5, -2.0, 0.0, 7.0});
    // Set only after Set, which clears every mark.
    m.Marks[3] = true;
    TListCellRules rules;
    rules.DashZeroColumns = {1};
    rules.RiseFallColumns = {1};
    rules.LinkColumns = {2};
    rules.Stripes = true;
    rules.ShowSelection = true;
    struct Case {
        int Row, Col;
        bool Selected;
        QString Text;
        QColor Fg, Bg;
        bool Underline;
    };
    // Yellow is both the marked-row and the selected-row background.
    const QColor white = Qt::white, stripe = rules.StripeColor, yellow(255, 255, 0);
    const std::vector<Case> cases = {
        {0, 1, false, "1.50", QColor(255, 0, 0), white, false},     // rise red
        {1, 1, false, "-2.00", QColor(0, 128, 0), stripe, false},   // fall green, odd row striped
        {2, 1, false, "-", Qt::black, white, false},                 // exactly zero
        {3, 1, false, "7.00", QColor(255, 0, 0), yellow, false},    // marked row
        {0, 2, false, "go", QColor(0, 0, 255), white, true},        // link
        {1, 2, false, "", Qt::black, stripe, false},                // empty link cell is no link
        {2, 0, true, "3", Qt::black, yellow, false},                // selected row
    };
    for (const auto& c : cases) {
        // The trace label is row*10+column, e.g. 21 for row 2, column 1.
        SCOPED_TRACE(c.Row * 10 + c.Col);
        const TListCellLook look = ListCellLook(rules, m.index(c.Row, c.Col), c.Selected);
        EXPECT_EQ(look.Text, c.Text);
        EXPECT_EQ(look.Foreground, c.Fg);
        EXPECT_EQ(look.Background, c.Bg);
        EXPECT_EQ(look.Underline, c.Underline);
    }
    rules.ShowSelection = false;
    // Without ShowSelection, selected row 2 keeps the even-row white.
    EXPECT_EQ(ListCellLook(rules, m.index(2, 0), true).Background, white);
    // The zero rule reads the raw value, not the text: "0.00" in a column without the rule stays.
    rules.DashZeroColumns.clear();
    EXPECT_EQ(ListCellLook(rules, m.index(2, 1), false).Text, "0.00");
}

TEST(RecordTreeView, OnlyAMouseClickActsAndTheGridStaysFlat) {
    TNumberModel m;
    m.Set({1, 2, 3});
    TRecordTreeView view;
    view.setModel(&m);
    view.setItemDelegate(new TListCellDelegate(&view));
    view.resize(300, 200);
    view.show();
    // Waiting for exposure gives real header and row geometry for the checks and the click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_TRUE(view.uniformRowHeights());
    EXPECT_FALSE(view.rootIsDecorated());
    // The header's band row sits above the names, so it is at least about two text lines tall.
    EXPECT_GT(view.header()->sizeHint().height(), view.fontMetrics().height() * 2 - 1);   // band row
    std::vector<std::pair<int, int>> clicks;
    QObject::connect(&view, &TRecordTreeView::CellClicked, [&](int r, int c) { clicks.emplace_back(r, c); });
    view.setCurrentIndex(m.index(0, 0));
    // A key press moves the current row but must not emit CellClicked.
    QTest::keyClick(view.viewport(), Qt::Key_Down);
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_TRUE(clicks.empty());
    const QRect cell = view.visualRect(m.index(2, 1));
    // A click in the middle of row 2, column 1 yields exactly one signal with (2, 1).
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(2, 1));
}
