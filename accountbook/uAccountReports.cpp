/*
 * Fills the account window hooks with one OpenModal instance per report window.
 */
#include "uAccountReports.h"

#include "frmCCMX.h"
#include "frmEditOurFund.h"
#include "frmLSYK.h"
#include "frmZCPZ.h"
#include "uQuendalServices.h"

namespace {
// The window lives on the stack: Entry loads the account, exec shows the window modally, and it is
// freed on return.
template <class TWindow>
void OpenModal(QWidget* Owner, const std::string& Prefix) {
    TWindow window(Owner);
    window.Entry(Prefix);
    window.exec();
}
}  // namespace

void InstallAccountReportWindows() {
    TAccountWindows& w = AccountWindows();
    w.HoldingsDetail = &OpenModal<TCCMX>;
    w.HistoricalProfit = &OpenModal<TLSYK>;
    w.AssetAllocation = &OpenModal<TZCPZ>;
    w.FollowedFunds = &OpenModal<TEditOurFund>;
}
