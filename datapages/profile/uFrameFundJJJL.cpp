/*
 * Shows the fund's managers in a seven-column table and a manager's résumé in a floating panel.
 * The constructor builds a title strip with the code field, a margined panel holding the table,
 * and a read-only memo inside the float made by MakeFloat, then creates the data item, whose
 * date-list change posts WM_F10_DATELIST. WMF10DateList refills the table from the item's Managers
 * under its lock, one row per manager in order, and sizes the panel to the visible page. A click
 * or a change of current cell runs TLInfoChangeNode, which opens the float for a name cell and
 * loads the résumé by row index.
 */
#include "profile/uFrameFundJJJL.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <mutex>

#include "kit/uF10Grid.h"
#include "kit/uFloatPanel.h"
#include "items/uFundProfileDataItems.h"
#include "kit/uPageColors.h"
#include "kit/uPageFormat.h"
#include "kit/uPageRegistry.h"
#include "kit/uProfilePageParts.h"

namespace {
constexpr int FrameWidth = 623;
constexpr int Margin = 12;
// The height pnlInfo is created with; it is also passed to FillVisiblePage together with whether
// the table has rows.
constexpr int EmptyInfoHeight = 53;
}

TFundJJJLFrame::TFundJJJLFrame(QWidget* Owner) : TChildBaseFrame(Owner) {
    setObjectName(QStringLiteral("FundJJJLFrame"));
    setFixedWidth(FrameWidth);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    pnlTop1 = ProfileParts::TitleStrip(this, "pnlTop1", 25, lblTitle, "lblTitle", QStringLiteral(" 基金经理 "));
    AddCodeField(static_cast<QHBoxLayout*>(pnlTop1->layout()));
    v->addWidget(pnlTop1);

    pnlCenter = ProfileParts::Panel(this, "pnlCenter", 0);
    auto* cv = new QVBoxLayout(pnlCenter);
    cv->setContentsMargins(Margin, Margin, Margin, Margin);
    cv->setSpacing(0);
    pnlInfo = ProfileParts::Panel(pnlCenter, "pnlInfo", EmptyInfoHeight);
    auto* iv = new QVBoxLayout(pnlInfo);
    iv->setContentsMargins(0, 0, 0, 0);
    TLInfo = new TF10Grid(pnlInfo, QStringLiteral("TLInfo"));
    TLInfo->SetColumns({80, 127, 107, 60, 64, 80, 80},
                       {QStringLiteral("姓名"), QStringLiteral("任职日期"), QStringLiteral("离职日期"), QStringLiteral("性别"),
                        QStringLiteral("出生日期"), QStringLiteral("学历"), QStringLiteral("国籍")});
    TLInfo->Bands()->SetShowColumnTitles(true);
    // The header band is fixed at its size hint once the column titles are on.
    TLInfo->Bands()->setFixedHeight(TLInfo->Bands()->sizeHint().height());
    TLInfo->Rules.DashZero = false;
    TLInfo->Rules.ValueAlign = Qt::AlignCenter;
    TLInfo->setWordWrap(false);
    TLInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Birth years are shown as the number with a year suffix, so a zero year reads "0年" and is
    // drawn as a dash; any cell with exactly that text gets the dash. Non-empty names are drawn as
    // underlined links, since those are the cells that open the résumé.
    TLInfo->OnCustomDrawCell = [this](int Row, int Column, bool, TCellLook& Look) {
        if (Look.Text == QStringLiteral("0年")) Look.Text = QStringLiteral("-");
        if (Column == 0 && !TLInfo->CellText(Row, 0).isEmpty()) {
            Look.Foreground = WinColor(PageColor::Link);
            Look.Underline = true;
        }
    };
    iv->addWidget(TLInfo);
    cv->addWidget(pnlInfo);
    v->addWidget(pnlCenter);
    WatchKeys(TLInfo);

    // The floating résumé.
    TFloatPanel fp = MakeFloat(this, QString(), QRect(0, 0, 329, 112), false, 0);
    MemoFloat = new QPlainTextEdit(pnlFloat);
    MemoFloat->setObjectName(QStringLiteral("MemoFloat"));
    MemoFloat->setReadOnly(true);
    MemoFloat->setFrameShape(QFrame::NoFrame);
    fp.Body->addWidget(MemoFloat, 1);
    WatchKeys(MemoFloat);
    // Both a change of current cell and a click open the résumé. The click path covers a click on
    // the name that is already current, for example after the float was hidden.
    connect(TLInfo, &TF10Grid::NodeChanged, this, [this] { TLInfoChangeNode(); });
    connect(TLInfo, &TF10Grid::CellClicked, this, [this] { TLInfoClick(); });

    auto item = TF10DataItem::Create<TFundJJJLDataItem>();
    item->OnDateListChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATELIST); };
    FItem = item.get();
    AdoptDataItem(std::move(item));
    LayoutFrame();
}

void TFundJJJLFrame::LayoutFrame() {
    // pnlCenter's top and bottom margins add 2 × 12 = 24 pixels to the title strip and pnlInfo.
    setFixedHeight(pnlTop1->height() + pnlInfo->height() + 2 * Margin);
}

void TFundJJJLFrame::WMF10DateList() {
    // The float is hidden first, because it shows the résumé of a row that the refill removes.
    pnlFloat->hide();
    TLInfo->setUpdatesEnabled(false);
    TLInfo->clear();
    bool hasData;
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const TFundJJJLData& d = FItem->Data;
        using namespace PageText;
        // Rows are added in the order of Managers, so a row's index equals its manager's index;
        // TLInfoChangeNode relies on this.
        for (const TFundJJJL& m : d.Managers)
            TLInfo->AddRow({Text(m.Name), Date(m.StartDate), Date(m.EndDate), Text(m.Sex),
                            QString::number(m.BirthYear) + QStringLiteral("年"), Text(m.Education), Text(m.Nationality)});
        hasData = !d.Managers.empty() && d.Lead != 0;
    }
    TLInfo->setUpdatesEnabled(true);
    // With rows the table panel fills the visible page, its margins included.
    FillVisiblePage(pnlInfo, EmptyInfoHeight, TLInfo->topLevelItemCount() > 0);
    if (hasData) HideNoData();
    else ShowNoData((pnlInfo->width() - pnlNoData->width()) / 2, -1);
}

void TFundJJJLFrame::TLInfoClick() {
    TLInfoChangeNode();
}

void TFundJJJLFrame::TLInfoChangeNode() {
    pnlFloat->hide();
    QTreeWidgetItem* item = TLInfo->currentItem();
    // Only a non-empty name in column 0 opens the float; any other cell leaves it hidden.
    if (!item || TLInfo->currentColumn() != 0 || item->text(0).isEmpty()) return;
    const int row = TLInfo->indexOfTopLevelItem(item);
    // Below and to the right of the name cell.
    const QRect cell = TLInfo->visualItemRect(item);
    // The right edge of column 0 and the line just under the row, both in viewport coordinates,
    // are mapped into the frame.
    const QPoint at = TLInfo->viewport()->mapTo(this, QPoint(TLInfo->header()->sectionViewportPosition(0) +
                                                                 TLInfo->header()->sectionSize(0),
                                                             cell.bottom() + 1));
    lblHeader->setText(item->text(0) + QStringLiteral(" 个人简历"));
    MemoFloat->clear();
    {
        std::lock_guard<std::recursive_mutex> lock(FItem->Lock());
        const auto& managers = FItem->Data.Managers;
        // The index is checked against Managers again under the lock, so a row whose manager is
        // gone leaves the memo empty.
        if (row >= 0 && row < int(managers.size())) MemoFloat->setPlainText(PageText::Text(managers[size_t(row)].Resume));
    }
    // As many lines as the résumé takes at the memo's width, plus two; never past the frame.
    const QFontMetrics fm(MemoFloat->font());
    // The memo's text width is the panel width minus 2, minus the document margin on both sides,
    // minus 4 more; with the initial 329 and a margin of 4 that gives 315.
    const int textWidth = pnlFloat->width() - 2 - 2 * int(MemoFloat->document()->documentMargin()) - 4;
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, textWidth), 1 << 20), Qt::TextWordWrap,
                                    MemoFloat->toPlainText());
    // An empty résumé counts 0 lines and any other at least 1; for example, a wrapped height of 75
    // with a line spacing of 15 gives 5 lines.
    const int lines = MemoFloat->toPlainText().isEmpty() ? 0 : std::max(1, r.height() / std::max(1, fm.lineSpacing()));
    int h = fm.height() * (lines + 2) + pnlHeader->height() + pnlFloatBottom->height();
    // The height is capped at the room below the point, but the cap is never under 112: with 300
    // pixels left h is at most 300, and with 60 left it is at most 112.
    h = std::min(h, std::max(112, height() - at.y()));
    pnlFloat->setGeometry(at.x(), at.y(), pnlFloat->width(), h);
    pnlFloat->show();
    pnlFloat->raise();
}

// The static registrar enters the frame as page 14 when the program's statics are initialised.
[[maybe_unused]] static TPageRegistrar regJJJL(uint8_t(14), MakePageEntry<TFundJJJLFrame>());
