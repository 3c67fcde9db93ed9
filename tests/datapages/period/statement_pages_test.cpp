// The sponsors page and the three statement pages, filled from saved files laid out by hand:
// the period combo, period switching, the no-data rule, the amount unit and the cell rules.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

#include "PeriodFixture.h"
#include "kit/uF10Grid.h"
#include "period/uStatementFrame.h"
#include "period/uFrameFundFQR.h"
#include "items/uFundPeriodDataItems.h"
#include "WaitUntil.h"

namespace {

// The box of the pixels where two pictures of one size differ (empty when alike).
QRect Differing(const QImage& A, const QImage& B) {
    QRect box;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// Where the unit button, at the size its layout gives it, draws its menu arrow over its caption:
// the arrow is what the menu adds to the picture, the caption what the text adds. Empty when
// both are drawn and apart.
QString ArrowOverCaption(QToolButton* Button) {
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    const QImage withMenu = Button->grab().toImage();
    QMenu* menu = Button->menu();
    const QString caption = Button->text();
    Button->setMenu(nullptr);
    const QImage plain = Button->grab().toImage();
    Button->setText(QString());
    const QImage bare = Button->grab().toImage();
    Button->setText(caption);
    Button->setMenu(menu);
    const QRect arrow = Differing(withMenu, plain), text = Differing(plain, bare);
    if (arrow.isEmpty() || text.isEmpty()) return caption + QStringLiteral(": no arrow or no caption drawn");
    if (arrow.intersects(text))
        return caption + QStringLiteral(": the arrow (x %1..%2) over the caption (x %3..%4)")
                             .arg(arrow.left()).arg(arrow.right()).arg(text.left()).arg(text.right());
    return QString();
}

struct TSponsor {
    const char* Name;
    const char* Rep;
    double Units;
    float Share;
    const char* Intro;
};

std::vector<uint8_t> FQRFile(uint32_t Lead, uint32_t Date, const std::vector<TSponsor>& Sponsors) {
    ByteBuilder b;
    b.header(1, 7, 19, 26).at(11);
    b.u32(Lead).u32(Date).u16(uint16_t(Sponsors.size()));
    for (const TSponsor& s : Sponsors)
        b.text(100, G(s.Name)).text(20, G(s.Rep)).f64(s.Units).f32(s.Share).f64(0).u32(0).block(G(s.Intro));
    return b.take();
}

// A statement record: the leading field, the date and doubles at the given body offsets.
std::vector<uint8_t> StatementFile(uint8_t Group, uint8_t Kind, size_t Size, uint32_t Lead, uint32_t Date,
                                   const std::vector<std::pair<size_t, double>>& Values) {
    ByteBuilder b;
    b.header(1, 7, Group, Kind).at(11);
    b.u32(Lead).u32(Date);
    b.at(11 + Size - 1).u8(0);
    for (const auto& [off, v] : Values) b.at(11 + off).f64(v);
    return b.take();
}

void Choose(QComboBox* Combo, int Index) {
    Combo->setCurrentIndex(Index);
    emit Combo->activated(Index);
}

void ChooseUnit(QToolButton* Button, const char* Name) {
    Button->menu()->findChild<QAction*>(QString::fromLatin1(Name))->trigger();
}

TEST_F(PeriodPageTest, SponsorsPageFillsTableTotalAndProfile) {
    SaveFundFile(Folder.Root, "FQR", "500001_DateList.F10", DateListFile(19, {20071231, 20070630}));
    SaveFundFile(Folder.Root, "FQR", "500001_20071231.F10",
                 FQRFile(1, 20071231, {{"甲公司", "张三", 1500.25, 12.5f, "甲公司成立于1998年。"}, {"乙公司", "李四", 500, 0, ""}}));
    SaveFundFile(Folder.Root, "FQR", "500001_20070630.F10", FQRFile(1, 20070630, {}));
    auto* f = new TFundFQRFrame;
    Show(f, [&] { return f->TLInfo->topLevelItemCount() == 2; });
    ASSERT_EQ(f->ComboDateList->count(), 2);
    EXPECT_EQ(f->ComboDateList->itemText(0), "2007年12月31日");
    EXPECT_EQ(f->ComboDateList->itemData(1).toInt(), 20070630);
    EXPECT_EQ(f->Period, 20071231);
    const QStringList row0{"甲公司", "张三", "1,500.25", "12.50%", "点击查看"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(f->TLInfo->CellText(0, c), row0[c]) << c;
    EXPECT_EQ(f->TLInfo->CellText(1, 4), "-");
    EXPECT_EQ(f->TLInfo->ShownText(1, 3), "-");   // a share of 0 shows "-"
    EXPECT_EQ(f->TLTotal->CellText(0, 1), "2,000.25");
    EXPECT_EQ(f->TLTotal->CellText(0, 2), "12.50%");
    EXPECT_TRUE(f->pnlNoData->isHidden());
    EXPECT_GT(f->pnlInfo->height(), 72);

    // A click on the profile cell opens the panel with the text; one on "-" opens nothing.
    f->TLInfo->setCurrentItem(f->TLInfo->topLevelItem(0), 4);
    f->TLInfoClick();
    EXPECT_TRUE(f->pnlFloat->isVisible());
    EXPECT_EQ(f->MemoFloat->toPlainText(), "甲公司成立于1998年。");
    f->TLInfo->setCurrentItem(f->TLInfo->topLevelItem(1), 4);
    f->TLInfoClick();
    EXPECT_FALSE(f->pnlFloat->isVisible());
    f->ShowProfile(7);   // beyond the sponsors: an empty memo
    EXPECT_TRUE(f->MemoFloat->toPlainText().isEmpty());

    // The other period has no sponsors: a 72-pixel panel, empty totals and the no-data panel.
    Choose(f->ComboDateList, 1);
    ASSERT_TRUE(LoadsDone("the period without sponsors loaded"));
    EXPECT_EQ(f->Item()->FilePeriod, 20070630);
    EXPECT_EQ(f->TLInfo->topLevelItemCount(), 0);
    EXPECT_EQ(f->pnlInfo->height(), 72);
    EXPECT_TRUE(f->TLTotal->CellText(0, 1).isEmpty());
    EXPECT_FALSE(f->pnlNoData->isHidden());
}

TEST_F(PeriodPageTest, EmptyDateListShowsThePlaceholderAndRequestsNothing) {
    auto* f = new TFundZCFZFrame;
    Show(f, [&] { return f->ComboDateList->count() == 1; });
    EXPECT_EQ(f->ComboDateList->itemText(0), "报告期列表为空");
    EXPECT_EQ(f->ComboDateList->itemData(0).toInt(), 0);
    EXPECT_EQ(f->Period, 0);
    EXPECT_EQ(f->ItemPeriod(), 0);
    EXPECT_FALSE(f->pnlNoData->isHidden());
    EXPECT_EQ(f->pnlNoData->x(), (f->pnlInfo->width() - f->pnlNoData->width()) / 2);
    EXPECT_EQ(f->TLInfo->ShownText(1, 1), "-");
}

TEST_F(PeriodPageTest, BalanceSheetUnitsPeriodsAndHeadings) {
    SaveFundFile(Folder.Root, "ZCFZ", "500001_DateList.F10", DateListFile(13, {20071231, 20061231, 21001231}));
    SaveFundFile(Folder.Root, "ZCFZ", "500001_20071231.F10",
                 StatementFile(13, 20, 320, 1, 20071231, {{8, 1234567.891}, {168, 49.0}, {312, 1.05}, {304, 8e8}}));
    SaveFundFile(Folder.Root, "ZCFZ", "500001_20061231.F10", StatementFile(13, 20, 320, 1, 20061231, {{8, 2.5e8}}));
    auto* f = new TFundZCFZFrame;
    Show(f, [&] { return f->TLInfo->CellText(1, 1) == "123.46"; });
    EXPECT_EQ(f->ComboDateList->itemText(2), "-");   // a date past 20991231
    EXPECT_EQ(f->btnUnit->text(), "单位：万元");
    EXPECT_EQ(ArrowOverCaption(f->btnUnit).toStdString(), "");
    EXPECT_EQ(f->TLInfo->ShownText(21, 1), "-");     // 49 yuan at 10,000 yuan is 0.00
    EXPECT_EQ(f->TLInfo->ShownText(21, 3), "-");     // the unit net value is divided too
    EXPECT_EQ(f->TLInfo->CellText(20, 3), "80,000.00");
    EXPECT_TRUE(f->pnlNoData->isHidden());
    EXPECT_EQ(f->pnlInfo->height(), Window.ScrollBoxHeight() - f->pnlDate->height() - f->pnlTop3->height());

    struct TCase {
        const char* Item;
        const char* Caption;
        int32_t Unit;
        const char* Deposit;
    };
    for (const TCase& c : {TCase{"N1", "单位：元", 1, "1,234,567.89"}, TCase{"N3", "单位：百万元", 1000000, "1.23"},
                           TCase{"N4", "单位：亿元", 100000000, "0.01"}}) {
        ChooseUnit(f->btnUnit, c.Item);
        QCoreApplication::sendPostedEvents(f);
        EXPECT_EQ(f->btnUnit->text(), c.Caption);
        EXPECT_EQ(f->AmountUnit, c.Unit);
        EXPECT_EQ(f->TLInfo->CellText(1, 1), c.Deposit) << c.Item;
        EXPECT_EQ(ArrowOverCaption(f->btnUnit).toStdString(), "");
    }
    // Another period keeps the unit 亿元.
    Choose(f->ComboDateList, 1);
    ASSERT_TRUE(LoadsDone("the older period loaded"));
    EXPECT_EQ(f->TLInfo->CellText(1, 1), "2.50");
    EXPECT_EQ(f->btnUnit->text(), "单位：亿元");

    // Headings are bold, "  *基金资产净值" is not.
    auto* d = static_cast<TF10CellDelegate*>(f->TLInfo->itemDelegate());
    auto look = [&](int r, int c) { return d->LookOf(f->TLInfo->model()->index(r, c), false); };
    EXPECT_TRUE(look(20, 0).Bold);
    EXPECT_TRUE(look(20, 2).Bold);
    EXPECT_TRUE(look(0, 0).Bold);
    EXPECT_FALSE(look(21, 0).Bold);
    EXPECT_FALSE(look(1, 0).Bold);

    // A period whose file is missing shows every value as "-" and the no-data panel.
    Choose(f->ComboDateList, 2);
    ASSERT_TRUE(LoadsDone("the missing period loaded"));
    EXPECT_EQ(f->TLInfo->ShownText(1, 1), "-");
    EXPECT_FALSE(f->pnlNoData->isHidden());
}

TEST_F(PeriodPageTest, LeadingFieldZeroShowsNoDataEvenWithValues) {
    SaveFundFile(Folder.Root, "LRFP", "500001_DateList.F10", DateListFile(14, {20071231}));
    SaveFundFile(Folder.Root, "LRFP", "500001_20071231.F10",
                 StatementFile(14, 21, 728, 0, 20071231, {{8, 30000.0}, {16, 10000.0}, {8 + 16 * 44, 50000.0}}));
    auto* f = new TFundLRFPFrame;
    Show(f, [&] { return f->TLInfo->CellText(0, 1) == "3.00"; });
    EXPECT_EQ(f->TLInfo->CellText(0, 2), "1.00");
    EXPECT_EQ(f->TLInfo->CellText(44, 1), "5.00");
    EXPECT_EQ(f->TLInfo->topLevelItemCount(), 45);
    EXPECT_EQ(f->TLInfo->CellText(44, 0), " 期末基金未分配净收益");
    EXPECT_FALSE(f->pnlNoData->isHidden());
    // The focus mark: yellow once the row changed.
    auto* d = static_cast<TF10CellDelegate*>(f->TLInfo->itemDelegate());
    f->TLInfo->setCurrentItem(f->TLInfo->topLevelItem(3));
    EXPECT_TRUE(f->NodeChanged);
    EXPECT_EQ(d->LookOf(f->TLInfo->model()->index(3, 1), false).Background, QColor(255, 255, 0));
    EXPECT_TRUE(d->LookOf(f->TLInfo->model()->index(0, 0), false).Bold);
}

TEST_F(PeriodPageTest, IndicatorsShowRatiosAsStoredWithoutUnit) {
    SaveFundFile(Folder.Root, "CWZB", "500001_DateList.F10", DateListFile(18, {20071231}));
    SaveFundFile(Folder.Root, "CWZB", "500001_20071231.F10",
                 StatementFile(18, 25, 120, 1, 20071231, {{8, 12345.678}, {48, 3.5}, {64, 1e6}, {112, 0}}));
    auto* f = new TFundCWZBFrame;
    Show(f, [&] { return f->TLsyfx->CellText(0, 1) == "12,345.68"; });
    EXPECT_EQ(f->TLsyfx->CellText(2, 3), "3.50%");
    EXPECT_EQ(f->TLsyfx->ShownText(1, 1), "-");
    EXPECT_EQ(f->TLsyfx->CellText(3, 3), "");          // no value beside row 3
    EXPECT_EQ(f->TLsyfx->ShownText(3, 3), "");
    EXPECT_EQ(f->TLjzfx->CellText(0, 1), "1,000,000.00");
    EXPECT_EQ(f->TLzcjg->ShownText(0, 3), "-");         // a 0 ratio
    EXPECT_EQ(f->TLsyfx->CellText(2, 2), "可分配收益率");
    EXPECT_TRUE(f->pnlNoData->isHidden());
}

}  // namespace
