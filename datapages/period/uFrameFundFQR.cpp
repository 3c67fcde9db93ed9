/*
 * Builds the sponsors page: the sponsor list, a totals row kept under the list's columns, and a
 * floating read-only memo that shows a sponsor's profile. FillData refills the list and totals
 * from the period item under its lock, then sizes the panel to show every row; FillDateList
 * empties them. Any change of current row hides the memo. It reopens only on a "点击查看" cell, where
 * TLInfoChangeNode places it under that row and ShowProfile fills it and sizes it to the text.
 */
#include "period/uFrameFundFQR.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "kit/uF10Grid.h"
#include "kit/uFloatPanel.h"
#include "items/uFundPeriodDataItems.h"
#include "kit/uPageColors.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"
#include "uColumnFit.h"

namespace {
// One string is both written into cells and compared against when painting links and answering
// clicks, so the two always agree.
const QString ProfileLink = QStringLiteral("点击查看");
}

TFundFQRFrame::TFundFQRFrame(QWidget* Owner) : TReportPeriodFrame(Owner) {
    setObjectName(QStringLiteral("FundFQRFrame"));
    setFixedWidth(680);
    pnlTop1 = AddStrip(QStringLiteral("pnlTop1"), QStringLiteral(" 基金发起人 "), false);
    AddPeriodCombo(pnlTop1, QStringLiteral(" 报告期 "));

    pnlInfo = AddPanel(QStringLiteral("pnlInfo"));
    auto* v = new QVBoxLayout(pnlInfo);
    v->setContentsMargins(12, 0, 12, 0);
    v->setSpacing(0);
    pnlTop = new QWidget(pnlInfo);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(12);
    v->addWidget(pnlTop);
    TLInfo = new TF10Grid(pnlInfo, QStringLiteral("TLInfo"));
    TLInfo->SetColumns({180, 60, 90, 80, 60}, {QStringLiteral("发起人名称"), QStringLiteral("法定代表人"), QStringLiteral("持有份额(万份)"),
                                              QStringLiteral("占基金份额比例"), QStringLiteral("发起人简介")});
    TLInfo->Bands()->SetShowColumnTitles(true);
    TLInfo->Bands()->setFixedHeight(TLInfo->Bands()->sizeHint().height());
    TLInfo->Rules.ValueAlign = Qt::AlignCenter;
    TLInfo->SetColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    TLInfo->SetColumnAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    TLInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TLInfo->OnCustomDrawCell = [this](int Row, int Column, bool, TCellLook& Look) {
        // A sponsor with no profile shows "-" and is not drawn as a link.
        if (Column == 4 && TLInfo->CellText(Row, 4) == ProfileLink) MarkLink(Look);
    };
    WatchTable(TLInfo);
    v->addWidget(TLInfo, 1);
    pnlBottom = new QFrame(pnlInfo);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bv = new QVBoxLayout(pnlBottom);
    bv->setContentsMargins(0, 0, 0, 12);
    TLTotal = new TF10Grid(pnlBottom, QStringLiteral("TLTotal"));
    TLTotal->SetColumns({333, 125, 111, 85});
    TLTotal->header()->hide();
    TLTotal->SetNoScrollBars();
    TLTotal->Rules.Stripes = false;
    TLTotal->Rules.DashEmpty = false;
    // One fixed row: a caption in column 0, with the units and share sums written into columns 1
    // and 2 by FillData.
    TLTotal->AddRow({QStringLiteral("总       计"), QString(), QString(), QString()});
    TLTotal->SetColumnAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    TLTotal->SetColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    TLTotal->OnCustomDrawCell = [](int, int, bool, TCellLook& Look) { Look.Background = WinColor(PageColor::Label); };
    TLTotal->FitHeightToRows(1);
    // The totals stand under their columns: the caption under name and representative, the sums
    // under units and share, whatever width those columns take.
    const auto alignTotals = [this] {
        const QHeaderView* h = TLInfo->header();
        // The first totals column spans the name and representative columns; for example, with the
        // list's starting widths of 180 and 60, the totals get 240, 90, 80 and 60.
        const int widths[] = {h->sectionSize(0) + h->sectionSize(1), h->sectionSize(2), h->sectionSize(3), h->sectionSize(4)};
        for (int c = 0; c < 4; ++c) TLTotal->header()->resizeSection(c, widths[c]);
    };
    // The totals take the list's widths as they are: they ask for no room of their own.
    FollowColumnsOfAnotherView(TLTotal);
    alignTotals();
    connect(TLInfo->header(), &QHeaderView::sectionResized, this, alignTotals);
    WatchTable(TLTotal);
    bv->addWidget(TLTotal);
    pnlBottom->setFixedHeight(TLTotal->height() + 12);
    v->addWidget(pnlBottom);
    pnlInfo->setFixedHeight(72);
    AddBottom(QString(), 200);

    // The profile panel floats over the page.
    TFloatPanel fp = MakeFloat(this, QStringLiteral("发起人简介"), QRect(100, 80, 460, 200));
    MemoFloat = new QPlainTextEdit(pnlFloat);
    MemoFloat->setObjectName(QStringLiteral("MemoFloat"));
    MemoFloat->setReadOnly(true);
    fp.Body->addWidget(MemoFloat);
    WatchKeys(MemoFloat);

    connect(TLInfo, &TF10Grid::NodeChanged, this, [this](int o, int n) { TLInfoChangeNode(o, n); });
    connect(TLInfo, &TF10Grid::CellClicked, this, [this](int, int) { TLInfoClick(); });

    FItem = CreatePeriodItem<TfundFQRDataItem>();
    LayoutFrame();
}

void TFundFQRFrame::FillDateList() {
    pnlFloat->hide();
    TLInfo->clear();
    // Both sums are blanked, so a new period never shows the previous period's totals.
    TLTotal->SetCell(0, 1, QString());
    TLTotal->SetCell(0, 2, QString());
    FillCombo();
}

void TFundFQRFrame::FillData() {
    pnlFloat->hide();
    TLInfo->clear();
    TLTotal->SetCell(0, 1, QString());
    TLTotal->SetCell(0, 2, QString());
    TLInfo->setUpdatesEnabled(false);
    bool hasList;
    uint32_t lead;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TFundFQRData& d = FItem->Data;
        // Running sums of every sponsor's units and share; they are written to the totals only
        // when at least one sponsor exists, so an empty list leaves them blank.
        double units = 0;
        float share = 0;
        for (const TFundFQR& s : d.Sponsors) {
            TLInfo->AddRow({PageText::Text(s.Name), PageText::Text(s.LegalRep), PageText::N(s.Units), PageText::Percent(s.Share),
                            s.Intro.empty() ? QStringLiteral("-") : ProfileLink});
            units += s.Units;
            share += s.Share;
        }
        hasList = !d.Sponsors.empty();
        lead = d.Lead;
        if (hasList) {
            TLTotal->SetCell(0, 1, PageText::N(units));
            TLTotal->SetCell(0, 2, PageText::Percent(share));
        }
    }
    TLInfo->setUpdatesEnabled(true);
    if (!hasList) {
        pnlInfo->setFixedHeight(72);
    } else {
        // Tall enough for every row: the list shows whole, without scrolling.
        TLInfo->doItemsLayout();
        // The height is the rows' bottom plus 13 pixels, the top spacer and the totals panel;
        // doItemsLayout first makes RowsBottom measure the new rows.
        pnlInfo->setFixedHeight(TLInfo->RowsBottom() + 13 + pnlTop->height() + pnlBottom->height());
    }
    ApplyNoDataRule(hasList, lead, pnlInfo);
}

void TFundFQRFrame::TLInfoChangeNode(int, int NewRow) {
    pnlFloat->hide();
    // The memo stays hidden unless the current cell is a "点击查看" cell; this check runs on every row
    // change, key moves included, not only on clicks.
    if (NewRow < 0 || TLInfo->currentColumn() != 4 || TLInfo->CellText(NewRow, 4) != ProfileLink) return;
    const QRect r = TLInfo->visualItemRect(TLInfo->topLevelItem(NewRow));
    // The x position stays; y is the row's bottom edge taken through the viewport, list and panel
    // offsets, so the memo opens just below the row.
    pnlFloat->move(pnlFloat->x(), TLInfo->y() + TLInfo->viewport()->y() + r.bottom() + pnlInfo->y());
    ShowProfile(NewRow);
}

void TFundFQRFrame::TLInfoClick() {
    const int row = TLInfo->currentItem() ? TLInfo->indexOfTopLevelItem(TLInfo->currentItem()) : -1;
    TLInfoChangeNode(-1, row);
}

void TFundFQRFrame::ShowProfile(int Index) {
    MemoFloat->clear();
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        // The index is checked against Sponsors under the lock; when it is out of range, the memo
        // stays empty.
        if (Index >= 0 && size_t(Index) < FItem->Data.Sponsors.size())
            MemoFloat->setPlainText(PageText::Text(FItem->Data.Sponsors[size_t(Index)].Intro));
    }
    const int lines = MemoFloat->document()->lineCount();
    // The panel is as tall as the text plus two spare lines, the header and the bottom strip; for
    // example, 3 lines at 16 pixels give 80 pixels plus those two.
    pnlFloat->setFixedHeight(MemoFloat->fontMetrics().height() * (lines + 2) + pnlHeader->height() + pnlFloatBottom->height());
    pnlFloat->show();
    pnlFloat->raise();
}

// Registered by class name rather than by a page number.
[[maybe_unused]] static TPageRegistrar regFQR("TFundFQRFrame", MakePageEntry<TFundFQRFrame>());
