/*
 * Builds the shared frame of the report-period pages. The constructor makes a margin-free column,
 * and the Add helpers append title strips, the period combo, framed panels and a closing strip to
 * it. LayoutFrame then fixes the frame's height to their sum. The combo and the period calls go
 * through the three function members that CreatePeriodItem binds; until then FillCombo shows only
 * the placeholder, SelectPeriod just stores Period, and ItemPeriod returns 0. Free helpers for pie
 * colours, the unit button and floating-panel placement live here too.
 */
#include "kit/uReportPeriodFrame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <QScrollArea>
#include <QStyle>

#include "kit/uF10Host.h"
#include "kit/uF10Grid.h"
#include "kit/uPageColors.h"
#include "kit/uPageFormat.h"
#include "kit/uRoundedBorder.h"

namespace {
// The note under a page, wrapped to the width of its panel. Its height comes from that width
// (QLabel's heightForWidth, one layout of the text) and its panel has a fixed height, so its own
// size hints place nothing: they ask for one character's width and one line. (QLabel works them
// out by laying the whole text out at several trial widths and once a character a line, the
// most text work of a page's first show.)
class TNoteLabel : public QLabel {
public:
    using QLabel::QLabel;
    // The result is the widest glyph plus the contents margins and twice margin() across, and one
    // line high. With maxWidth 12 and no margins, for example, it asks for 12 pixels by one line
    // height.
    QSize minimumSizeHint() const override {
        const QFontMetrics fm(font());
        const QMargins m = contentsMargins();
        return QSize(fm.maxWidth() + m.left() + m.right() + 2 * margin(), fm.height() + m.top() + m.bottom() + 2 * margin());
    }
    // Returning the same cheap hint keeps the layout from ever calling QLabel's own hint, which
    // lays out the whole text.
    QSize sizeHint() const override { return minimumSizeHint(); }
};
}  // namespace

// Because of SetNoConstraint the layout never sizes the frame from its children; LayoutFrame sets
// the height itself.
TReportPeriodFrame::TReportPeriodFrame(QWidget* Owner) : TChildBaseFrame(Owner) {
    Column = new QVBoxLayout(this);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->setSpacing(0);
    Column->setSizeConstraint(QLayout::SetNoConstraint);
}

// Period is stored first, so it keeps the chosen value even when no item is bound and FSetPeriod
// is empty.
void TReportPeriodFrame::SelectPeriod(int32_t Value) {
    Period = Value;
    if (FSetPeriod) FSetPeriod(Value);
}

int32_t TReportPeriodFrame::ItemPeriod() const {
    return FItemPeriod ? FItemPeriod() : 0;
}

// The change runs from the user's choice and from FillCombo; it never sees the combo empty,
// because FillCombo always adds at least the placeholder.
void TReportPeriodFrame::ComboDateListChange() {
    const int i = ComboDateList->currentIndex();
    // currentIndex is -1 when the combo has no current item, so there is nothing to read.
    if (i < 0) return;
    const int32_t v = ComboDateList->itemData(i).toInt();
    // The placeholder carries 0, so choosing it loads no period.
    if (v != 0) SelectPeriod(v);
}

void TReportPeriodFrame::FillCombo() {
    ComboDateList->clear();
    // FDateList copies the item's dates under the item's lock, so the loop below runs on a private
    // copy.
    const std::vector<uint32_t> dates = FDateList ? FDateList() : std::vector<uint32_t>{};
    // Each entry shows the formatted date and keeps the raw date value as its item data, which
    // ComboDateListChange reads back.
    for (uint32_t d : dates) ComboDateList->addItem(PageText::Date(int32_t(d)), int32_t(d));
    if (ComboDateList->count() == 0) ComboDateList->addItem(EmptyListText, 0);
    ComboDateList->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, and only activated is connected. The change is
    // therefore called directly; without it a new list would load nothing.
    ComboDateListChange();
}

void TReportPeriodFrame::ApplyNoDataRule(bool HasList, uint32_t Lead, QWidget* MainPanel) {
    // LayoutFrame runs first, so the frame's height and its panels' geometry are current before
    // MainPanel's width is used below.
    LayoutFrame();
    if (HasList && Lead != 0 && ItemPeriod() != 0) HideNoData();
    else ShowNoData((MainPanel->width() - pnlNoData->width()) / 2, -1);
}

void TReportPeriodFrame::MarkFocus(const TF10Grid* Grid, int Row, TCellLook& Look) const {
    // No mark is drawn before NodeChanged is set, or while the grid has no current item.
    if (!NodeChanged || !Grid->currentItem()) return;
    // Only the top-level index is compared, so a current child item never matches Row.
    if (Grid->indexOfTopLevelItem(Grid->currentItem()) == Row) Look.Background = WinColor(PageColor::Yellow);
}

void TReportPeriodFrame::MarkLink(TCellLook& Look) {
    Look.Foreground = WinColor(PageColor::Link);
    Look.Underline = true;
}

QFrame* TReportPeriodFrame::AddStrip(const QString& Name, const QString& Title, bool CodeField) {
    auto* strip = new QFrame(this);
    strip->setObjectName(Name);
    // The fixed height lets LayoutFrame count the strip through its maximumHeight.
    strip->setFixedHeight(25);
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(2, 0, 2, 0);
    h->setSpacing(2);
    h->addWidget(MakeTitleMark(strip));
    h->addWidget(MakeTitleLabel(strip, QStringLiteral("lbl") + Name, Title));
    h->addWidget(MakeTitleMark(strip));
    // The stretch pushes anything added to the strip later, such as AddPeriodCombo's caption and
    // combo, to its right end.
    if (CodeField) AddCodeField(h);
    else h->addStretch(1);
    Column->addWidget(strip);
    return strip;
}

void TReportPeriodFrame::AddPeriodCombo(QFrame* Strip, const QString& Caption, const QString& ComboName) {
    // The cast relies on Strip coming from AddStrip, whose layout is a QHBoxLayout.
    auto* h = static_cast<QHBoxLayout*>(Strip->layout());
    auto* l = new QLabel(Caption, Strip);
    l->setObjectName(QStringLiteral("lblPeriod"));
    l->setTextFormat(Qt::PlainText);
    ComboDateList = new QComboBox(Strip);
    ComboDateList->setObjectName(ComboName);
    ComboDateList->setFixedWidth(130);
    h->addWidget(l);
    h->addWidget(ComboDateList);
    WatchKeys(ComboDateList);
    // Only the user's choice runs the change here; FillCombo runs it itself.
    connect(ComboDateList, &QComboBox::activated, this, [this](int) { ComboDateListChange(); });
}

QFrame* TReportPeriodFrame::AddPanel(const QString& Name, bool Framed) {
    auto* p = new QFrame(this);
    p->setObjectName(Name);
    if (Framed) SetRoundedBorder(p, 6);
    // A panel without a fixed height is counted by LayoutFrame through its sizeHint.
    Column->addWidget(p);
    return p;
}

QFrame* TReportPeriodFrame::AddBottom(const QString& Note, int Height, bool Blue) {
    auto* b = new QFrame(this);
    b->setObjectName(QStringLiteral("pnlFrameBottom"));
    // The layout and label are built only when there is a note; only then is FNote set, so
    // PageHeight subtracts the strip only in that case.
    if (!Note.isEmpty()) {
        auto* v = new QVBoxLayout(b);
        v->setContentsMargins(6, 4, 6, 4);
        auto* l = new TNoteLabel(Note, b);
        l->setObjectName(QStringLiteral("lblNote"));
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        if (Blue) l->setStyleSheet(QStringLiteral("color: blue;"));
        v->addWidget(l);
        // The stretch keeps the note at the top of the strip.
        v->addStretch(1);
        FNote = b;
    }
    // The height is fixed even without a note, so the strip is always counted as Height, 32 by
    // default.
    b->setFixedHeight(Height);
    Column->addWidget(b);
    return b;
}

void TReportPeriodFrame::LayoutFrame() {
    int h = 0;
    for (int i = 0; i < Column->count(); ++i)
        if (QWidget* w = Column->itemAt(i)->widget()) h += w->maximumHeight() < QWIDGETSIZE_MAX ? w->maximumHeight() : w->sizeHint().height();
    setFixedHeight(h);
    // activate places the children now, against the new height, instead of waiting for the next
    // layout pass.
    Column->activate();
}

void TReportPeriodFrame::WatchTable(TF10Grid* Grid) {
    WatchKeys(Grid);
}

QColor PieColor(int Index) {
    static const QColor colors[11] = {QColor(244, 164, 96), QColor(162, 205, 90), QColor(191, 205, 221), QColor(255, 193, 37),
                                      QColor(255, 165, 0),  QColor(255, 140, 105), QColor(80, 150, 226),  QColor(255, 97, 51),
                                      QColor(250, 128, 114), QColor(255, 218, 185), QColor(240, 230, 140)};
    // Indices outside 0 to 10, such as 11 or -1, give an invalid QColor.
    return Index >= 0 && Index < 11 ? colors[Index] : QColor();
}

QColor PieRestColor() {
    return QColor(221, 221, 221);
}

namespace {
// A tool button that opens its menu at once draws the menu's arrow in its bottom right corner,
// over the caption, which the style centres in the whole button: the button is wider by twice
// the arrow's room, so the centred caption ends before the arrow begins.
class TMenuToolButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    QSize sizeHint() const override {
        QSize s = QToolButton::sizeHint();
        // Extra width is added only when a menu is set, so a plain button keeps the style's hint.
        if (menu()) s.rwidth() += 2 * style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, this);
        return s;
    }
    // The minimum equals the hint, so a layout never squeezes the caption back under the arrow.
    QSize minimumSizeHint() const override { return sizeHint(); }
};
}  // namespace

QToolButton* MakeUnitButton(QWidget* Parent, std::function<void(const QString&, int32_t)> Chosen) {
    auto* b = new TMenuToolButton(Parent);
    b->setObjectName(QStringLiteral("btnUnit"));
    // The starting caption matches the 10000 entry, but no action is marked as chosen.
    b->setText(QStringLiteral("单位：万元"));
    b->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(b);
    menu->setObjectName(QStringLiteral("PopupMenu"));
    struct TUnit {
        const char* Name;
        QString Caption;
        int32_t Unit;
    };
    // Each entry pairs its menu caption with the divisor that Chosen receives.
    const TUnit units[] = {{"N1", QStringLiteral("元"), 1},
                           {"N2", QStringLiteral("万元"), 10000},
                           {"N3", QStringLiteral("百万元"), 1000000},
                           {"N4", QStringLiteral("亿元"), 100000000}};
    for (const TUnit& u : units) {
        QAction* a = menu->addAction(u.Caption);
        a->setObjectName(QString::fromLatin1(u.Name));
        const QString caption = QStringLiteral("单位：") + u.Caption;
        const int32_t unit = u.Unit;
        // Each lambda holds its own caption and unit. The button is the context, so the connection
        // ends with it, and the caption changes before Chosen runs, so Chosen already sees the new
        // text.
        QObject::connect(a, &QAction::triggered, b, [b, caption, unit, Chosen] {
            b->setText(caption);
            Chosen(caption, unit);
        });
    }
    // The menu is parented to the button, so it is deleted together with it.
    b->setMenu(menu);
    return b;
}

int TReportPeriodFrame::VisibleBottom() const {
    if (IF10Host* w = F10Window()) {
        QWidget* vp = w->ScrollViewport();
        // The viewport's bottom edge is mapped into this frame, giving the lowest y a user can see
        // without scrolling.
        return mapFrom(vp, QPoint(0, vp->height())).y();
    }
    return height();
}

void TReportPeriodFrame::PlaceFloat(QWidget* Panel, int X, int Y) const {
    // X is clamped to between 0 and width minus the panel's width. With a frame 600 wide, a panel
    // 200 wide and X 500, the panel goes to 400; a panel wider than the frame goes to 0.
    Panel->move(std::max(0, std::min(X, width() - Panel->width())), Y);
}

void TReportPeriodFrame::PlaceFloatAtRow(QWidget* Panel, const QWidget* Box, const TF10Grid* Grid, int Row) const {
    const QRect r = Grid->visualRect(Grid->model()->index(Row, 0));
    // visualRect is in viewport coordinates, so the grid's and the viewport's offsets and Box's
    // position are added. Subtracting the panel's height puts its bottom on the row's bottom edge.
    PlaceFloat(Panel, Box->x() + Grid->x() + r.right(), Grid->y() + Grid->viewport()->y() + r.bottom() + Box->y() - Panel->height());
}
