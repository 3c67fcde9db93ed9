// The market tables on the main road: the control center shows each table for its page and
// pseudo-code, the item downloads the category list and the first category's file from the
// sample data served on the loopback, and the table fills. The screenshot test writes a picture of
// each table when TIRROWAN_SCREENSHOT_DIR is set (run under xvfb-run with QT_QPA_PLATFORM=xcb).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest/QTest>

#include "Screenshot.h"
#include "base/AtomicFile.h"
#include "ItemViewFit.h"
#include "LoopbackServer.h"
#include "SampleWorldFixture.h"
#include "MarketFixture.h"
#include "UserWindow.h"
#include "DownloadsDone.h"
#include "WaitUntil.h"
#include "window/frmFund.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"
#include "market/uFrameFundFBSSJJJZ.h"
#include "market/uFrameFundHBSSJJJZ.h"
#include "market/uFrameFundMYFUND.h"
#include "market/uFrameFundSSJJCP.h"
#include "market/uFrameFundSSJJJZ.h"
#include "market/uFrameFundSSJJPJ.h"

namespace {

#ifdef SAMPLEDATA_PATH
struct TPageCase {
    uint8_t page;
    int32_t code;
    const char* frameName;
    int categories;
};
const TPageCase kPages[] = {
    {26, 101010, "FundSSJJJZFrame", 7}, {28, 101030, "FundSSJJCPFrame", 7}, {29, 101040, "FundSSJJPJFrame", 18},
    {31, 202020, "FundFBSSJJJZFrame", 8}, {32, 303030, "FundHBSSJJJZFrame", 5}, {30, 101010, "FundMYFUNDFrame", 7},
};

class MarketMainRoad : public MarketTest {
protected:
    void SetUp() override {
        if (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) == "Screenshots" &&
            qgetenv("TIRROWAN_SCREENSHOT_DIR").isEmpty())
            GTEST_SKIP() << "TIRROWAN_SCREENSHOT_DIR not set";
        World = std::make_unique<TSampleWorld>(Folder.Root);
        ASSERT_TRUE(World->Written());
        Config = World->LogIn();
        Table = new TFakeCodeTable(TSampleWorld::CodeEntries());
        // The F10 window in the main window maximised on the 1280 x 800 screen.
        User = std::make_unique<TUserWindow>(Table, Config);
    }
    void TearDown() override {
        if (!Table) return;
        User.reset();
        Table->Release();
        Config->Release();
    }
    TF10Frm& Window() { return User->F10(); }
    TMarketFrame* Shown() { return qobject_cast<TMarketFrame*>(Window().Frame); }
    // Shows a page and waits until it has settled with rows (the tests' workers keep the normal priority).
    ::testing::AssertionResult ShowAndWait(const TPageCase& c) {
        F10ShowCodeNum(c.code, c.page);
        return HoldsOnceDone("page " + std::to_string(int(c.page)) + " showing its rows",
                             [&] { return Shown() && Shown()->RowCount() > 0 && Shown()->pnlNoData->isHidden(); },
                             std::chrono::minutes(3));
    }

    std::unique_ptr<TSampleWorld> World;
    TFakeConfigCenter* Config = nullptr;
    TFakeCodeTable* Table = nullptr;
    std::unique_ptr<TUserWindow> User;
};

TEST_F(MarketMainRoad, EveryTableFillsFromTheSampleServer) {
    // The watched-funds table shows the sample funds that are watched; make sure one is.
    AddToAttentionList("000001", "示例成长混合", [](const std::string&, const std::string&) {});
    for (const TPageCase& c : kPages) {
        ASSERT_TRUE(ShowAndWait(c)) << int(c.page);
        TMarketFrame* f = Shown();
        EXPECT_EQ(f->objectName(), QString::fromLatin1(c.frameName));
        EXPECT_EQ(f->ComboDateList->count(), c.categories) << int(c.page);
        EXPECT_EQ(f->Category, f->ComboDateList->itemData(0).toInt()) << int(c.page);
        EXPECT_FALSE(f->CellText(0, f->Design().CodeColumn).isEmpty()) << int(c.page);
        EXPECT_GT(f->pnlInfo->height(), 103) << int(c.page);
        EXPECT_TRUE(ExpectFiguresWhole(f)) << int(c.page) << " maximised";
        // On the design screen every column is inside the table: no sideways scroll bar.
        EXPECT_FALSE(f->TLInfo->horizontalScrollBar()->isVisible()) << int(c.page);
        // The same table after the user narrows the main window to 1000 x 700.
        // The table fills the visible page (its rows scroll inside): the window has no scroll bar
        // of its own, and narrowing the window shrinks the table at once, not at its next fill.
        const auto noOuterBar = [&] { return NoOuterBar(Window(), "table"); };
        EXPECT_TRUE(noOuterBar()) << int(c.page) << " maximised";
        const int maximisedHeight = f->pnlInfo->height();
        User->Narrow();
        EXPECT_TRUE(ExpectFiguresWhole(f)) << int(c.page) << " narrowed to 1000 x 700";
        EXPECT_TRUE(noOuterBar()) << int(c.page) << " narrowed to 1000 x 700";
        User->Maximise();
        EXPECT_TRUE(noOuterBar()) << int(c.page) << " maximised again";
        EXPECT_TRUE(WaitUntil("the table at its maximised height again", [&] { return f->pnlInfo->height() == maximisedHeight; }))
            << int(c.page) << " maximised again: " << f->pnlInfo->height() << " against " << maximisedHeight;
    }
    // Choosing another category reloads the table in that file's order.
    ASSERT_TRUE(ShowAndWait(kPages[0]));
    TMarketFrame* f = Shown();
    f->ComboDateList->setCurrentIndex(6);   // by code
    EXPECT_EQ(f->Category, 7000);
    ASSERT_TRUE(WaitDownloadsDone("the table of the category by code", *GetDownCenter(), std::chrono::minutes(3)));
    EXPECT_EQ(f->MarketItem()->FilePeriod, 7000);
    ASSERT_GT(f->RowCount(), 1);
    EXPECT_LT(f->CellText(0, 2), f->CellText(1, 2));
}

// A watched-funds file whose declared length no payload could have, met by page 30's fills (its
// category list, the first category, every refill), by page 26 colouring its rows, by a
// double-click add on page 26 and by the add button of page 30: the user is told once, in
// Chinese, which file is damaged; the reader's own words never show; the file stays byte for byte.
TEST_F(MarketMainRoad, ADamagedWatchedFileIsSaidOnceInChinese) {
    const std::string file = AttentionFileName();
    const std::vector<uint8_t> damaged = {0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0xDA, 0x63, 0x60, 0x00, 0x00};
    ASSERT_TRUE(WriteFileAtomic(file, damaged));
    const TPageCase& watched = kPages[5];
    const TPageCase& latest = kPages[0];
    ASSERT_EQ(watched.page, 30);
    ASSERT_EQ(latest.page, 26);
    const auto said = [&] {
        QStringList texts;
        for (const auto& e : Messages.entries)
            if (!e.isQuestion) texts << e.text;
        return texts;
    };

    F10ShowCodeNum(watched.code, watched.page);
    ASSERT_TRUE(HoldsOnceDone("page 30 with its first category read", [&] {
        return Shown() && Shown()->objectName() == QLatin1String(watched.frameName) && Shown()->MarketItem()->FilePeriod != 0;
    }, std::chrono::minutes(3)));
    EXPECT_EQ(Shown()->RowCount(), 0);
    ASSERT_TRUE(ShowAndWait(latest));
    TMarketFrame* f = Shown();
    f->TLInfo->setCurrentIndex(f->Model->index(0, 3));
    Messages.answer = true;
    f->TLInfoDblClick();
    F10ShowCodeNum(watched.code, watched.page);
    ASSERT_TRUE(HoldsOnceDone("page 30 again", [&] {
        return Shown() && Shown()->objectName() == QLatin1String(watched.frameName) && Shown()->MarketItem()->FilePeriod != 0;
    }, std::chrono::minutes(3)));
    auto* mine = qobject_cast<TFundMYFUNDFrame*>(Shown());
    ASSERT_NE(mine, nullptr);
    mine->SeekCode = "000001";
    mine->SeekName = "示例成长混合";
    mine->AddToAttClick();
    ASSERT_TRUE(HoldsOnceDone("page 30 after the add", [&] { return Shown()->MarketItem()->FilePeriod != 0; }, std::chrono::minutes(3)));

    const QStringList texts = said();
    ASSERT_EQ(texts.size(), 1) << texts.join(QStringLiteral(" | ")).toStdString();
    const QString text = texts.front();
    EXPECT_TRUE(text.contains(QString::fromStdString(file))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("已损坏"))) << text.toStdString();
    // Beside the file's name, not one Latin letter: no reader's text reached the window.
    QString rest = text;
    rest.remove(QString::fromStdString(file));
    EXPECT_FALSE(rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << text.toStdString();
    EXPECT_EQ(ReadBytes(file), damaged);
}

// "" when the hint label is whole where the user sees it: every line of its text inside the label,
// the label inside the window's visible page; else what is wrong.
std::string HintFault(TF10Frm& W, QLabel* Hint) {
    if (!Hint->isVisibleTo(&W)) return {};
    const QString name = Hint->objectName();
    QWidget* viewport = W.ScrollBox->viewport();
    const QRect at(Hint->mapTo(viewport, QPoint(0, 0)), Hint->size());
    if (!viewport->rect().contains(at))
        return name.toStdString() + " outside the visible page: " + std::to_string(at.right()) + "," +
               std::to_string(at.bottom()) + " in " + std::to_string(viewport->width()) + "x" +
               std::to_string(viewport->height());
    const QRect room = Hint->contentsRect();
    if (Hint->wordWrap()) {
        if (Hint->heightForWidth(Hint->width()) > Hint->height()) return name.toStdString() + " wraps past its height";
        return {};
    }
    const QFontMetrics fm(Hint->font());
    if (Hint->text().isEmpty()) return {};
    const QStringList lines = Hint->text().split(QLatin1Char('\n'));
    for (const QString& line : lines)
        if (fm.horizontalAdvance(line) > room.width())
            return name.toStdString() + " line of " + std::to_string(fm.horizontalAdvance(line)) + " in " +
                   std::to_string(room.width());
    if (int(lines.size()) * fm.height() > room.height())
        return name.toStdString() + " " + std::to_string(lines.size()) + " lines in " + std::to_string(room.height());
    return {};
}

// A user who never maximised the main window: every table opens in a window of 1000 x 700. The
// table fills the visible page with its rows whole above its hints, without a scroll bar of the
// window's own.
TEST_F(MarketMainRoad, EveryTableOpenedInANarrowWindowIsWhole) {
    User.reset();
    User = std::make_unique<TUserWindow>(Table, Config, TUserStart::Narrow);
    AddToAttentionList("000001", "示例成长混合", [](const std::string&, const std::string&) {});
    for (const TPageCase& c : kPages) {
        ASSERT_TRUE(ShowAndWait(c)) << int(c.page);
        TUserWindow::Settle();
        TMarketFrame* f = Shown();
        EXPECT_TRUE(ExpectFiguresWhole(f)) << int(c.page) << " opened at 1000 x 700";
        EXPECT_TRUE(NoOuterBar(Window(), "table"))
            << int(c.page) << " opened at 1000 x 700";
        EXPECT_GT(f->pnlInfo->height(), 103) << int(c.page);
        for (QLabel* hint : {f->Label1, f->Label2}) EXPECT_EQ(HintFault(Window(), hint), "") << int(c.page);
        // The last row of the table scrolls into view inside the table, not the window.
        const QRect info(f->pnlInfo->mapTo(Window().ScrollBox->viewport(), QPoint(0, 0)), f->pnlInfo->size());
        EXPECT_TRUE(Window().ScrollBox->viewport()->rect().contains(info)) << int(c.page);
    }
}

TEST_F(MarketMainRoad, Screenshots) {
    const QString dir = QString::fromLocal8Bit(qgetenv("TIRROWAN_SCREENSHOT_DIR"));
    AddToAttentionList("000001", "示例成长混合", [](const std::string&, const std::string&) {});
    for (const TPageCase& c : kPages) {
        ASSERT_TRUE(ShowAndWait(c)) << int(c.page);
        if (c.page == 26) {
            // A clicked row shows the focus mark.
            Shown()->TLInfo->setCurrentIndex(Shown()->Model->index(2, 5));
        }
        // Nothing left to download and every layout done: the page as it stays.
        EXPECT_TRUE(WaitPageSettled([] { return true; })) << int(c.page);
        User->Settle();
        SaveShot(User->PictureArea(), dir + QStringLiteral("/market_page%1.png").arg(int(c.page)));
        // The same table with the widest figure of every column, maximised and narrowed.
        ShowExtremeFigures(Shown());
        ExpectFiguresWhole(Shown());
        User->Settle();
        SaveShot(User->PictureArea(), dir + QStringLiteral("/market_page%1_extreme.png").arg(int(c.page)));
        User->Narrow();
        ExpectFiguresWhole(Shown());
        SaveShot(User->PictureArea(), dir + QStringLiteral("/market_page%1_extreme_narrow.png").arg(int(c.page)));
        User->Maximise();
    }
}
#endif

}  // namespace
