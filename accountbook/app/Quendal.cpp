// Quendal, the fund account book: the application with its title, the download center's
// variant, and the login window as the main form. Closing the login window ends the program.
#include <QApplication>

#include "base/MemoryReuse.h"
#include "frmCZZN.h"
#include "frmDinTou.h"
#include "frmInvestLogin.h"
#include "uAccountReports.h"
#include "uQtChinese.h"
#include "download/uDownCenter.h"
#include "uQuendalServices.h"

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();   // the heap policy of every program of the suite
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tirrowan基金帐户管理");
    QApplication::setApplicationDisplayName("Tirrowan基金帐户管理");
    InstallQtChinese();
    SetDownCenterVariant(TDownVariant::Quendal);
    InstallAccountReportWindows();
    AccountWindows().TradeList = [](QWidget* Owner, const std::string& Prefix, const QString& FundFilter) {
        TCZZN list(Owner);
        list.Entry(Prefix, FundFilter);
        list.exec();
    };
    // The regular-plan window and the dividend and split search.
    InstallPlanAndBonusWindows();
    // A damaged Account.dat stops the window's creation with the account book's message.
    const bool opened = TInvestLogin::Open([](TInvestLogin& Login) {
        Login.show();
        Login.exec();
    });
    return opened ? 0 : 1;
}
