// The sample account of tools/sampledata, opened the way a user opens it: login with its
// password, the main window folds its trades, fetches the latest net values from the sample
// server and shows them.
#ifdef SAMPLEDATA_PATH
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "QuendalFixture.h"
#include "SampleWorldFixture.h"
#include "frmInvestLogin.h"
#include "frmManageInvest.h"
#include "records/uFundSsgk.h"
#include "uAccountFiles.h"
#include "base/AtomicFile.h"
#include "uHoldings.h"
#include "uPlanPurchases.h"

#include <filesystem>
#include <iostream>

namespace {

using SampleAccount = QuendalTest;

std::vector<uint8_t> FileContent(const std::string& File) {
    std::vector<uint8_t> bytes;
    ReadWholeFile(File, bytes);
    return bytes;
}

TEST_F(SampleAccount, OpensWithItsPasswordAndShowsTheLatestValues) {
    TSampleWorld sample(home_.string());
    ASSERT_TRUE(sample.Written());
    WriteText("System/config.ini", "[Server]\nHost=" + sample.BaseUrl() + "\n");

    TInvestLogin login;
    ASSERT_EQ(login.RzComboBox1->currentText(), "示例帐户");
    int checked = 0;
    login.OpenAccount = [&](TInvestLogin&, const std::string& prefix, const std::string& password) {
        TSuperviseInvest w;
        w.AccountPrefix = prefix;
        w.AccountPassword = password;
        QSignalSpy refilled(w.Timer1, &QTimer::timeout);
        w.RefreshAccount();
        ASSERT_TRUE(WaitUntil("the timer's tick after the sample's latest net values arrived", [&] { return refilled.count() > 0; }));
        EXPECT_EQ(w.LatestNavDate, 20070615);
        EXPECT_EQ(w.pnlRefreshHint->text().toStdString(), "最新净值的日期是：2007年06月15日");
        const int rows = w.Model->rowCount();
        ASSERT_GE(rows, 2);
        EXPECT_EQ(w.Model->CellText(rows - 1, THoldingsModel::colName), "所有基金汇总");
        for (int row = 0; row + 1 < rows; ++row) {
            EXPECT_EQ(w.Model->CellText(row, THoldingsModel::colExpand), "展开");
            EXPECT_EQ(w.Model->CellText(row, THoldingsModel::colCode).size(), 6);
        }
        ++checked;
    };
    login.PASSWORD->setText("12345");
    login.RzBitBtn1->click();
    EXPECT_EQ(MessageTexts(), QStringList{"密码输入错误!"});
    login.PASSWORD->setText("123456");
    login.RzBitBtn1->click();
    EXPECT_EQ(checked, 1);
}

// A regular plan for the sample's money-market fund from 2007-01 puts purchases before the split
// of 2007-04-02 that the account records: the split stays (counted again where the dividend table
// holds it, kept as it is where not), and no share of it is lost.
TEST_F(SampleAccount, APlanBeforeTheSplitKeepsIt) {
    ASSERT_TRUE(TSampleWorld::CopyProgramInto(home_.string()));
    // The fund's net-value history as the plan window would have fetched it.
    for (const auto& e : std::filesystem::recursive_directory_iterator(TSampleWorld::ServerTree())) {
        const std::string name = e.path().filename().string();
        if (e.path().parent_path().parent_path().filename() == "LSJJJZ" && name.starts_with("003003_20") &&
            name.size() == std::string("003003_2007.F10").size()) {
            const std::string to = NavHistoryFileName("003003", std::stoi(name.substr(7, 4)));
            std::filesystem::create_directories(std::filesystem::path(to).parent_path());
            std::filesystem::copy_file(e.path(), to, std::filesystem::copy_options::overwrite_existing);
        }
    }
    std::string prefix;
    ASSERT_TRUE(MakeAccountPrefix("示例帐户", prefix));
    const std::vector<uint8_t> account = FileContent(TradeFileName(prefix));
    const std::vector<uint8_t> table = FileContent(FundBonusFileName());
    auto shares = [](const TArrAllRecord& Trades) {
        for (const TCCMXRecord& h : FoldHoldings(Trades))
            if (h.Code == "003003") return h.Shares;
        return -1.0;
    };
    // The sample's table as it is, and with the split of 1.1 (5000 -> 5500) in it.
    for (bool splitInTable : {false, true}) {
        ASSERT_TRUE(WriteFileAtomic(TradeFileName(prefix), account));
        ASSERT_TRUE(WriteFileAtomic(FundBonusFileName(), table));
        TFundBonus bonus;
        ASSERT_TRUE(LoadSavedBonusTable(bonus));
        bool held = false;
        for (TFundBonusInfoRec& f : bonus.Funds) {
            if (f.Code != "003003") continue;
            held = true;
            std::erase_if(f.Events, [](const TBonusDetail& e) { return e.Date == 20070402; });
            if (splitInTable) f.Events.push_back({20070402, 2, 1.1, 1.0});
            f.EventCount = uint32_t(f.Events.size());
        }
        ASSERT_TRUE(held);
        ASSERT_TRUE(SavePayload(FundBonusFileName(), WriteFundBonusPayload(bonus)));

        AccountHeader header;
        TArrAllRecord trades;
        ASSERT_TRUE(LoadTrades(prefix, header, trades));
        const double before = shares(trades);
        const TDinTouRecord plan{.Code = "003003", .Name = "示例货币A", .TradeType = ttPlanPurchase, .FeeMode = 1,
                                 .DeductMode = 1, .StartMonth = 200701, .EndMonth = 200712, .DayOfMonth = 15,
                                 .Amount = 1000, .FeeRate = 0, .DividendMode = 1};
        const TPlanRunResult run = AddDuePlanPurchasesToFile(prefix, {plan}, 20070615, false, header, trades);
        ASSERT_TRUE(run.Written);
        ASSERT_GE(run.Added.size(), 4u);
        double planBefore = 0, planAfter = 0;
        for (const TAllRecord& t : run.Added) (t.TradeDate < 20070402 ? planBefore : planAfter) += t.Shares;
        const double after = shares(trades);
        const TAllRecord* split = nullptr;
        for (const TAllRecord& t : trades)
            if (t.Code == "003003" && t.TradeType == ttSplit) split = &t;
        ASSERT_NE(split, nullptr) << splitInTable;
        // Kept as it stands, or counted again with the purchases before it: none of its shares lost.
        EXPECT_NEAR(split->Shares, splitInTable ? (5000 + planBefore) * 1.1 : 5500, 0.005);
        EXPECT_NEAR(after, split->Shares - 1500 + planAfter, 0.005);
        std::cout << "split " << (splitInTable ? "in" : "not in") << " the table: 003003 shares before the plan "
                  << before << ", after " << after << " (split record " << split->Shares << ", "
                  << run.Added.size() << " plan purchases)\n"
                  << AffectedRecordsText(run.Affected);
    }
}

}  // namespace
#endif
