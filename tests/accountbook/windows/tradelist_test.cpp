// The trade list: its filters over an account with every trade type, the figures of its cells,
// modify and delete through the trade dialogs (every other record left as it was), and the export.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>

#include <algorithm>
#include <functional>

#include "TradeRecords.h"
#include "QuendalFixture.h"
#include "frmCZZN.h"
#include "frmFenChai.h"
#include "frmShenGou.h"
#include "frmShuHui.h"
#include "uAccountFiles.h"
#include "uAccountRecords.h"
#include "uRecordTreeView.h"

namespace {

TAllRecord Trade(int32_t type, const char* code, const char* name, int32_t date, double nav, double shares,
                 double fee = 0, int32_t mode = 1) {
    TAllRecord t = MakeTrade(type, code, name, date, nav, shares, fee, mode);
    t.FeeMode = type >= 8 && type <= 10 ? 1 : 0;
    return t;
}

class TradeList : public QuendalTest {
protected:
    void SetUp() override {
        QuendalTest::SetUp();
        prefix_ = Path("Data/Account/tester");
        // Every trade type, in date order as the file keeps it.
        TAllRecord plan = Trade(ttPlanPurchase, "000001", "基金一", 20070215, 1.08, 456.3, 1.5);
        plan.FeeMode = 1;
        plan.PlanAmount = 500;
        plan.RedeemFeeRate = 0.5;
        trades_ = {
            Trade(ttPurchaseFront, "000001", "基金一", 20070110, 1.2, 1000, 1.5),
            Trade(ttSubscribeFront, "000002", "基金二", 20070115, 1.0, 5000, 1.0),
            Trade(ttPurchaseBack, "000001", "基金一", 20070201, 1.05, 500, 1.8, 2),
            Trade(ttSubscribeBack, "000003", "基金三", 20070205, 1.0, 2000, 1.0),
            plan,
            Trade(ttDividendReinvest, "000001", "基金一", 20070301, 1.1, 20),
            Trade(ttCashDividend, "000001", "基金一", 20070301, 1.1, 25, 0, 2),
            Trade(ttSwitchOut, "000003", "基金三", 20070310, 1.02, 1000, 0.5),
            Trade(ttSwitchIn, "000001", "基金一", 20070310, 1.1, 922.63, 0.5),
            Trade(ttRedeem, "000001", "基金一", 20070320, 1.12, 300, 0.5),
            Trade(ttSplit, "000002", "基金二", 20070401, 1.0, 5500),
            Trade(ttDividendReinvest, "000001", "基金一", 20070601, 1.2, 10),
        };
        for (size_t i = 0; i < trades_.size(); ++i) trades_[i].Seq = int32_t(i);
        ASSERT_TRUE(SaveTrades(prefix_, AccountHeader{}, trades_));
        WritePacked("Data/Account/101010_7000.F10", hand::LatestTable());
    }
    std::unique_ptr<TCZZN> Open(const QString& fund = "所有基金") {
        auto w = std::make_unique<TCZZN>();
        w->Entry(prefix_, fund);
        return w;
    }
    QStringList Column(TCZZN& w, int col) {
        QStringList l;
        for (int r = 0; r < w.Model->rowCount(); ++r) l << w.Model->Text(r, col);
        return l;
    }
    int RowOfType(TCZZN& w, int32_t type) {
        for (int r = 0; r < w.Model->rowCount(); ++r)
            if (w.Model->Rows()[size_t(r)].Trade.TradeType == type) return r;
        return -1;
    }
    std::vector<uint8_t> RecordBytes(const TAllRecord& t) {
        std::vector<uint8_t> p = WriteTradesPayload(AccountHeader{}, {t});
        return std::vector<uint8_t>(p.begin() + 51, p.end());
    }
    int RowOf(TCZZN& w, const TAllRecord& t) {
        for (int r = 0; r < w.Model->rowCount(); ++r)
            if (SameTrade(w.Model->Rows()[size_t(r)].Trade, t)) return r;
        return -1;
    }
    // The trade of the current row (a default record when there is none).
    TAllRecord Selected(TCZZN& w) {
        const QModelIndex i = w.TLInfo->currentIndex();
        return i.isValid() ? w.Model->Rows()[size_t(i.row())].Trade : TAllRecord{};
    }
    static bool NewestFirst(TCZZN& w) {
        const auto& rows = w.Model->Rows();
        return std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return a.Trade.TradeDate > b.Trade.TradeDate;
        });
    }
    static bool SameTrades(const TArrAllRecord& a, const TArrAllRecord& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameTrade);
    }
    // Accepts a purchase or subscription dialog with Shares (at a cost of 1) typed in.
    static int AcceptShares(QDialog& d, const QString& Shares) {
        auto& buy = dynamic_cast<TBuyTradeDialog&>(d);
        buy.CBEdit->setText("1");
        buy.FEEdit->setText(Shares);
        buy.OKButton->click();
        return int(QDialog::Accepted);
    }
    // Writes the trade file as a writer of this process does (a plan purchase run, an add), waits
    // until the list has heard of it and reloaded, and expects the list to show the file.
    TArrAllRecord WriteAndWaitForReload(TCZZN& w, const std::function<void(TArrAllRecord&)>& Change) {
        QSignalSpy reloaded(&w, &TCZZN::ReloadedAfterWrite);
        TArrAllRecord written;
        EXPECT_EQ(UpdateTrades(prefix_, [&](TArrAllRecord& t) { Change(t); return true; }, &written),
                  TUpdateResult::Written);
        EXPECT_TRUE(WaitUntil("the list reloaded after the write of another writer", [&] { return reloaded.count() > 0; }));
        EXPECT_TRUE(SameTrades(w.Trades, written)) << "the list holds " << w.Trades.size() << " trades, the file "
                                                   << written.size();
        return written;
    }
    std::string prefix_;
    TArrAllRecord trades_;
};

// Answers questions as the recorder does, after running During: what happens while a question
// is open (its event loop delivers the reload a write queued).
class QuestionsWithWrites : public RecordingMessageService {
public:
    bool question(const QString& caption, const QString& text) override {
        if (During) During();
        return RecordingMessageService::question(caption, text);
    }
    std::function<void()> During;
};

TEST_F(TradeList, FiltersByFundTypeAndPeriod) {
    auto w = Open();
    QAbstractItemModelTester tester(w->Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Newest first; the fund box in the order of each fund's newest trade.
    EXPECT_EQ(w->Model->rowCount(), 12);
    EXPECT_EQ(w->Model->Text(0, TTradeListModel::colDate), "2007年06月01日");
    EXPECT_EQ(w->RzFundName->count(), 4);
    EXPECT_EQ(w->RzFundName->itemText(1), "基金一");
    EXPECT_EQ(w->RzFundName->itemText(2), "基金二");
    EXPECT_EQ(w->RzTradeKind->count(), 12);
    EXPECT_EQ(w->RzTradeKind->itemText(11), "定投");
    EXPECT_EQ(w->RzSDate->date(), QDate(2007, 1, 10));
    EXPECT_EQ(w->RzEDate->date(), QDate(2007, 6, 1));

    struct Case {
        const char* fund;
        const char* type;
        QDate from, to;
        int rows;
    } cases[] = {
        {"所有基金", "所有交易", {2007, 1, 10}, {2007, 6, 1}, 12},
        {"基金一", "所有交易", {2007, 1, 10}, {2007, 6, 1}, 8},
        {"基金三", "所有交易", {2007, 1, 10}, {2007, 6, 1}, 2},
        {"所有基金", "红利再投", {2007, 1, 10}, {2007, 6, 1}, 2},
        {"所有基金", "转出", {2007, 1, 10}, {2007, 6, 1}, 1},
        {"基金二", "拆分", {2007, 1, 10}, {2007, 6, 1}, 1},
        {"基金二", "赎回", {2007, 1, 10}, {2007, 6, 1}, 0},
        {"所有基金", "所有交易", {2007, 3, 1}, {2007, 3, 10}, 4},   // both ends included
        {"所有基金", "所有交易", {2007, 3, 11}, {2007, 3, 19}, 0},
    };
    for (const Case& c : cases) {
        w->RzFundName->setCurrentText(c.fund);
        w->RzTradeKind->setCurrentText(c.type);
        w->RzSDate->setDate(c.from);
        w->RzEDate->setDate(c.to);
        w->RzQuery->click();
        EXPECT_EQ(w->Model->rowCount(), c.rows) << c.fund << " " << c.type << " " << c.from.toString().toStdString();
        for (int r = 0; r < w->Model->rowCount(); ++r) {
            if (QString(c.fund) != "所有基金") {
                EXPECT_EQ(w->Model->Text(r, TTradeListModel::colName), c.fund);
            }
            if (QString(c.type) != "所有交易") {
                EXPECT_EQ(w->Model->Text(r, TTradeListModel::colType), c.type);
            }
        }
    }
    EXPECT_TRUE(messages_.entries.isEmpty());
    // An end before the start: the message, the list stays.
    w->RzSDate->setDate(QDate(2007, 5, 1));
    w->RzEDate->setDate(QDate(2007, 4, 1));
    w->RzQuery->click();
    EXPECT_EQ(MessageTexts(), QStringList{"起始时间不可大于结束时间！"});
    EXPECT_EQ(w->Model->rowCount(), 0);

    // Opened for one fund: only its trades though the box shows all funds; a query shows all.
    auto one = Open("基金二");
    EXPECT_EQ(one->Model->rowCount(), 2);
    EXPECT_EQ(one->RzFundName->currentText(), "所有基金");
    one->RzQuery->click();
    EXPECT_EQ(one->Model->rowCount(), 12);
}

// On a screen narrower than the list's design width (the plain offscreen screen, 800 x 600) the
// list asks for no more room than the screen has and scrolls sideways to its last column, so the
// window is not widened past the screen's edge, where its close button and last columns could not
// be reached; a window whose own controls fit the screen lies inside it.
TEST_F(TradeList, StaysOnASmallScreenAndScrollsSideways) {
    auto w = Open();
    const QRect room = w->screen()->availableGeometry();
    if (room.width() >= 1100 + 16) GTEST_SKIP() << "a screen that holds the design width";
    w->show();
    ASSERT_TRUE(WaitUntil("the list laid out", [&] { return w->TLInfo->isVisible() && w->Model->rowCount() > 0; }));
    QApplication::processEvents();
    EXPECT_LE(w->TLInfo->minimumWidth(), room.width());
    if (w->minimumSizeHint().width() <= room.width() && w->minimumSizeHint().height() <= room.height())
        EXPECT_TRUE(room.contains(w->frameGeometry())) << w->frameGeometry().width() << " x " << w->frameGeometry().height();
    QScrollBar* bar = w->TLInfo->horizontalScrollBar();
    EXPECT_NE(w->TLInfo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    bar->setValue(bar->maximum());
    const QHeaderView* h = w->TLInfo->header();
    int last = -1;
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v))) last = h->logicalIndex(v);
    ASSERT_GE(last, 0);
    EXPECT_LE(h->sectionViewportPosition(last) + h->sectionSize(last), w->TLInfo->viewport()->width());
}

TEST_F(TradeList, CellsOfEachTrade) {
    auto w = Open();
    auto cell = [&](int32_t type, int col) { return w->Model->Text(RowOfType(*w, type), col); };
    // A purchase of 1000 at 1.2000 with 1.5 %, and the latest value 1.25 of 000001.
    EXPECT_EQ(cell(ttPurchaseFront, TTradeListModel::colType), "申购前端");
    EXPECT_EQ(cell(ttPurchaseFront, TTradeListModel::colNav), "1.2000");
    EXPECT_EQ(cell(ttPurchaseFront, TTradeListModel::colAmount), "1218.00");
    EXPECT_EQ(cell(ttPurchaseFront, TTradeListModel::colFee), "18.00");
    EXPECT_EQ(cell(ttPurchaseFront, TTradeListModel::colRate), "1.50%");
    EXPECT_EQ(cell(ttPurchaseFront, TTradeListModel::colCost), "1.2180");
    EXPECT_EQ(cell(ttPurchaseFront, TTradeListModel::colBreakEven), "1.2240");
    EXPECT_EQ(cell(ttPurchaseFront, TTradeListModel::colLatest), "1.2500");
    EXPECT_EQ(cell(ttPurchaseFront, TTradeListModel::colLatestValue), "1250.00");
    EXPECT_EQ(cell(ttPurchaseFront, TTradeListModel::colDividendMode), "红利再投");
    EXPECT_EQ(cell(ttPurchaseFront, TTradeListModel::colModify), "修改");
    EXPECT_EQ(cell(ttPurchaseFront, TTradeListModel::colDelete), "删除");
    EXPECT_EQ(cell(ttPurchaseFront, TTradeListModel::colRadar), "搜索");
    // A cash dividend: no amount, the cash in the shares column.
    EXPECT_EQ(cell(ttCashDividend, TTradeListModel::colAmount), "-");
    EXPECT_EQ(cell(ttCashDividend, TTradeListModel::colShares), "25.00");
    EXPECT_EQ(cell(ttCashDividend, TTradeListModel::colDividendMode), "现金红利");
    // A redemption: the money at the net value, no dividend mode, no cost.
    EXPECT_EQ(cell(ttRedeem, TTradeListModel::colAmount), "336.00");
    EXPECT_EQ(cell(ttRedeem, TTradeListModel::colDividendMode), "-");
    EXPECT_EQ(cell(ttRedeem, TTradeListModel::colCost), "-");
    // Switch rows have no modify link; a fund without a latest value shows "-".
    EXPECT_EQ(cell(ttSwitchOut, TTradeListModel::colModify), "");
    EXPECT_EQ(cell(ttSwitchIn, TTradeListModel::colModify), "");
    EXPECT_EQ(cell(ttSwitchOut, TTradeListModel::colLatest), "-");
    EXPECT_EQ(cell(ttSwitchOut, TTradeListModel::colLatestValue), "-");
    EXPECT_EQ(cell(ttSplit, TTradeListModel::colLatest), "2.5000");
    EXPECT_TRUE(w->TLInfo->isColumnHidden(TTradeListModel::colSeq));
    // Every figure whole: no column narrower than its widest text.
    const QFontMetrics fm(w->TLInfo->font());
    for (int c = 0; c < TTradeListModel::colSeq; ++c)
        for (int r = 0; r < w->Model->rowCount(); ++r)
            EXPECT_GT(w->TLInfo->columnWidth(c), fm.horizontalAdvance(w->Model->Text(r, c))) << r << " " << c;
}

TEST_F(TradeList, DeleteLeavesEveryOtherRecordAsItWas) {
    auto w = Open();
    messages_.answer = false;
    std::vector<uint8_t> before, after;
    ASSERT_TRUE(ReadWholeFile(TradeFileName(prefix_), before));
    w->TLInfoClick(RowOfType(*w, ttSubscribeBack), TTradeListModel::colDelete);
    ASSERT_TRUE(ReadWholeFile(TradeFileName(prefix_), after));
    EXPECT_EQ(before, after);
    ASSERT_EQ(messages_.entries.size(), 1);
    EXPECT_EQ(messages_.entries[0].text.left(6), "删除该记录，");

    // The subscription of 基金三 (no dividend records follow it) goes; every other record keeps
    // its bytes, apart from its position number.
    messages_.answer = true;
    w->TLInfoClick(RowOfType(*w, ttSubscribeBack), TTradeListModel::colDelete);
    AccountHeader h;
    TArrAllRecord trades;
    ASSERT_TRUE(LoadTrades(prefix_, h, trades));
    ASSERT_EQ(trades.size(), 11u);
    EXPECT_EQ(h.RecordCount, 11);
    std::vector<uint8_t> payload;
    ASSERT_TRUE(LoadPayload(TradeFileName(prefix_), payload));
    for (size_t i = 0; i < trades.size(); ++i) {
        TAllRecord expected = trades_[i < 3 ? i : i + 1];
        expected.Seq = int32_t(i);
        const std::vector<uint8_t> stored(payload.begin() + 51 + long(i) * 320, payload.begin() + 51 + long(i + 1) * 320);
        EXPECT_EQ(stored, RecordBytes(expected)) << i;
    }
    EXPECT_EQ(w->Model->rowCount(), 11);
}

TEST_F(TradeList, ModifyThroughTheDialogsKeepsWhatTheyDoNotShow) {
    auto w = Open();
    messages_.answer = true;
    int shown = 0;
    // A cash dividend edited into a split keeps its net value.
    w->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TEditFenChai&>(d);
        f.FenChaiKind->setCurrentText("拆分");
        f.Edit_FE->setText("3000");
        f.FenChaiOK->click();
        return int(QDialog::Accepted);
    };
    w->TLInfoClick(RowOfType(*w, ttCashDividend), TTradeListModel::colModify);
    AccountHeader h;
    TArrAllRecord trades;
    ASSERT_TRUE(LoadTrades(prefix_, h, trades));
    // The 2007-06-01 reinvestment after the edited record stays: no dividend table counts it again.
    ASSERT_EQ(trades.size(), 12u);
    const auto split = std::find_if(trades.begin(), trades.end(),
                                    [](const TAllRecord& t) { return t.TradeDate == 20070301 && t.TradeType == ttSplit; });
    ASSERT_NE(split, trades.end());
    EXPECT_EQ(split->Nav, 1.1);
    EXPECT_EQ(split->Shares, 3000);
    // The user's own figure: no later change counts it again.
    EXPECT_TRUE(IsHandCorrected(*split));

    // A purchase moved to a later date: the fund's dividend and split records after its old date
    // were counted with it there; no dividend table is saved to count them again, so they stay as
    // they are for now, and the user was told so before the change was written. The split the user
    // edited above is the user's own figure.
    messages_.entries.clear();
    w->ExecDialog = [&](QDialog& d) {
        ++shown;
        auto& b = dynamic_cast<TBuyTradeDialog&>(d);
        EXPECT_EQ(b.Mode, 1);
        EXPECT_EQ(b.windowTitle(), "修改基金申购记录");
        b.DateEdit->setDate(QDate(2007, 5, 10));
        b.CBEdit->setText("1");
        b.FEEdit->setText("1100");
        b.OKButton->click();
        return int(QDialog::Accepted);
    };
    w->TLInfoClick(RowOfType(*w, ttPurchaseFront), TTradeListModel::colModify);
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(LoadTrades(prefix_, h, trades));
    ASSERT_EQ(trades.size(), 12u);
    int kept = 0;
    for (const TAllRecord& t : trades)
        kept += t.Code == "000001" && (t.TradeType == ttDividendReinvest || t.TradeType == ttSplit);
    EXPECT_EQ(kept, 3);
    ASSERT_FALSE(messages_.entries.isEmpty());
    EXPECT_TRUE(messages_.entries.last().isQuestion);
    const QString question = messages_.entries.last().text;
    EXPECT_TRUE(question.contains("2007年06月01日 基金一（000001）红利再投 10.00：尚未取得分红表")) << question.toStdString();
    EXPECT_TRUE(question.contains("2007年03月01日 基金一（000001）拆分 3000.00：金额已手工修改")) << question.toStdString();
    EXPECT_FALSE(question.contains("分红表中没有这一事件")) << question.toStdString();
    const auto it = std::find_if(trades.begin(), trades.end(), [](const TAllRecord& t) { return t.TradeDate == 20070510; });
    ASSERT_NE(it, trades.end());
    EXPECT_EQ(it->Shares, 1100);
    EXPECT_EQ(it->FeeMode, 1);
    for (size_t i = 0; i < trades.size(); ++i) {
        EXPECT_EQ(trades[i].Seq, int32_t(i));
        if (i > 0) {
            EXPECT_LE(trades[i - 1].TradeDate, trades[i].TradeDate);
        }
    }

    // A plan purchase stays a plan purchase with its plan amount.
    w->ExecDialog = [&](QDialog& d) {
        auto& b = dynamic_cast<TBuyTradeDialog&>(d);
        EXPECT_EQ(b.Mode, 2);
        EXPECT_FALSE(b.DateEdit->isEnabled());
        b.CBEdit->setText("1");
        b.FEEdit->setText("460");
        b.OKButton->click();
        return int(QDialog::Accepted);
    };
    w->TLInfoClick(RowOfType(*w, ttPlanPurchase), TTradeListModel::colModify);
    ASSERT_TRUE(LoadTrades(prefix_, h, trades));
    const auto plan = std::find_if(trades.begin(), trades.end(), [](const TAllRecord& t) { return t.TradeDate == 20070215; });
    ASSERT_NE(plan, trades.end());
    EXPECT_EQ(plan->TradeType, ttPlanPurchase);
    EXPECT_EQ(plan->Shares, 460);
    EXPECT_EQ(plan->PlanAmount, 500);
    EXPECT_EQ(plan->RedeemFeeRate, 0.5);

    w->ExecDialog = [&](QDialog& d) {
        auto& s = dynamic_cast<TAddShuHui&>(d);
        EXPECT_EQ(s.MaxShuHuiFE->text().toDouble() >= 300, true);
        s.ShuHuiFE->setText("200");
        s.ShuHuiOKClick();
        return int(QDialog::Accepted);
    };
    w->TLInfoClick(RowOfType(*w, ttRedeem), TTradeListModel::colModify);
    ASSERT_TRUE(LoadTrades(prefix_, h, trades));
    const auto redeem = std::find_if(trades.begin(), trades.end(), [](const TAllRecord& t) { return t.TradeType == ttRedeem; });
    ASSERT_NE(redeem, trades.end());
    EXPECT_EQ(redeem->Shares, 200);

    // A cancelled dialog and a "No" change nothing.
    std::vector<uint8_t> before, after;
    ASSERT_TRUE(ReadWholeFile(TradeFileName(prefix_), before));
    w->ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
    w->TLInfoClick(RowOfType(*w, ttSubscribeFront), TTradeListModel::colModify);
    messages_.answer = false;
    w->TLInfoClick(RowOfType(*w, ttSubscribeBack), TTradeListModel::colModify);
    ASSERT_TRUE(ReadWholeFile(TradeFileName(prefix_), after));
    EXPECT_EQ(before, after);
}

// While the delete question, the modify question or the edit dialog is open, the file is written
// (by this process: an add, a delete, a plan purchase run) and the list reloads. The change still
// acts on the trade the user chose, or, when that trade is gone or no longer as shown, nothing is
// written and the user is told.
TEST_F(TradeList, ChangesActOnTheChosenTradeWhateverIsWrittenMeanwhile) {
    // Purchases with the fee mode the purchase dialog stores, so that an edit changes only the shares.
    auto buy = [](const char* code, const char* name, int32_t date, double shares) {
        TAllRecord t = Trade(ttPurchaseFront, code, name, date, 1.0, shares);
        t.FeeMode = 1;
        return t;
    };
    const TArrAllRecord file = {
        buy("000001", "基金一", 20070110, 1000),
        Trade(ttDividendReinvest, "000001", "基金一", 20070301, 1.1, 20),
        buy("000002", "基金二", 20070310, 500),
        buy("000003", "基金三", 20070320, 800),
        buy("000004", "基金四", 20070401, 300),
    };
    const TAllRecord chosen = file[2];
    auto chosenIn = [chosen](TArrAllRecord& t) {
        return std::find_if(t.begin(), t.end(), [&](const TAllRecord& r) { return SameTrade(r, chosen); });
    };
    struct Writer {
        const char* what;
        std::function<void(TArrAllRecord&)> change;
        bool chosenStays;
    } writers[] = {
        // The fund's purchase before it goes, and with it its later reinvestment.
        {"earlier trade deleted", [](TArrAllRecord& t) { DeleteTrade(t, 0); }, true},
        // 基金一's reinvestment after the new purchase goes, the purchase is appended.
        {"earlier-dated trade added",
         [buy](TArrAllRecord& t) { InsertTrades(t, {buy("000001", "基金一", 20070201, 50)}); }, true},
        // The list's old position of the chosen trade lies past the end of the file.
        {"first and last trades deleted", [](TArrAllRecord& t) { DeleteTrade(t, 4); DeleteTrade(t, 0); }, true},
        {"chosen trade deleted", [&](TArrAllRecord& t) { t.erase(chosenIn(t)); }, false},
        {"chosen trade changed", [&](TArrAllRecord& t) { chosenIn(t)->Shares = 600; }, false},
    };
    enum Moment { DeleteQuestion, ModifyQuestion, EditDialog };
    QuestionsWithWrites questions;
    questions.answer = true;
    MessageService::setCurrent(&questions);
    for (const Writer& writer : writers)
        for (Moment moment : {DeleteQuestion, ModifyQuestion, EditDialog}) {
            SCOPED_TRACE(std::string(writer.what) + " while " +
                         (moment == DeleteQuestion ? "asking to delete" : moment == ModifyQuestion ? "asking to modify" : "editing"));
            ASSERT_TRUE(SaveTrades(prefix_, AccountHeader{}, file));
            questions.entries.clear();
            auto w = Open();
            TArrAllRecord written;
            auto write = [&] { written = WriteAndWaitForReload(*w, writer.change); };
            questions.During = moment == EditDialog ? std::function<void()>() : write;
            bool edited = false;
            w->ExecDialog = [&](QDialog& d) {
                if (moment == EditDialog) write();
                edited = true;
                return AcceptShares(d, "2500");
            };
            const int row = RowOf(*w, chosen);
            ASSERT_GE(row, 0);
            w->TLInfoClick(row, moment == DeleteQuestion ? TTradeListModel::colDelete : TTradeListModel::colModify);

            TArrAllRecord expected = written;
            if (writer.chosenStays) {
                const auto it = chosenIn(expected);
                if (moment == DeleteQuestion) {
                    expected.erase(it);
                } else {
                    it->Shares = 2500;
                }
                SortTradesByDate(expected);
            }
            AccountHeader h;
            TArrAllRecord stored;
            ASSERT_TRUE(LoadTrades(prefix_, h, stored));
            EXPECT_TRUE(SameTrades(stored, expected));
            EXPECT_TRUE(SameTrades(w->Trades, stored));
            QStringList said;
            for (const auto& e : questions.entries)
                if (!e.isQuestion) said << e.text;
            EXPECT_EQ(said, writer.chosenStays ? QStringList{}
                                               : QStringList{"该交易记录已被修改或删除，未作任何改动，列表已按交易记录文件重新显示。"});
            // Asked to modify a trade that went while the question was open, the user edits nothing.
            EXPECT_EQ(edited, moment != DeleteQuestion && (writer.chosenStays || moment == EditDialog));
        }
    MessageService::setCurrent(&messages_);
}

// The list stays newest first with the same trade selected after 修改, after 删除 of another trade
// and after a reload that a write (an earlier-dated add, which re-sorts the file) brings.
TEST_F(TradeList, OrderAndSelectionStayThroughChangesAndReloads) {
    auto w = Open();
    messages_.answer = true;
    auto select = [&](const TAllRecord& t) {
        w->TLInfo->setCurrentIndex(w->Model->index(RowOf(*w, t), TTradeListModel::colName));
    };
    TAllRecord subscription = trades_[1];
    select(subscription);
    w->ExecDialog = [](QDialog& d) { return AcceptShares(d, "2500"); };
    w->TLInfoClick(RowOf(*w, subscription), TTradeListModel::colModify);
    subscription.Shares = 2500;
    subscription.FeeMode = 1;   // as the subscription dialog stores it
    EXPECT_TRUE(NewestFirst(*w));
    EXPECT_EQ(w->Model->rowCount(), 12);   // 基金二's later split stays: no dividend table rebuilds it
    EXPECT_TRUE(SameTrade(Selected(*w), subscription));

    const TAllRecord redemption = trades_[9];
    select(redemption);
    WriteAndWaitForReload(*w, [this](TArrAllRecord& t) {
        t.push_back(Trade(ttPurchaseFront, "000003", "基金三", 20070101, 1.0, 10));   // appended, as an add leaves it
        InsertTrades(t, {Trade(ttPurchaseFront, "000002", "基金二", 20070102, 1.0, 10)});
    });
    EXPECT_TRUE(NewestFirst(*w));
    EXPECT_EQ(w->Model->rowCount(), 14);
    EXPECT_TRUE(SameTrade(Selected(*w), redemption));

    // 基金三's subscription: no dividend or split of 基金三 goes with it.
    w->DeleteRow(RowOf(*w, trades_[3]));
    EXPECT_TRUE(NewestFirst(*w));
    EXPECT_EQ(w->Model->rowCount(), 13);
    EXPECT_TRUE(SameTrade(Selected(*w), redemption));
}

// A window opened from a link cell runs its own event loop, in which the list may reload: it is
// given the row's code and name all the same.
TEST_F(TradeList, LinkWindowsGetTheRowThroughAReload) {
    auto w = Open();
    std::vector<std::string> shown;
    w->ShowNetValue = [&](const std::string& c, const std::string& n) {
        WriteAndWaitForReload(*w, [](TArrAllRecord& t) { t.pop_back(); });
        shown = {c, n};
    };
    w->TLInfoClick(RowOf(*w, trades_[11]), TTradeListModel::colName);
    EXPECT_EQ(shown, (std::vector<std::string>{"000001", "基金一"}));
}

TEST_F(TradeList, FailedWriteSaysSoAndChangesNothing) {
    auto w = Open();
    messages_.answer = true;
    // A folder where the trade file should be: the atomic write cannot replace it.
    std::filesystem::remove(TradeFileName(prefix_));
    std::filesystem::create_directories(TradeFileName(prefix_));
    w->TLInfoClick(RowOfType(*w, ttSubscribeBack), TTradeListModel::colDelete);
    EXPECT_EQ(messages_.entries.last().icon, MessageService::Icon::Error);
    EXPECT_TRUE(std::filesystem::is_directory(TradeFileName(prefix_)));
    EXPECT_EQ(w->Trades.size(), trades_.size());
    EXPECT_EQ(w->Model->rowCount(), 12);
}

TEST_F(TradeList, LinkCellsAct) {
    auto w = Open();
    std::vector<std::string> calls;
    w->ShowNetValue = [&](const std::string& c, const std::string& n) { calls.push_back("nav " + c + " " + n); };
    w->ShowSales = [&](const std::string& c, const std::string& n) { calls.push_back("sales " + c + " " + n); };
    w->SearchWeb = [&](const std::string& n) { calls.push_back("search " + n); };
    const int r = RowOfType(*w, ttSplit);
    w->TLInfoClick(r, TTradeListModel::colName);
    w->TLInfoClick(r, TTradeListModel::colCode);
    w->TLInfoClick(r, TTradeListModel::colRadar);
    w->TLInfoClick(r, TTradeListModel::colNav);
    w->TLInfoClick(RowOfType(*w, ttSwitchIn), TTradeListModel::colModify);   // empty: nothing
    EXPECT_EQ(calls, (std::vector<std::string>{"nav 000002 基金二", "sales 000002 基金二", "search 基金二"}));
    EXPECT_TRUE(messages_.entries.isEmpty());
}

TEST_F(TradeList, ExportWritesTheRowsShown) {
    auto w = Open("基金三");
    messages_.answer = true;
    w->DataExport->click();
    ASSERT_EQ(excel_.sheets.size(), 1);
    const TExcelSheet& sheet = excel_.sheets[0];
    EXPECT_EQ(messages_.entries[0].text, "您确定要将基金帐户交易数据导出至EXCEL表中？");
    ASSERT_EQ(sheet.Lines.size(), 4);
    EXPECT_EQ(sheet.Lines[0], "Tirrowan基金帐户交易数据Excel表\t");
    EXPECT_TRUE(sheet.Lines[1].startsWith("操作类型\t基金名称\t基金代码\t雷达\t操作日期\t基金净值\t"));
    for (int i = 1; i < sheet.Lines.size(); ++i) EXPECT_EQ(sheet.Lines[i].count('\t'), 15) << i;
    EXPECT_EQ(sheet.Lines[2], "转出\t基金三\t000003\t搜索\t2007年03月10日\t1.0200\t1020.00\t1000.00\t0.50%\t5.10\t-\t-\t-\t-\t-\t");
    EXPECT_EQ(sheet.ColumnWidths, (QList<double>{14, 18, 10, 8, 18, 10, 18, 18, 10, 10, 10, 10, 10, 10}));
    EXPECT_EQ(sheet.CentreFirstRow, 2);
    EXPECT_EQ(sheet.CentreLastRow, 4);
}

TEST_F(TradeList, AccountWithoutTradesIsEmpty) {
    std::filesystem::remove(TradeFileName(prefix_));
    auto w = Open();
    EXPECT_EQ(w->Model->rowCount(), 0);
    EXPECT_EQ(w->RzFundName->count(), 1);
    EXPECT_EQ(w->RzSDate->text().trimmed(), "");
}

}  // namespace
