// Windows of one account never undo each other's changes: the main window adds to the trade file as
// it is now after the trade list deleted and modified, and shows the change as soon as the other
// window closes or writes. The dialogs refuse what would record nothing, the impossible or the
// future, and a switch stores a pair whose in shares follow from the out shares stored. The fund
// lookup keeps every key typed at machine speed.
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTreeView>

#include "LiveProcess.h"
#include "ModalWindow.h"
#include "TradeRecords.h"
#include "QuendalFixture.h"
#include "frmCZZN.h"
#include "frmDinTou.h"
#include "frmFenChai.h"
#include "frmManageInvest.h"
#include "frmShenGou.h"
#include "frmShuHui.h"
#include "frmZhuanTou.h"
#include "base/uCommonFuncs.h"
#include "records/uFundCodeTable.h"
#include "records/uFundSsgk.h"
#include "uAccountFiles.h"
#include "uFundEntry.h"
#include "uPlanPurchases.h"
#include "uRecordTreeView.h"
#include "uQuendalServices.h"
#include "uTradeDialogParts.h"
#include "KeyWizard.h"

namespace {

TAllRecord Buy(const char* code, const char* name, double shares, int32_t date = 20070105, int32_t mode = 1) {
    return MakeTrade(ttPurchaseFront, code, name, date, 1.0, shares, 0, mode);
}

class AccountWindows_ : public QuendalTest {
protected:
    void SetUp() override {
        QuendalTest::SetUp();
        prefix_ = Path("Data/Account/tester");
        saved_ = AccountWindows();
    }
    void TearDown() override {
        AccountWindows() = saved_;
        DialogToday() = [] { return TodayInt(); };
        QuendalTest::TearDown();
    }
    void Save(TArrAllRecord trades) {
        for (size_t i = 0; i < trades.size(); ++i) trades[i].Seq = int32_t(i);
        ASSERT_TRUE(SaveTrades(prefix_, AccountHeader{}, trades));
    }
    TArrAllRecord Load() {
        AccountHeader h;
        TArrAllRecord t;
        LoadTrades(prefix_, h, t);
        return t;
    }
    // A second Quendal on the same account that applies Change to the trade file when told to
    // (Run). Made before the test's windows, so that it is forked before their helper threads exist.
    TLiveProcess AnotherQuendal(std::function<void(TArrAllRecord&)> Change) {
        return TLiveProcess([this, Change = std::move(Change)] {
            SetAccountWriteListener(nullptr);
            return UpdateTrades(prefix_, [&Change](TArrAllRecord& t) {
                       Change(t);
                       return true;
                   }) == TUpdateResult::Written;
        });
    }
    static QStringList Codes(TSuperviseInvest& w) {
        QStringList codes;
        for (const TCCMXRecord& h : w.Holdings) codes << QString::fromStdString(h.Code);
        return codes;
    }
    static double SharesOf(TSuperviseInvest& w, const std::string& code) {
        for (const TCCMXRecord& h : w.Holdings)
            if (h.Code == code) return h.Shares;
        return -1;
    }
    std::string prefix_;
    TAccountWindows saved_;
};

// File {A, B}: the trade list deletes B and modifies A; the main window, opened before, then adds C.
// The file holds A (modified) and C, and the main window showed each change as the list closed.
TEST_F(AccountWindows_, NoLostUpdateBetweenTheTradeListAndTheMainWindow) {
    Save({Buy("000001", "基金一", 1000), Buy("000002", "基金二", 500, 20070106)});
    TSuperviseInvest w;
    w.AccountPrefix = prefix_;
    w.RefreshAccount();
    ASSERT_EQ(Codes(w), (QStringList{"000002", "000001"}));

    messages_.answer = true;
    AccountWindows().TradeList = [this](QWidget*, const std::string& Prefix, const QString& Fund) {
        TCZZN list;
        list.Entry(Prefix, Fund);
        list.ExecDialog = [](QDialog& d) {
            auto& buy = dynamic_cast<TBuyTradeDialog&>(d);
            buy.CBEdit->setText("2000");
            buy.FEEdit->setText("2000");
            buy.OKButton->click();
            return int(QDialog::Accepted);
        };
        auto rowOf = [&list](const char* code) {
            for (int r = 0; r < list.Model->rowCount(); ++r)
                if (list.Model->Rows()[size_t(r)].Trade.Code == code) return r;
            return -1;
        };
        list.TLInfoClick(rowOf("000002"), TTradeListModel::colDelete);
        list.TLInfoClick(rowOf("000001"), TTradeListModel::colModify);
    };
    w.DO_CZZN->click();
    // Shown at once, before anything else happens in the main window.
    EXPECT_EQ(Codes(w), QStringList{"000001"});
    EXPECT_EQ(SharesOf(w, "000001"), 2000);

    w.ExecDialog = [](QDialog& d) {
        auto& buy = dynamic_cast<TBuyTradeDialog&>(d);
        buy.TakeChosenCode("3");
        buy.DateEdit->setDate(QDate(2007, 3, 30));
        buy.JZEdit->setText("1.0");
        buy.CBEdit->setText("300");
        buy.FEEdit->setText("300");
        buy.OKButton->click();
        return int(QDialog::Accepted);
    };
    w.Add_ShenGou->click();
    const TArrAllRecord trades = Load();
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_EQ(trades[0].Code, "000001");
    EXPECT_EQ(trades[0].Shares, 2000);
    EXPECT_EQ(trades[1].Code, "000003");
    EXPECT_EQ(Codes(w), (QStringList{"000003", "000001"}));
    EXPECT_EQ(SharesOf(w, "000001"), 2000);
}

// A write by any other window (here: plan purchases recorded while the main window is open) is
// told to the main window, which shows it without a refresh.
TEST_F(AccountWindows_, MainWindowFollowsAChangeNotice) {
    Save({Buy("000001", "基金一", 1000)});
    TSuperviseInvest w;
    w.AccountPrefix = prefix_;
    w.RefreshAccount();
    QSignalSpy reloaded(&w, &TSuperviseInvest::ReloadedAfterWrite);
    ASSERT_EQ(UpdateTrades(prefix_, [](TArrAllRecord& t) {
                  InsertTrades(t, {Buy("000002", "基金二", 10, 20070201)});
                  return true;
              }),
              TUpdateResult::Written);
    ASSERT_TRUE(WaitUntil("the main window reloaded after the write", [&] { return reloaded.count() > 0; }));
    EXPECT_TRUE(Codes(w).contains("000002")) << Codes(w).join(' ').toStdString();
    EXPECT_EQ(Codes(w).size(), 2);
}

// A second Quendal on the same account writes the trade file: this process's main window hears of
// it through the watch on the account folder (no write of its own tells it), shows the new trades,
// and keeps the fund the user had selected and the scroll position.
TEST_F(AccountWindows_, AnotherProcessesWriteReloadsAndKeepsTheSelection) {
    TArrAllRecord trades;
    for (int i = 1; i <= 40; ++i) trades.push_back(Buy(FormatFundCode(i).c_str(), "基金", 100 + i, 20070105 + i % 20));
    Save(trades);
    // The other process adds a fund ordered before the selected one (its row moves down by one).
    TLiveProcess other =
        AnotherQuendal([](TArrAllRecord& t) { InsertTrades(t, {Buy("000099", "基金九九", 10, 20070301)}); });
    TSuperviseInvest w;
    w.resize(900, 300);
    w.AccountPrefix = prefix_;
    w.RefreshAccount();
    w.show();
    auto rowOf = [&](const QString& code) {
        for (int r = 0; r < w.Model->rowCount(); ++r)
            if (w.Model->CellText(r, THoldingsModel::colCode) == code) return r;
        return -1;
    };
    const int row = rowOf("000007");
    ASSERT_GE(row, 0);
    w.TLInfo->setCurrentIndex(w.Model->index(row, THoldingsModel::colName));
    w.TLInfo->scrollTo(w.Model->index(row, THoldingsModel::colName), QAbstractItemView::PositionAtTop);
    const int scrolled = w.TLInfo->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    QSignalSpy reloaded(&w, &TSuperviseInvest::ReloadedAfterWrite);
    ASSERT_TRUE(other.Run());
    ASSERT_TRUE(WaitUntil("the main window reloaded after the other program's write", [&] { return reloaded.count() > 0; }));
    EXPECT_TRUE(Codes(w).contains("000099")) << Codes(w).join(' ').toStdString();
    EXPECT_EQ(Codes(w).size(), 41);
    ASSERT_TRUE(w.TLInfo->currentIndex().isValid());
    EXPECT_EQ(w.Model->CellText(w.TLInfo->currentIndex().row(), THoldingsModel::colCode), "000007");
    EXPECT_EQ(w.TLInfo->verticalScrollBar()->value(), scrolled);
}

// The same for the trade list: another process adds a trade dated after every other one (the
// period, which spanned every trade, widens to it; newest first, it lands at the top) and deletes
// an older one. The list shows both, the trade the user had selected stays selected and the scroll
// position stays.
TEST_F(AccountWindows_, AnotherProcessesWriteReloadsTheTradeListAndKeepsTheSelection) {
    TArrAllRecord trades;
    for (int i = 1; i <= 40; ++i) {
        const QDate d = QDate(2007, 1, 1).addDays(i);
        trades.push_back(Buy(FormatFundCode(i).c_str(), "基金", 100 + i, d.year() * 10000 + d.month() * 100 + d.day()));
    }
    Save(trades);
    TLiveProcess other = AnotherQuendal([](TArrAllRecord& t) {
        t.erase(t.begin() + 4);   // 000005
        InsertTrades(t, {Buy("000099", "基金九九", 10, 20070401)});
    });
    TCZZN list;
    list.resize(900, 300);
    list.Entry(prefix_, "所有基金");
    list.show();
    auto codes = [&list] {
        QStringList c;
        for (const TTradeListModel::TRow& r : list.Model->Rows()) c << QString::fromStdString(r.Trade.Code);
        return c;
    };
    const int row = int(codes().indexOf("000020"));
    ASSERT_GE(row, 0);
    list.TLInfo->setCurrentIndex(list.Model->index(row, TTradeListModel::colName));
    list.TLInfo->scrollTo(list.Model->index(row, TTradeListModel::colName), QAbstractItemView::PositionAtTop);
    const int scrolled = list.TLInfo->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    QSignalSpy reloaded(&list, &TCZZN::ReloadedAfterWrite);
    ASSERT_TRUE(other.Run());
    ASSERT_TRUE(WaitUntil("the trade list reloaded after the other program's write", [&] { return reloaded.count() > 0; }));
    EXPECT_EQ(codes().first(), "000099");
    EXPECT_FALSE(codes().contains("000005"));
    EXPECT_EQ(codes().size(), 40);
    ASSERT_TRUE(list.TLInfo->currentIndex().isValid());
    EXPECT_EQ(codes().at(list.TLInfo->currentIndex().row()), "000020");
    EXPECT_EQ(list.TLInfo->verticalScrollBar()->value(), scrolled);
}

// Out shares typed above what can be switched are capped, and the in shares follow: no value
// enters the other fund that did not leave this one.
TEST_F(AccountWindows_, SwitchCapRescalesTheInShares) {
    TFundBonus bonus;
    auto fund = [](const char* code, const char* name) {
        TFundBonusInfoRec r;
        r.Code = code;
        r.Name = name;
        r.FundType = 22;
        r.Status = 1;
        r.Extra = 7;
        return r;
    };
    bonus.Funds = {fund("000001", "基金一"), fund("000003", "基金三")};
    WritePacked("Data/Account/FundBonus.F10", WriteFundBonusPayload(bonus));
    Save({Buy("000001", "基金一", 1328.83)});
    TAddZhuanTou d;
    d.AccountPrefix = prefix_;
    d.InitDialog();
    d.ZhuanTouDate->setDate(QDate(2007, 3, 10));
    d.ZhuanChuJZ->setText("2.7614");
    d.ZhuanRuJZ->setText("1.2");
    d.ZhuanTouFee->setText("0.5");
    // In shares worked out for 4969.18 out shares, out shares then typed the same.
    d.ZhuanChuFE->setText("4969.18");
    d.ZhuanRuFE->setText("11378.53");
    d.ZhuanTouCB->setText("68.61");
    d.ZhuanTouOK->click();
    ASSERT_TRUE(d.Accepted);
    EXPECT_EQ(d.OutShares, 1328.83);
    EXPECT_EQ(d.InShares, RoundTo2(SwitchInShares(2.7614, 1328.83, 0.5, 1.2)));
    EXPECT_NEAR(d.InShares * 1.2, 1328.83 * 2.7614 * 0.995, 0.01);
    EXPECT_TRUE(MessageTexts().last().contains("1328.83"));
}

// Refusals: each with its message, the dialog left open, nothing accepted or written.
TEST_F(AccountWindows_, RefusalsWriteNothing) {
    Save({Buy("000001", "基金一", 1000, 20070301)});
    const auto before = Load();
    DialogToday() = [] { return 20070401; };
    struct Case {
        const char* what;
        std::function<bool()> run;   // true when accepted
        QString message;
    };
    const std::vector<Case> cases{
        {"purchase dated after today",
         [] {
             TAddShenGou d;
             d.InitDialog();
             d.TakeChosenCode("1");
             d.DateEdit->setDate(QDate(2007, 4, 2));
             d.JZEdit->setText("1.0");
             d.CBEdit->setText("100");
             d.FEEdit->setText("98.52");
             d.OKButton->click();
             return d.Accepted;
         },
         "交易日期不可晚于今天!"},
        {"purchase of shares that round to 0.00",
         [] {
             TAddShenGou d;
             d.InitDialog();
             d.TakeChosenCode("1");
             d.DateEdit->setDate(QDate(2007, 3, 2));
             d.JZEdit->setText("1.0");
             d.CBEdit->setText("0.01");
             d.FEEdit->setText("0.004");
             d.OKButton->click();
             return d.Accepted;
         },
         "持有份额项保留两位小数后不可为0.00或负数，请检查!"},
        {"dividend amount of 0.004",
         [] {
             TEditFenChai d;
             d.FundCode = "000001";
             d.FundName = "基金一";
             d.TradeType = ttCashDividend;
             d.TradeDate = 20070315;
             d.Shares = 5;
             d.DividendMode = 2;
             d.InitDialog();
             d.Edit_FE->setText("0.004");
             d.FenChaiOK->click();
             return d.Accepted;
         },
         "交易份额项保留两位小数后不可为0.00，请检查!"},
        {"redemption dated before the fund was bought",
         [this] {
             TAddShuHui d;
             d.AccountPrefix = prefix_;
             d.InitDialog();
             d.ShuHuiDate->setDate(QDate(2007, 2, 1));
             d.ShuHuiJZ->setText("1.0");
             d.ShuHuiFE->setText("100");
             d.ShuHuiOK->click();
             return d.Accepted;
         },
         "赎回生效日期当日该基金没有持有份额，无法赎回，请检查赎回日期!"},
        {"redemption dated after today",
         [this] {
             TAddShuHui d;
             d.AccountPrefix = prefix_;
             d.InitDialog();
             d.ShuHuiDate->setDate(QDate(2007, 5, 1));
             d.ShuHuiJZ->setText("1.0");
             d.ShuHuiFE->setText("100");
             d.ShuHuiOK->click();
             return d.Accepted;
         },
         "交易日期不可晚于今天!"},
        {"plan ending before it starts",
         [this] {
             TAddDinTou d;
             d.OpenAccount(prefix_);
             d.TakeChosenCode("1");
             d.a.StartYear->setCurrentText("2008");
             d.a.EndYear->setCurrentText("2007");
             d.a.Amount->setText("500");
             d.a.OK->click();
             TArrDinTouRecord plans;
             AccountHeader h;
             LoadPlans(d.AccountPrefix, h, plans);
             return !plans.empty();
         },
         "终止日期不可早于起始日期!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.entries.clear();
        EXPECT_FALSE(c.run());
        ASSERT_FALSE(MessageTexts().isEmpty());
        EXPECT_EQ(MessageTexts().last(), c.message);
    }
    const auto after = Load();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(SameTrade(after[0], before[0]));
    EXPECT_FALSE(FileExists(PlanFileName(prefix_)));
}

// A purchase dated after the newest net value the program has says which value it takes, and is
// stored only when the user goes on.
TEST_F(AccountWindows_, PurchaseAfterTheNewestNetValueSaysWhichValue) {
    WritePacked("Data/F10/Fund/LSJJJZ/000001/000001_2007.F10", hand::Year(2007, {{20070330, 1.25f}, {20070329, 1.2f}}));
    DialogToday() = [] { return 20090101; };
    TAddShenGou d;
    d.InitDialog();
    d.TakeChosenCode("1");
    d.DateEdit->setDate(QDate(2008, 6, 2));
    d.JZEdit->setText("1.2500");
    d.CBEdit->setText("1000");
    d.FEEdit->setText("788.18");
    messages_.answer = false;
    d.OKButton->click();
    EXPECT_FALSE(d.Accepted);
    ASSERT_FALSE(MessageTexts().isEmpty());
    EXPECT_TRUE(MessageTexts().last().contains("2007年03月30日")) << MessageTexts().last().toStdString();
    EXPECT_TRUE(MessageTexts().last().contains("1.2500"));
    messages_.answer = true;
    d.OKButton->click();
    EXPECT_TRUE(d.Accepted);
}

// A code typed faster than the lookup opens: the keys after the first are queued for the dialog's
// fund edit before the first one is handled, as a fast typist's keys go to the dialog while the
// window manager has not yet given the new lookup the focus. The running lookup takes each of them
// in order, Enter included; nothing is chosen that the keys do not name.
TEST_F(AccountWindows_, LookupTakesTheKeysSentToTheDialogWhileItOpens) {
    WritePacked("System/FundCodeTable.F10", WriteFundCodeTable({{1, "华夏成长", 1}, {100, "百号基金", 1}, {1000, "千号基金", 1},
                                                                {10, "十号基金", 1}}));
    struct Case {
        const char* Typed;
        const char* Code;
        const char* Shown;
    };
    for (const Case& c : {Case{"000100", "000100", "百号基金（000100）"}, Case{"001000", "001000", "千号基金（001000）"},
                          Case{"003003", "", ""}}) {
        SCOPED_TRACE(c.Typed);
        TAddShenGou d;
        d.InitDialog();
        d.show();
        for (char ch : std::string(c.Typed))
            QCoreApplication::postEvent(d.CodeNameEdit, new QKeyEvent(QEvent::KeyPress, Qt::Key_0 + (ch - '0'), Qt::NoModifier,
                                                                      QString(QChar(ch))));
        QCoreApplication::postEvent(d.CodeNameEdit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
        // The posted keys open the code lookup and close it; a lookup left open by a lost Enter
        // is closed, so that the case ends and fails.
        ModalWindow lookup("the code lookup opened by the typed digits", [](QWidget&) {},
                           {.Find = [] { return static_cast<QWidget*>(TKeyBoardFrm::Running()); },
                            .Close = std::chrono::seconds(20), .MayNotAppear = true});
        ASSERT_TRUE(WaitUntil("the code lookup closed and the chosen fund in the field", [&] { return !TKeyBoardFrm::Running() && d.CodeNameEdit->text() != TBuyTradeDialog::CodeHint; }));
        EXPECT_TRUE(lookup.Done());
        EXPECT_EQ(d.FundCode, c.Code);
        EXPECT_EQ(d.CodeNameEdit->text(), c.Shown);
    }
}

}  // namespace
