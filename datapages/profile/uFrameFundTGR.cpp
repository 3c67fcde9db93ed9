/*
 * Shows one fund custodian's record as a table of eleven fixed rows, whose captions and sizes come
 * from the Design handed to the base frame, plus a floating grid of the custodian's funds. The
 * data item's date-list callback posts a message, and WMF10DateList reads the item's Data under
 * the item's recursive lock and formats the eleven fields for ShowValues. Moving to or clicking
 * the custodian's name in row 0, column 1 fills the floating grid from the record's funds, grouped
 * by management company. Every read of FItem->Data holds that lock.
 */
#include "profile/uFrameFundTGR.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <mutex>

#include "kit/uF10Grid.h"
#include "kit/uFloatPanel.h"
#include "items/uFundProfileDataItems.h"
#include "kit/uPageColors.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"

namespace {
const TCompanyProfileFrame::TDesign Design{
    QStringLiteral(" 基金托管人 "),
    QStringLiteral("基金托管人"),
    90,
    455,
    {QStringLiteral("托管人名称"), QStringLiteral("设立日期"), QStringLiteral("法人代表"), QStringLiteral("注册资本(亿元)"),
     QStringLiteral("注册地址"), QStringLiteral("负责人"), QStringLiteral("联系人"), QStringLiteral("邮编"),
     QStringLiteral("电话"), QStringLiteral("传真"), QStringLiteral("简介")},
};
}

TFundTGRFrame::TFundTGRFrame(QWidget* Owner) : TCompanyProfileFrame(Owner, Design) {
    setObjectName(QStringLiteral("FundTGRFrame"));
    auto item = TF10DataItem::Create<TFundTGRDataItem>();
    // The callback does no drawing itself: it posts WM_F10_DATELIST, so the table is filled later
    // in WMF10DateList.
    item->OnDateListChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATELIST); };
    // The raw pointer has to be taken before the move, because item no longer holds the object
    // once AdoptDataItem has it.
    FItem = item.get();
    AdoptDataItem(std::move(item));

    // The custodian's name is drawn as a link.
    TLDetail->OnCustomDrawCell = [this](int Row, int Column, bool, TCellLook& Look) {
        if (Column == 1 && Row == ProfileRow()) Look.Align = Qt::AlignLeft | Qt::AlignVCenter;
        // This styling matches the condition in TLDetailChangeNode: only a non-empty name in row
        // 0, column 1 looks like a link, and only that cell opens the list.
        if (Column == 1 && Row == 0 && !TLDetail->CellText(0, 1).isEmpty()) {
            Look.Foreground = WinColor(PageColor::Link);
            Look.Underline = true;
        }
    };
    connect(TLDetail, &TF10Grid::NodeChanged, this, [this](int o, int n) { TLDetailChangeNode(o, n); });
    connect(TLDetail, &TF10Grid::CellClicked, this, [this](int, int) { TLDetailClick(); });

    TFloatPanel fp = MakeFloat(this, QString(), QRect(107, 92, 454, 444), false, 0);
    RzPanel2 = pnlFloatBottom;
    RzPanel2->setObjectName(QStringLiteral("RzPanel2"));
    TLFloat = new TF10Grid(pnlFloat, QStringLiteral("TLFloat"));
    TLFloat->SetColumns({150, 111, 50}, {QStringLiteral("基金管理公司"), QStringLiteral("基金名称"), QStringLiteral("基金代码")});
    TLFloat->Bands()->SetShowColumnTitles(true);
    TLFloat->Bands()->setFixedHeight(TLFloat->Bands()->sizeHint().height());
    // Column 0, the company, is the grid's label column; the fund name and code are plain values.
    TLFloat->Rules.LabelColumns = {0};
    TLFloat->Rules.DashZero = false;
    TLFloat->Rules.DashEmpty = false;
    TLFloat->setWordWrap(false);
    TLFloat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    WatchKeys(TLFloat);
    fp.Body->addWidget(TLFloat, 1);
}

void TFundTGRFrame::WMF10DateList() {
    // Any list still open belongs to the previous record, so it is hidden before the new values
    // arrive.
    pnlFloat->hide();
    QStringList values;
    bool hasData;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TFundTGRData& d = FItem->Data;
        using namespace PageText;
        // The order must follow the Design's eleven row captions, from the custodian's name down
        // to its introduction.
        values = {Text(d.Name), Date(d.FoundDate), Text(d.LegalRep), N(d.Capital), Text(d.Address), Text(d.Principal),
                  Text(d.Contact), Text(d.PostCode), Text(d.Phone), Text(d.Fax), Text(d.Intro)};
        // The no-data state comes from Lead alone: a zero Lead counts as no record, even when some
        // text fields are filled.
        hasData = d.Lead != 0;
    }
    ShowValues(values, hasData);
}

void TFundTGRFrame::TLDetailChangeNode(int, int NewRow) {
    pnlFloat->hide();
    // Any other row, column or an empty name only closes the list.
    if (NewRow == 0 && TLDetail->currentColumn() == 1 && !TLDetail->CellText(0, 1).isEmpty()) OpenFloatList();
}

void TFundTGRFrame::TLDetailClick() {
    // A click is handled as a row change, with -1 as the old row, or -1 as the new row when no
    // item is current.
    const int row = TLDetail->currentItem() ? TLDetail->indexOfTopLevelItem(TLDetail->currentItem()) : -1;
    TLDetailChangeNode(-1, row);
}

void TFundTGRFrame::OpenFloatList() {
    lblHeader->setText(QStringLiteral("托管在 ") + TLDetail->CellText(0, 1) + QStringLiteral(" 的基金及其基金管理公司名录"));
    TLFloat->clear();
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        for (const TFundTGR_Fund& f : FItem->Data.Funds) {
            const QString company = PageText::Text(f.Manager);
            int found = -1;
            // Only the first row of a company holds its name, so this search finds that group's
            // head row.
            for (int r = 0; r < TLFloat->topLevelItemCount(); ++r)
                if (TLFloat->CellText(r, 0) == company) {
                    found = r;
                    break;
                }
            auto* item = new QTreeWidgetItem;
            item->setText(0, found < 0 ? company : QString());
            item->setText(1, PageText::Text(f.FundName));
            item->setText(2, PageText::Text(f.FundCode));
            // A new company is appended at the end. A repeat goes right under its head row, so
            // later funds of one company appear in reverse order. For example, funds A1 (M), B1
            // (N), A2 (M), A3 (M) give the rows M A1, A3, A2, N B1.
            if (found < 0) TLFloat->addTopLevelItem(item);
            else TLFloat->insertTopLevelItem(found + 1, item);
        }
    }
    pnlFloat->show();
    // raise keeps the float above the table it overlaps.
    pnlFloat->raise();
}

// Registers the frame under page number 16.
[[maybe_unused]] static TPageRegistrar regTGR(uint8_t(16), MakePageEntry<TFundTGRFrame>());
