#include "frmCCMX.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "ExcelExport.h"
#include "MessageService.h"
#include "records/uFundSsgk.h"
#include "uHoldings.h"
#include "uPluginLauncher.h"
#include "uQuendalServices.h"
#include "uTradeDialogParts.h"
#include "base/uTimeUtils.h"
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

    Actions.TradeList = [this](const QString& FundName) {
        if (AccountWindows().TradeList) AccountWindows().TradeList(this, AccountPrefix, FundName);
        // The trade list may have changed or deleted trades: the holdings follow at once.
        Reload();
    };
    ReloadOnAccountWrites(this, [this] { return AccountPrefix; }, [this] { Reload(); });
    Actions.ShowNetValue = [](const std::string& Code, const std::string& Name) { ShowFundNetValueForm(Code, Name); };
    Actions.ShowSales = [](const std::string& Code, const std::string& Name) { ShowFundSalesForm(Code, Name); };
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
        Holdings.clear();
        MessageService::current().error(AccountFileErrorText(e));
    }
    LoadLatestNav();
}

void TCCMX::LoadLatestNav() {
    const int32_t date = ::ApplyLatestNav(Holdings);
    if (date > 0) {
        LatestNavDate = date;
        const std::string text = TTimeUtil::DateToText(TTimeUtil::IntToDate(date));
        pnlHint->setText(QString::fromStdString("最新净值的日期是：" + (text.empty() ? std::string("-") : text)));
    }
    TFundSsgkData status;
    try {
        LoadFundSsgk(status);
    } catch (...) {
        status = TFundSsgkData{};
    }
    RefillKeepingPlace(TLInfo, Model, [&] { Model->Fill(Holdings, status, CheckShowHide->isChecked()); });
}

void TCCMX::CheckShowHideClick() { LoadLatestNav(); }

void TCCMX::TLInfoClick(const QModelIndex& Index) {
    ClickPending = true;
    TLInfoFocusedNodeChanged(Index);
}

void TCCMX::TLInfoFocusedNodeChanged(const QModelIndex& Index) {
    if (!ClickPending || !Index.isValid()) return;
    ClickPending = false;
    Model->SetHighlightRow(Index.row());
    RunHoldingsCellAction(*Model, Index.row(), Index.column(), Actions);
}

void TCCMX::DataExportClick() {
    if (!MessageService::current().question("提示", "您确定要将基金帐户持仓明细数据导出至EXCEL表中？")) return;
    TExcelSheet sheet;
    Model->FillExportSheet(sheet);
    sheet.CentreLastRow = Model->rowCount() + 2;
    ExportSheetOrReport(sheet);
}
