// The sample account of tools/sampledata, opened the way a user opens it: login with its
// password, the main window folds its trades, fetches the latest net values from the sample
// server and shows them.
#ifdef SAMPLEDATA_PATH
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "QuendalFixture.h"
#include "RunTool.h"
#include "frmInvestLogin.h"
#include "frmManageInvest.h"

namespace {

using SampleAccount = QuendalTest;

TEST_F(SampleAccount, OpensWithItsPasswordAndShowsTheLatestValues) {
    auto r = RunTool(std::string(SAMPLEDATA_PATH) + " --server '" + Path("server") + "' --program '" + home_.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    LoopbackServer sampleServer(Path("server") + "/");
    WriteText("System/config.ini", "[Server]\nHost=" + sampleServer.BaseUrl() + "\n");

    TInvestLogin login;
    ASSERT_EQ(login.RzComboBox1->currentText(), "示例帐户");
    int checked = 0;
    login.OpenAccount = [&](TInvestLogin&, const std::string& prefix, const std::string& password) {
        TSuperviseInvest w;
        w.AccountPrefix = prefix;
        w.AccountPassword = password;
        w.RefreshAccount();
        ASSERT_TRUE(WaitFor([&] { return w.LatestNavDate != 0; }));
        EXPECT_TRUE(w.pnlRefreshHint->text().startsWith("最新净值的日期是："));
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

}  // namespace
#endif
