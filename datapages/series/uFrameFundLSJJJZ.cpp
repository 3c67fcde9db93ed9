/*
 * Hosts the fund net-value history view under a title bar that holds a web-search button and the
 * code field. The data item's three callbacks only post messages. Their handlers pass the work to
 * the view: the date list fills the year list, the extra message updates the trend, and the data
 * message fills the table and then resizes the page. Choosing a year in the view calls the item's
 * SetYear through the callback given in the constructor. Table cells are painted by a striped
 * delegate, and ShownText uses the same look function, so it returns the text that is drawn.
 */
#include "series/uFrameFundLSJJJZ.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

#include "kit/uF10Host.h"
#include "kit/uF10CellDelegate.h"
#include "items/uFundSeriesDataItems.h"
#include "uLsjzView.h"
#include "kit/uPageColors.h"
#include "kit/uPageRegistry.h"
#include "uWebSearch.h"

namespace {
constexpr int TitleHeight = 40;
constexpr int PageWidth = 737;

// The page's table look: white and light-yellow stripes, the selected row in the selection
// colour, "-" for an empty or zero text.
TCellLook NetValueCellLook(const QModelIndex& Index, bool Selected) {
    TCellRules rules;
    rules.ValueAlign = Qt::Alignment(Index.data(Qt::TextAlignmentRole).toInt());
    // A cell with no alignment in its model data is drawn left-aligned and vertically centred.
    if (!rules.ValueAlign) rules.ValueAlign = Qt::AlignLeft | Qt::AlignVCenter;
    return DefaultCellLook(rules, Index.row(), Index.column(), Selected, Index.data(Qt::DisplayRole).toString());
}

class TStripedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        const TCellLook look = NetValueCellLook(Index, Option.state.testFlag(QStyle::State_Selected));
        Painter->save();
        Painter->fillRect(Option.rect, look.Background);
        Painter->setPen(look.Foreground);
        // The text is inset 4 px on each side, and each cell then gets a grid line along its
        // bottom edge.
        Painter->drawText(Option.rect.adjusted(4, 0, -4, 0), int(look.Align), look.Text);
        Painter->setPen(WinColor(PageColor::GridLine));
        Painter->drawLine(Option.rect.bottomLeft(), Option.rect.bottomRight());
        Painter->restore();
    }
};
}  // namespace

TFundLSJJJZFrame::TFundLSJJJZFrame(QWidget* Owner) : TChildBaseFrame(Owner) {
    setObjectName(QStringLiteral("FundLSJJJZFrame"));
    setFixedWidth(PageWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetNoConstraint);

    pnlTop1 = new QFrame(this);
    pnlTop1->setObjectName(QStringLiteral("pnlTop1"));
    pnlTop1->setFixedHeight(TitleHeight);
    auto* top = new QHBoxLayout(pnlTop1);
    top->setContentsMargins(2, 0, 4, 0);
    top->setSpacing(4);
    top->addWidget(MakeTitleMark(pnlTop1));
    top->addWidget(MakeTitleLabel(pnlTop1, QStringLiteral("lblTitle"), QStringLiteral(" 基金净值 ")));
    RzBitBtn1 = new QPushButton(pnlTop1);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn1->setFixedWidth(280);
    top->addWidget(RzBitBtn1);
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    AddCodeField(top);
    column->addWidget(pnlTop1);

    View = new TLsjzView(this);
    column->addWidget(View);
    View->TLNetValue->setItemDelegate(new TStripedCellDelegate(View->TLNetValue));
    View->TLNetValue->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #F3F3F3; }"));
    WatchKeys(View->TLNetValue);
    WatchKeys(View->HintMemo);

    auto item = TF10DataItem::Create<TFundLSJJJZDataItem>();
    item->OnDateListChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATELIST); };
    item->OnDataChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_DATA); };
    item->OnTrendChanged = [this](TF10DataItem&) { PostF10Message(WM_F10_EXTRA); };
    FItem = item.get();
    AdoptDataItem(std::move(item));
    TFundLSJJJZDataItem* raw = FItem;
    // The callback captures the data item, not the frame, and passes the chosen year straight to
    // SetYear.
    View->SetSource(raw, [raw](uint16_t Year) { raw->SetYear(Year); });
    View->ResetValues();
    // The first height is the sum of the title bar and the view's three panels; FitToWindow
    // replaces it after a fill.
    setFixedHeight(TitleHeight + View->pnlChart->height() + View->RzPanel1->height() + View->pnlTL->height());
}

void TFundLSJJJZFrame::SetCode(int32_t ACode) {
    // The button names the fund as the window's title shows it.
    QString name, code;
    // Without a host window, the name and code stay empty and the button shows empty parentheses.
    if (IF10Host* w = F10Window()) {
        name = w->TitleFundName();
        code = w->TitleFundCode();
    }
    RzBitBtn1->setText(QStringLiteral("搜索＜") + name + "(" + code + ")" + QStringLiteral("＞最新资讯信息"));
    TChildBaseFrame::SetCode(ACode);
}

QString TFundLSJJJZFrame::ShownText(int Row, int Column) const {
    QTreeWidget* t = View->TLNetValue;
    // It builds the look with Selected set to false, so the result does not depend on the current
    // selection.
    return NetValueCellLook(t->model()->index(Row, Column), false).Text;
}

void TFundLSJJJZFrame::RzBitBtn1Click() {
    // Without a host window the click does nothing.
    if (IF10Host* w = F10Window()) SearchWebForFund(w->TitleFundName().toStdString());
}

void TFundLSJJJZFrame::WMF10DateList() { View->FillYearList(); }

void TFundLSJJJZFrame::WMF10Extra() { View->UpdateTrend(); }

void TFundLSJJJZFrame::WMF10Data() { FillValueTable(); }

void TFundLSJJJZFrame::FillValueTable() {
    const bool shown = View->FillValueTable();
    // The page is fitted before the no-data decision, so the notice is placed using the table
    // panel's final geometry.
    FitToWindow(View->TLNetValue->topLevelItemCount());
    if (shown) HideNoData();
    else ShowNoData((View->pnlTL->width() - pnlNoData->width()) / 2, TitleHeight + View->pnlTL->y() + 60);
}

void TFundLSJJJZFrame::FitToWindow(int Rows) {
    // Without rows the view has already shrunk its table panel; nothing else changes.
    if (Rows == 0) return;
    // The chart takes 0.4 of the height the two bars leave, the table the rest: the page fills
    // the window without an outer scroll bar.
    const int h = ScrollBoxHeight() - View->RzPanel1->height() - pnlTop1->height();
    // A window too short to leave room for the chart and table leaves the heights unchanged.
    if (h <= 0) return;
    // For example, h = 500 gives the chart 200 px and the table 300 px.
    const int chart = int(std::nearbyint(0.4 * h));
    View->pnlChart->setFixedHeight(chart);
    View->pnlTL->setFixedHeight(h - chart);
    setFixedHeight(TitleHeight + View->RzPanel1->height() + h);
    // Activating the layout applies the new fixed heights immediately, instead of on the next
    // event.
    layout()->activate();
}

void TFundLSJJJZFrame::LayoutPage() { FitToWindow(View->TLNetValue->topLevelItemCount()); }

// Registers the frame under page number 27.
[[maybe_unused]] static TPageRegistrar regLSJJJZ(27, MakePageEntry<TFundLSJJJZFrame>());
