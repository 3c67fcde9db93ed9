// Another program is in the middle of its own write of the account list or of a trade file (it
// holds the lock) when the user acts in a window. A login only reads: it opens the account and
// writes nothing meanwhile. A change to the trades says the file is busy and writes nothing. Once
// the other program is done, the same action goes through and the other program's change is still
// there.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "LiveProcess.h"
#include "QuendalFixture.h"
#include "TradeRecords.h"
#include "frmCZZN.h"
#include "frmInvestLogin.h"
#include "uAccountFiles.h"
#include "uAccountList.h"

namespace {

constexpr int kBound = 30000;

bool PauseBeforeListWrite(TAtomicStep Step, const std::string& FileName) {
    if (Step == TAtomicStep::Write && FileName == AccountKeyFileName()) TLiveProcess::Pause();
    return true;
}

std::vector<uint8_t> Bytes(const std::string& FileName) {
    std::vector<uint8_t> b;
    ReadWholeFile(FileName, b);
    return b;
}

class HeldLock : public QuendalTest {};

TEST_F(HeldLock, LoginOpensWithoutWritingWhileTheListIsBusyAndLaterKeepsTheOtherAccount) {
    {
        TAccountBook setup;
        setup.Load();
        ASSERT_EQ(setup.AddAccount("示例帐户", "123456", 39000), TAccountResult::Ok);
    }
    // Another copy of the account book adds an account and is stopped before it writes the list.
    TLiveProcess other([] {
        SetAtomicWriteHook(PauseBeforeListWrite);
        TAccountBook book;
        return book.AddAccount("乙", "yi", 39001) == TAccountResult::Ok;
    });
    TInvestLogin w;
    std::vector<std::string> opened;
    w.OpenAccount = [&](TInvestLogin&, const std::string& prefix, const std::string&) { opened.push_back(prefix); };
    w.RzComboBox1->setCurrentText("示例帐户");
    w.PASSWORD->setText("123456");
    w.CHECK->setChecked(true);
    const std::vector<uint8_t> dat = Bytes(AccountDatFileName());

    ASSERT_TRUE(other.Start());
    ASSERT_TRUE(other.WaitPaused(kBound));
    messages_.entries.clear();
    w.RzBitBtn1->click();
    EXPECT_TRUE(MessageTexts().isEmpty());
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(Bytes(AccountDatFileName()), dat);

    ASSERT_TRUE(other.Resume());
    ASSERT_TRUE(other.Succeeded(kBound));
    messages_.entries.clear();
    w.RzBitBtn1->click();
    EXPECT_TRUE(MessageTexts().isEmpty());
    EXPECT_EQ(opened.size(), 2u);
    // The login wrote the list with the other program's account in it, and the window shows it.
    TAccountBook onDisk;
    onDisk.Load();
    ASSERT_EQ(onDisk.Accounts().size(), 2u);
    EXPECT_GE(onDisk.FindAccount("乙"), 0);
    EXPECT_EQ(onDisk.Accounts()[size_t(onDisk.FindAccount("示例帐户"))].RememberPassword, 1);
    EXPECT_EQ(w.TLInfo->topLevelItemCount(), 2);
}

TEST_F(HeldLock, TradeListSaysTheTradesAreBusyAndLaterKeepsTheOtherTrade) {
    const std::string prefix = Path("Data/Account/tester");
    const TAllRecord gone = MakeTrade(ttPurchaseFront, "000001", "基金一", 20070110, 1.2, 1000, 1.5);
    TAllRecord stays = MakeTrade(ttSubscribeFront, "000002", "基金二", 20070115, 1.0, 5000, 1.0);
    stays.Seq = 1;
    ASSERT_TRUE(SaveTrades(prefix, AccountHeader{}, {gone, stays}));
    WritePacked("Data/Account/101010_7000.F10", hand::LatestTable());
    const TAllRecord added = MakeTrade(ttRedeem, "000002", "基金二", 20070320, 1.12, 300, 0.5);
    // Another copy of the account book adds a trade and is stopped before it writes the file.
    TLiveProcess other([&] {
        return UpdateTrades(prefix, [&](TArrAllRecord& trades) {
                   trades.push_back(added);
                   trades.back().Seq = int32_t(trades.size() - 1);
                   TLiveProcess::Pause();
                   return true;
               }) == TUpdateResult::Written;
    });
    TCZZN w;
    ASSERT_TRUE(w.Entry(prefix, "所有基金"));
    const auto rowOf = [&](const TAllRecord& t) {
        for (int r = 0; r < w.Model->rowCount(); ++r)
            if (SameTrade(w.Model->Rows()[size_t(r)].Trade, t)) return r;
        return -1;
    };
    const std::vector<uint8_t> before = Bytes(TradeFileName(prefix));

    ASSERT_TRUE(other.Start());
    ASSERT_TRUE(other.WaitPaused(kBound));
    messages_.answer = true;
    messages_.entries.clear();
    w.TLInfoClick(rowOf(gone), TTradeListModel::colDelete);
    ASSERT_FALSE(messages_.entries.isEmpty());
    EXPECT_EQ(messages_.entries.last().text, "交易记录正被其他窗口写入，本次改动未能保存，请稍后再试。");
    EXPECT_EQ(messages_.entries.last().icon, MessageService::Icon::Error);
    EXPECT_EQ(Bytes(TradeFileName(prefix)), before);
    EXPECT_EQ(w.Model->rowCount(), 2);

    ASSERT_TRUE(other.Resume());
    ASSERT_TRUE(other.Succeeded(kBound));
    messages_.entries.clear();
    w.TLInfoClick(rowOf(gone), TTradeListModel::colDelete);
    ASSERT_EQ(messages_.entries.size(), 1);   // the question only
    AccountHeader header;
    TArrAllRecord trades;
    ASSERT_TRUE(LoadTrades(prefix, header, trades));
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_TRUE(SameTrade(trades[0], stays));
    EXPECT_TRUE(SameTrade(trades[1], added));
}

}  // namespace
