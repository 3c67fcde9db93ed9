/*
 * Shows an account's holdings in a tree view over the shared holdings model, under a hint bar that
 * holds a show/hide checkbox and an export button. Entry stores the account prefix and calls
 * Reload. Reload folds the account's trades into Holdings, and LoadLatestNav then values them and
 * fills the view. Cell clicks pass through ClickPending into the Actions callbacks, and any write
 * to the account's files runs Reload again.
 */
#include "frmCCMX.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "MessageService.h"
#include "uHoldings.h"
#include "uPluginLauncher.h"
#include "uQuendalServices.h"
#include "uTradeDialogParts.h"
#include "uWebSearch.h"

TCCMX::TCCMX(QWidget* Owner) : QDialog(Owner) {
    setObjectName("CCMX");
    setWindowTitle("持仓明细");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    HelpLink = MakeAccountHelpLink(this);
    layout->addWidget(HelpLink);

    pnlHint = MakeHoldingsHintBar(this, "pnlHint", QString(), CheckShowHide, DataExport);
    layout->addWidget(pnlHint);

    // As in the main window: the selected row keeps the model's colours.
    TLInfo = AddHoldingsView(this, layout, Model);

    // Opens the trade list only when the account windows supply the hook, but reloads in either
    // case.
    Actions.TradeList = [this](const QString& FundName) {
        if (AccountWindows().TradeList) AccountWindows().TradeList(this, AccountPrefix, FundName);
        // The trade list may have changed or deleted trades: the holdings follow at once.
        Reload();
    };
    // The prefix is read through a lambda at each notice, so a later Entry for another account is
    // followed.
    ReloadOnAccountWrites(this, [this] { return AccountPrefix; }, [this] { Reload(); });
    Actions.ShowNetValue = [](const std::string& Code, const std::string& Name) { ShowFundNetValueForm(Code, Name); };
    Actions.ShowSales = [](const std::string& Code, const std::string& Name) { ShowFundSalesForm(Code, Name); };
    // The web search uses only the fund name; the code is ignored.
    Actions.SearchWeb = [](const std::string&, const std::string& Name) { SearchWebForFund(Name); };

    connect(CheckShowHide, &QCheckBox::clicked, this, &TCCMX::CheckShowHideClick);
    connect(DataExport, &QPushButton::clicked, this, &TCCMX::DataExportClick);
    connect(TLInfo, &QTreeView::clicked, this, &TCCMX::TLInfoClick);
    connect(TLInfo->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Current) { TLInfoFocusedNodeChanged(Current); });

    SizeForScreen(this, 1000, 600);
}

void TCCMX::Entry(const std::string& Prefix) {
    AccountPrefix = Prefix;
    Reload();
}

void TCCMX::Reload() {
    if (AccountPrefix.empty()) return;
    AccountNotice().Watch(AccountPrefix);
    try {
        Holdings = FoldHoldings(AccountPrefix);
    } catch (const std::exception& e) {
        // A file that cannot be folded leaves an empty table instead of the previous holdings.
        Holdings.clear();
        MessageService::current().error(AccountFileErrorText(e));
    }
    LoadLatestNav();
}

void TCCMX::LoadLatestNav() {
    // Only a positive date replaces LatestNavDate; a zero result keeps the date already known.
    if (const int32_t date = ApplyLatestNavToHint(Holdings, pnlHint); date > 0) LatestNavDate = date;
    FillHoldingsView(TLInfo, Model, Holdings, CheckShowHide->isChecked());
}

void TCCMX::CheckShowHideClick() { LoadLatestNav(); }

void TCCMX::TLInfoClick(const QModelIndex& Index) {
    ClickPending = true;
    TLInfoFocusedNodeChanged(Index);
}

void TCCMX::TLInfoFocusedNodeChanged(const QModelIndex& Index) {
    // A focus change with no click pending, such as one from the keyboard, runs nothing. The flag
    // is cleared before the action runs, so a focus change that happens meanwhile does not run it
    // a second time.
    if (!ClickPending || !Index.isValid()) return;
    ClickPending = false;
    RunClickedHoldingsCell(*Model, Index, Actions);
}

// The sheet centres every line from the headings on, the summary row's included.
void TCCMX::DataExportClick() { ExportHoldingsSheet(*Model, Model->rowCount() + 2); }
