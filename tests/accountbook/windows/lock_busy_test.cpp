// Another program holds the account's lock (a second copy of the account book in the middle of its
// own write, or one that hangs there): a window's change is refused with its message and nothing is
// written; once the lock is free the same change goes through.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "QuendalFixture.h"
#include "base/uFileLock.h"
#include "frmEditOurFund.h"
#include "uAccountFiles.h"

namespace {

// A child process that takes the lock file's lock and keeps it until Release (or its end).
class LockHolder {
public:
    explicit LockHolder(const std::string& LockFile) {
        int locked[2], release[2];
        if (::pipe(locked) != 0 || ::pipe(release) != 0) return;
        FPid = ::fork();
        if (FPid == 0) {
            ::close(locked[0]);
            ::close(release[1]);
            // The lock as every program of the suite takes it.
            TFileLock lock(LockFile);
            if (!lock.Locked()) ::_exit(1);
            const char one = 1;
            if (::write(locked[1], &one, 1) != 1) ::_exit(1);
            char c;
            while (::read(release[0], &c, 1) < 0) {
            }
            ::_exit(0);
        }
        ::close(locked[1]);
        ::close(release[0]);
        FRelease = release[1];
        char c = 0;
        FLocked = FPid > 0 && ::read(locked[0], &c, 1) == 1;
        ::close(locked[0]);
    }
    ~LockHolder() { Release(); }
    bool Locked() const { return FLocked; }
    void Release() {
        if (FRelease >= 0) ::close(FRelease);
        FRelease = -1;
        if (FPid > 0) {
            int status = 0;
            ::waitpid(FPid, &status, 0);
        }
        FPid = -1;
    }

private:
    pid_t FPid = -1;
    int FRelease = -1;
    bool FLocked = false;
};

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

    LockHolder other(AccountLockFileName(prefix));
    ASSERT_TRUE(other.Locked());
    w.ChosenCode = "000002";
    w.ChosenName = "示例债券";
    w.OurFundOKClick();
    EXPECT_EQ(MessageTexts(), QStringList{"关注基金无法写入文件，文件未作改动。"});
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadWholeFile(OurFileName(prefix), after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(w.Model->rowCount(), 1);

    // The other program lets go: the same change is written.
    other.Release();
    w.OurFundOKClick();
    EXPECT_EQ(MessageTexts().size(), 1);
    EXPECT_EQ(w.Model->rowCount(), 2);
}

}  // namespace
