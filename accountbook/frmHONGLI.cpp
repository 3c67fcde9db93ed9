/*
 * Reports the automatic dividend and split detection. DetectBonusRecords runs the detection for an
 * account, lists one row per returned record and says whether records were added.
 * FindMissingDividendsWindow shows the form modally only in that case; otherwise it turns the
 * detection outcome into a message. In both cases the records the detection counted again are
 * reported afterwards through TellAffectedRecords.
 */
#include "frmHONGLI.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "MessageService.h"
#include "base/uFormat.h"
#include "uFundEntry.h"
#include "base/uTimeUtils.h"
#include "uTradeDialogParts.h"

namespace {
// Formats with FormatF to the given number of decimals and returns a QString.
QString F(double Value, int Decimals) { return QString::fromStdString(FormatF(Value, Decimals)); }
}  // namespace

THONGLI::THONGLI(QWidget* Owner) : QDialog(Owner) {
    setObjectName("HONGLI");
    setWindowTitle("自动添加分红和拆分记录");
    auto* layout = new QVBoxLayout(this);
    Panel = new QLabel(
        "以下分红或拆分记录由系统根据您的基金持仓情况自动计算所得，对应的交易记录已加入您帐户的交易记录库中，"
        "如果您认为交易记录有修改的必要，请在［交易记录］窗口中进行修改或删除，每一条分红或拆分记录的修改或删除都会"
        "影响到后续的分红或拆分交易记录，所以请您慎重操作",
        this);
    Panel->setObjectName("Panel");
    Panel->setTextFormat(Qt::PlainText);
    Panel->setWordWrap(true);
    layout->addWidget(Panel);

    TLInfo = new QTreeWidget(this);
    TLInfo->setObjectName("TLInfo");
    SetupSmallList(TLInfo);
    TLInfo->setHeaderLabels({"基金名称", "基金代码", "交易日期", "交易份额", "交易类型", "分红方式", "交易净值", "分红标准",
                             "拆分比例", "现金分红", "再投份额", "拆后份额"});
    TLInfo->header()->setDefaultAlignment(Qt::AlignCenter);
    layout->addWidget(TLInfo, 1);
    connect(TLInfo, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* Item) { TLInfoClick(Item); });

    SizeForScreen(this, 812, 316);
}

bool THONGLI::DetectBonusRecords(const std::string& Prefix) {
    AccountPrefix = Prefix;
    Outcome = ::DetectBonusRecords(Prefix, Rows, &Recounted);
    FillBonusList();
    // An Added outcome counts only when rows came back, so an Added run with no rows does not show
    // the form.
    RecordsAdded = Outcome == TBonusOutcome::Added && !Rows.empty();
    return RecordsAdded;
}

void THONGLI::FillBonusList() {
    TLInfo->clear();
    for (const TBonusRow& r : Rows) {
        const std::string date = DateToCnText(IntToDate(r.Date));
        // Dividend mode 1 shows as reinvested, 2 as cash, and anything else as blank.
        QStringList cells{QString::fromStdString(r.Name),
                          QString::fromStdString(r.Code),
                          QString::fromStdString(date.empty() ? "-" : date),
                          F(r.Held, 2),
                          QString::fromStdString(TradeTypeName(r.TradeType)),
                          r.DividendMode == 1 ? "红利再投" : r.DividendMode == 2 ? "现金红利" : "",
                          F(r.Nav, 4),
                          F(r.PerUnit, 4),
                          F(r.Ratio, 4),
                          F(r.Cash, 4),
                          F(r.Reinvested, 4),
                          F(r.AfterSplit, 4)};
        auto* item = new QTreeWidgetItem(TLInfo, cells);
        for (int c = 0; c < cells.size(); ++c) item->setTextAlignment(c, Qt::AlignCenter);
    }
    FitSmallListColumns(TLInfo);
    PaintRows();
}

void THONGLI::TLInfoClick(QTreeWidgetItem* Item) {
    if (!Item) return;
    // Selection painting starts with the first click on a row; before that, PaintRows passes
    // false.
    SelectionShown = true;
    TLInfo->setCurrentItem(Item);
    PaintRows();
}

void THONGLI::PaintRows() { PaintSmallListRows(TLInfo, SelectionShown); }

// Outcomes not listed, such as Added or NothingNew, give an empty text; FindMissingDividendsWindow
// reads that as a search that ran.
QString THONGLI::OutcomeMessage(TBonusOutcome Outcome) {
    switch (Outcome) {
        case TBonusOutcome::NoTable:
        case TBonusOutcome::BadTable:
            return "尚未取得可用的基金分红拆分数据，本次未添加任何分红或拆分记录。请点击“手动刷新”重新下载后再试。";
        case TBonusOutcome::Unreadable:
            return "基金分红拆分数据文件暂时无法读取，本次未添加任何分红或拆分记录，请稍后再试。";
        case TBonusOutcome::BadTrades:
            return "交易记录文件无法读取或正被其他窗口写入，本次未添加任何分红或拆分记录。";
        case TBonusOutcome::NoLock:
            return "无法创建锁文件（文件夹不可写或磁盘已满），本次未添加任何分红或拆分记录。";
        case TBonusOutcome::WriteFailed:
            return "交易记录无法写入文件，本次未添加任何分红或拆分记录。";
        default: return {};
    }
}

TDividendSearch FindMissingDividendsWindow(QWidget* Owner, const std::string& Prefix,
                                           const std::function<int(QDialog&)>& Exec) {
    THONGLI form(Owner);
    if (form.DetectBonusRecords(Prefix)) {
        // Exec replaces form.exec when given, and its return value is ignored.
        if (Exec)
            Exec(form);
        else
            form.exec();
        // The recounted records are reported only after the form closes.
        TellAffectedRecords(form.Recounted, WaitingRecordsLead);
        return TDividendSearch::Added;
    }
    // With nothing added, the recounted records are still reported, before any outcome message. An
    // empty message means the search ran and found nothing new.
    TellAffectedRecords(form.Recounted, WaitingRecordsLead);
    const QString why = THONGLI::OutcomeMessage(form.Outcome);
    if (why.isEmpty()) return TDividendSearch::NothingNew;
    MessageService::current().information(why);
    return TDividendSearch::Failed;
}
