// Another program holds the account's lock (a second copy of the account book in the middle of its
// own write, or one that hangs there): a window's change is refused with its message and nothing is
// written; once the lock is free the same change goes through.
#include "LiveProcess.h"
#include "QuendalFixture.h"
#include "frmEditOurFund.h"
#include "uAccountFiles.h"

namespace {

class LockBusy : public QuendalTest {};

TEST_F(LockBusy, TheFollowedFundsWindowSaysSoAndWritesNothing) {
    const std::string prefix = Path("Data/Account/tester");
    TEditOurFund w;
    w.Entry(prefix);
    w.ChosenCode = "000001";
    w.ChosenName = "示例成长混合";
    w.OurFundOKClick();
    ASSERT_EQ(w.Model->rowCount(), 1);
    std::vector<uint8_t> before;
    ASSERT_TRUE(ReadWholeFile(OurFileName(prefix), before));
    ASSERT_TRUE(MessageTexts().isEmpty());

    TLiveProcess other(TLiveProcess::HoldingLock(AccountLockFileName(prefix)));
    ASSERT_TRUE(other.Start() && other.WaitPaused());
    w.ChosenCode = "000002";
    w.ChosenName = "示例债券";
    w.OurFundOKClick();
    EXPECT_EQ(MessageTexts(), QStringList{"关注基金无法写入文件，文件未作改动。"});
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadWholeFile(OurFileName(prefix), after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(w.Model->rowCount(), 1);

    // The other program lets go: the same change is written.
    ASSERT_TRUE(other.Resume() && other.Succeeded());
    w.OurFundOKClick();
    EXPECT_EQ(MessageTexts().size(), 1);
    EXPECT_EQ(w.Model->rowCount(), 2);
}

}  // namespace
