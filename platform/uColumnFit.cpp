#include "uColumnFit.h"

#include "uCharAdvances.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QEvent>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The least width of a fitted column, the same under every locale and font.
constexpr int kLeastSection = 16;

struct TNumberShape {
    bool Number = false;
    bool Percent = false;
    bool Negative = false;
    bool Comma = false;
    bool Point = false;
    int IntDigits = 0;
    int Decimals = 0;
};

// "-1,234.56%" and kin: optional sign, digits with ",", optional "." and digits, optional "%".
TNumberShape ShapeOf(const QString& Text) {
    TNumberShape s;
    QStringView t(Text);
    t = t.trimmed();
    if (t.endsWith(QLatin1Char('%'))) {
        s.Percent = true;
        t.chop(1);
    }
    if (!t.isEmpty() && (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+') || t.front() == QChar(0x2212))) {
        s.Negative = t.front() != QLatin1Char('+');
        t = t.mid(1);
    }
    if (t.isEmpty()) return s;
    for (QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            (s.Point ? s.Decimals : s.IntDigits)++;
        } else if (c == QLatin1Char(',') && !s.Point) {
            s.Comma = true;
        } else if (c == QLatin1Char('.') && !s.Point) {
            s.Point = true;
        } else {
            return TNumberShape{};
        }
    }
    s.Number = s.IntDigits + s.Decimals > 0;
    return s;
}

bool HasHan(const QString& Text) {
    for (QChar c : Text)
        if (c.unicode() >= 0x3400 && c.unicode() < 0xA000) return true;
    return false;
}

bool IsStars(const QString& Text) {
    if (Text.isEmpty()) return false;
    for (QChar c : Text)
        if (c.unicode() != 0x2605 && c.unicode() != 0x2606) return false;
    return true;
}

QString Nines(int N) { return QString(N, QLatin1Char('9')); }

QString LongestLine(const QFontMetrics& Fm, const QString& Text, int& Width) {
    Width = 0;
    QString widest;
    for (const QString& line : Text.split(QLatin1Char('\n'))) {
        const int w = Fm.horizontalAdvance(line);
        if (w > Width) { Width = w; widest = line; }
    }
    return widest;
}

}  // namespace

namespace {

TFigureKind KindOf(const QString& Text, const TNumberShape& s, int Column, const QString& Title) {
    if (IsStars(Text)) return TFigureKind::Stars;
    if (s.Number) {
        if (s.Percent) return TFigureKind::Percent;
        if (s.Comma) return TFigureKind::Amount;
        if (s.Point) return TFigureKind::Decimal;
        // A short whole number in the first column is the row's number.
        if (Column == 0 && !s.Negative && s.IntDigits <= 5 && !Title.contains(QStringLiteral("代码")))
            return TFigureKind::RowNumber;
        return TFigureKind::Text;
    }
    if (HasHan(Text) && (Title.contains(QStringLiteral("名称")) || Title.contains(QStringLiteral("简称"))))
        return TFigureKind::Name;
    return TFigureKind::Text;
}

QString WidestOf(TFigureKind Kind, const TNumberShape& s, const QString& Sample) {
    const QString fraction = s.Decimals > 0 ? QString(QLatin1Char('.')) + Nines(s.Decimals) : QString();
    switch (Kind) {
    case TFigureKind::RowNumber: return QStringLiteral("9999");
    case TFigureKind::Percent: return QString(QStringLiteral("-999") + fraction + QLatin1Char('%'));
    case TFigureKind::Amount: return QString(QStringLiteral("-99,999,999") + fraction);
    case TFigureKind::Decimal:
        // Net values (four decimals and more) stay below 100; rates and prices reach -999.99.
        return s.Decimals >= 3 ? QString((s.Negative ? QStringLiteral("-99") : QStringLiteral("99")) + fraction)
                               : QString(QStringLiteral("-999") + fraction);
    case TFigureKind::Stars: return QString(5, QChar(0x2605));
    case TFigureKind::Name: return QStringLiteral("中证五百指数增强基金");
    case TFigureKind::Text: break;
    }
    return Sample;
}

// The widest figure of a kind depends on the kind, the decimals and (net values) the sign only.
int WidestKey(TFigureKind Kind, const TNumberShape& s) {
    return (int(Kind) * 64 + std::min(s.Decimals, 31)) * 2 + (s.Negative ? 1 : 0);
}

}  // namespace

TFigureKind FigureKind(const QString& Text, int Column, const QString& Title) {
    return KindOf(Text, ShapeOf(Text), Column, Title);
}

QString WidestFigure(TFigureKind Kind, const QString& Sample) { return WidestOf(Kind, ShapeOf(Sample), Sample); }

int CellTextWidth(const QAbstractItemView* View, const QModelIndex& Index, const QString& Text) {
    const QAbstractItemDelegate* d = View->itemDelegateForIndex(Index);
    const auto* space = dynamic_cast<const ICellTextSpace*>(d);
    QFont font = space ? space->TextFont(View->font()) : View->font();
    const QVariant role = Index.data(Qt::FontRole);
    if (role.isValid()) font = qvariant_cast<QFont>(role).resolve(font);
    const int margins = space ? space->TextMargins()
                              : 2 * (View->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, View) + 1);
    int w = 0;
    LongestLine(QFontMetrics(font), Text, w);
    return w + margins;
}

int HeaderTitleWidth(const QHeaderView* Header, int Section) {
    if (!Header->model() || Header->property(kTitlesHiddenProperty).toBool()) return 0;
    const QString title = Header->model()->headerData(Section, Header->orientation(), Qt::DisplayRole).toString();
    if (title.isEmpty()) return 0;
    QFont font = Header->font();
    const QVariant role = Header->model()->headerData(Section, Header->orientation(), Qt::FontRole);
    if (role.isValid()) font = qvariant_cast<QFont>(role).resolve(font);
    // Every fit asks for every title again (a table is fitted when it is made and at each fill):
    // a title is laid out once per font and text.
    static QHash<std::pair<QString, QFont>, int> widths;   // the window thread's
    const std::pair<QString, QFont> key{title, font};
    auto it = widths.constFind(key);
    if (it == widths.cend()) {
        if (widths.size() >= 4096) widths.clear();
        int w = 0;
        LongestLine(QFontMetrics(font), title, w);
        it = widths.insert(key, w);
    }
    return it.value() + 2 * Header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, Header);
}

namespace {

// The widths of many texts at one cell font and margins, for the fit of a long table. A text made
// only of characters laid out one after the other (Latin, digits, punctuation, Chinese, full-width
// forms, symbols) has an estimate: the sum of its characters' advances (each looked up once),
// rounded up, plus one pixel for kerning, never less than its measured width. A text whose estimate
// already fits the column is not measured; every other text is measured whole (or takes the width
// of a measured text of the same advances where neither can kern), so the column ends exactly as
// wide as measuring every text would make it.
class TCellWidths {
public:
    TCellWidths(const QAbstractItemDelegate* Delegate, const QVariant& RoleFont, const QFont& Font, int Margins)
        : FDelegate(Delegate), FRoleFont(RoleFont), FFm(Font), FAdvances(Font), FMargins(Margins),
          FTellsSpace(dynamic_cast<const ICellTextSpace*>(Delegate) != nullptr) {}
    // The painter tells its margins: the text's width decides, its size hint is not asked.
    bool TellsSpace() const { return FTellsSpace; }

    bool Matches(const QAbstractItemDelegate* Delegate, const QVariant& RoleFont) const {
        return Delegate == FDelegate && RoleFont == FRoleFont;
    }
    // True the first time Key is met in Column.
    bool FirstInColumn(int Column, int Key) {
        if (Column != FColumn) {
            FColumn = Column;
            FKeys.clear();
        }
        if (FKeys.contains(Key)) return false;
        FKeys.insert(Key);
        return true;
    }
    // Widens Need (a cell width, margins included) to Text where Text needs more.
    void Widen(const QString& Text, int& Need) {
        bool plain = true;
        const qreal sum = Advances(Text, plain);
        if (sum >= 0 && int(std::ceil(sum)) + 1 + FMargins <= Need) return;
        // Texts of digits and Chinese characters only are laid out without kerning: texts of the
        // same advance sum (codes, names of one length) are as wide as each other.
        const qint64 sumKey = plain && sum >= 0 ? qRound64(sum * 64) : -1;
        if (sumKey >= 0) {
            auto it = FBySum.constFind(sumKey);
            if (it != FBySum.cend()) {
                Need = std::max(Need, it.value() + FMargins);
                return;
            }
        }
        auto it = FMeasured.constFind(Text);
        if (it == FMeasured.cend()) {
            int w = 0;
            LongestLine(FFm, Text, w);
            it = FMeasured.insert(Text, w);
        }
        if (sumKey >= 0) FBySum.insert(sumKey, it.value());
        Need = std::max(Need, it.value() + FMargins);
    }

private:
    qreal Advances(const QString& Text, bool& Plain) { return FAdvances.Sum(Text, Plain); }

    const QAbstractItemDelegate* FDelegate;
    QVariant FRoleFont;
    QFontMetrics FFm;
    TCharAdvances FAdvances;
    int FMargins;
    bool FTellsSpace;
    QHash<QString, int> FMeasured;
    QHash<qint64, int> FBySum;
    int FColumn = -1;
    QSet<int> FKeys;
};

}  // namespace

void AllowHorizontalScroll(QAbstractItemView* View) {
    View->setProperty(kHorizontalScrollAllowed, true);
    View->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

namespace {

// The widths the view's own code gave its columns (its design), told apart from the widths the
// fit set last: a section whose size differs from the fit's last one was set by the code.
constexpr const char* kDesignWidths = "columnFitDesignWidths";
constexpr const char* kFittedWidths = "columnFitFittedWidths";

QList<int> IntList(const QVariant& Value) {
    QList<int> list;
    for (const QVariant& v : Value.toList()) list << v.toInt();
    return list;
}

QVariantList VariantList(const QList<int>& List) {
    QVariantList list;
    for (int v : List) list << v;
    return list;
}

// Columns of at least Need share the view's width in proportion to their widths; the view asks
// for the room they need.
void ShareWidth(QTreeView* View, const QList<int>& Need) {
    QHeaderView* h = View->header();
    const int columns = int(Need.size());
    const bool sideways = View->property(kHorizontalScrollAllowed).toBool();
    QList<int> widths = Need;
    long long sum = 0;
    int last = -1;
    for (int c = 0; c < columns; ++c)
        if (!View->isColumnHidden(c)) {
            sum += Need[c];
            last = c;
        }
    const int room = View->viewport()->width();
    bool stretched = false;
    for (int c = 0; c < columns; ++c) stretched = stretched || h->sectionResizeMode(c) == QHeaderView::Stretch;
    // Shares only where the view is shown (a hidden view's width means nothing yet) and no
    // column is stretched by the header already.
    if (!sideways && !stretched && View->isVisible() && last >= 0 && sum > 0 && room > sum) {
        const long long extra = room - sum;
        long long given = 0;
        for (int c = 0; c < columns; ++c) {
            if (View->isColumnHidden(c) || c == last) continue;
            const int more = int(extra * Need[c] / sum);
            widths[c] += more;
            given += more;
        }
        widths[last] += int(extra - given);
    }
    for (int c = 0; c < columns; ++c)
        if (!View->isColumnHidden(c) && h->sectionResizeMode(c) != QHeaderView::Stretch && h->sectionSize(c) != widths[c])
            h->resizeSection(c, widths[c]);
    View->setProperty(kFittedWidths, VariantList(widths));
    if (View->property(kScrollsSidewaysWhenNarrow).toBool()) {
        // Never a minimum of its own: a narrower window narrows the view, which then scrolls.
        if (View->property("columnFitMinimum").toInt() == View->minimumWidth()) View->setMinimumWidth(0);
        View->setProperty("columnFitMinimum", 0);
        View->setHorizontalScrollBarPolicy(room < sum ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        return;
    }
    if (sideways) {
        if (View->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) View->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return;
    }
    View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The room the columns need: the frame, and the vertical scroll bar where one may show.
    int bar = 0;
    if (View->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        bar = View->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, View->verticalScrollBar());
    const int minimum = int(sum) + 2 * View->frameWidth() + bar;
    if (View->minimumWidth() < minimum || View->property("columnFitMinimum").toInt() == View->minimumWidth()) {
        View->setMinimumWidth(minimum);
        View->setProperty("columnFitMinimum", minimum);
    }
}

}  // namespace

namespace {

// What each column's content asks for: its title, its cells (the first MaxRows rows), the widest
// figure of their kinds, a painter's own margins and a tree's indentation; 0 for hidden columns.
// The costly part of a fit: every cell's text is read and sorted, and the texts that may need
// more than the column has so far are measured.
QList<int> ContentWants(QTreeView* View, int MaxRows) {
    QAbstractItemModel* m = View->model();
    QHeaderView* h = View->header();
    const QModelIndex root = View->rootIndex();
    const int rows = std::min(m->rowCount(root), MaxRows);
    const int columns = m->columnCount(root);
    // One set of widths per cell painter and font role met (most views: one for the whole view).
    std::vector<std::unique_ptr<TCellWidths>> widths;
    const auto widthsOf = [&](const QModelIndex& Index) -> TCellWidths& {
        const QAbstractItemDelegate* d = View->itemDelegateForIndex(Index);
        const QVariant role = Index.data(Qt::FontRole);
        for (auto& w : widths)
            if (w->Matches(d, role)) return *w;
        const auto* space = dynamic_cast<const ICellTextSpace*>(d);
        QFont font = space ? space->TextFont(View->font()) : View->font();
        if (role.isValid()) font = qvariant_cast<QFont>(role).resolve(font);
        const int margins = space ? space->TextMargins()
                                  : 2 * (View->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, View) + 1);
        widths.push_back(std::make_unique<TCellWidths>(d, role, font, margins));
        return *widths.back();
    };
    QList<int> wants(columns, 0);
    const auto* fitTexts = dynamic_cast<const IColumnFitTexts*>(m);
    QStringList candidates;
    for (int c = 0; c < columns; ++c) {
        if (View->isColumnHidden(c)) continue;
        const QString title = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        int want = h->isHidden() ? 0 : HeaderTitleWidth(h, c);
        int widestRow = -1, widestWant = 0;
        // One cell's text: its own width and the widest figure of its kind.
        const auto take = [&](const QString& text, const QModelIndex& idx, int r) {
            const TNumberShape shape = ShapeOf(text);
            const TFigureKind kind = KindOf(text, shape, c, title);
            // Plain text may wrap in a view that wraps words; figures and names never do.
            if (kind == TFigureKind::Text && View->wordWrap()) return;
            TCellWidths& w = widthsOf(idx);
            if (w.TellsSpace()) {
                // Only a text that may need more than the column has so far is measured.
                w.Widen(text, want);
            } else {
                // The widest row is remembered for its painter's size hint below.
                int own = widestWant;
                w.Widen(text, own);
                if (own > widestWant) {
                    widestWant = own;
                    widestRow = r;
                }
                want = std::max(want, own);
            }
            // Each widest figure once per column and cell font.
            if (kind != TFigureKind::Text && w.FirstInColumn(c, WidestKey(kind, shape)))
                w.Widen(WidestOf(kind, shape, text), want);
        };
        // A model that names the texts that may widen the column spares reading every row, where
        // its painter tells its margins (no size hint to ask of a widest row).
        candidates.clear();
        const QModelIndex first = rows > 0 ? m->index(0, c, root) : QModelIndex();
        if (fitTexts && first.isValid() && !first.data(Qt::FontRole).isValid() && widthsOf(first).TellsSpace() &&
            fitTexts->ColumnFitTexts(c, rows, candidates)) {
            for (const QString& text : std::as_const(candidates)) take(text, first, -1);
        } else {
            for (int r = 0; r < rows; ++r) {
                const QModelIndex idx = m->index(r, c, root);
                take(idx.data(Qt::DisplayRole).toString(), idx, r);
            }
        }
        // A painter of its own size (not one that tells its margins) may need more around its
        // text than the style's margins: its size hint of the widest row decides.
        if (widestRow >= 0) {
            const QModelIndex idx = m->index(widestRow, c, root);
            const QAbstractItemDelegate* d = View->itemDelegateForIndex(idx);
            if (d && !dynamic_cast<const ICellTextSpace*>(d)) {
                QStyleOptionViewItem opt;
                opt.initFrom(View);
                opt.font = View->font();
                opt.features |= QStyleOptionViewItem::HasDisplay;
                const int hint = d->sizeHint(opt, idx).width();
                if (hint > widestWant) want += hint - widestWant;
            }
        }
        // The first column of a tree that draws its branches paints its text after the indentation.
        if (c == 0 && View->rootIsDecorated() && want > 0) want += View->indentation();
        wants[c] = want;
    }
    return wants;
}

// The fit with the content's wants given (Wants, when they are still those of the view's
// content) or measured now; the wants used come back in Used.
void Fit(QTreeView* View, int MaxRows, const QList<int>* Wants, QList<int>* Used) {
    QAbstractItemModel* m = View->model();
    if (!m || View->property(kColumnsFollowAnotherView).toBool()) return;
    QHeaderView* h = View->header();
    const int columns = m->columnCount(View->rootIndex());
    // Qt derives a header's least section width from its font's height, and a Chinese desktop's
    // font is taller: a narrow column would end at that least width (40 px there, 26 px elsewhere)
    // instead of its need. The least width is made one that depends on no font, and a column that
    // sits at the old one (where Qt put it, no one chose it) takes its need.
    const int oldLeast = h->minimumSectionSize();
    if (oldLeast > kLeastSection) h->setMinimumSectionSize(kLeastSection);
    // The design widths: what the view's code set, remembered across fits.
    QList<int> design = IntList(View->property(kDesignWidths));
    const QList<int> fitted = IntList(View->property(kFittedWidths));
    while (design.size() < columns) design << h->sectionSize(int(design.size()));
    design.resize(columns);
    // The columns share the width themselves: a last column that the header stretched over the
    // rest of the view goes back to the width its code gave it (Qt restores it).
    if (!View->property(kHorizontalScrollAllowed).toBool() && h->stretchLastSection()) h->setStretchLastSection(false);
    for (int c = 0; c < columns; ++c)
        if (c >= fitted.size() || h->sectionSize(c) != fitted[c]) design[c] = h->sectionSize(c);
    // A column at Qt's font-derived least width was put there by Qt, not designed: it has no
    // design width, so the widths come out the same under every locale.
    if (oldLeast > kLeastSection)
        for (int& d : design)
            if (d == oldLeast) d = 0;
    View->setProperty(kDesignWidths, VariantList(design));
    const QList<int> wants = Wants && Wants->size() == columns ? *Wants : ContentWants(View, MaxRows);
    if (Used) *Used = wants;
    QList<int> need(columns, 0);
    for (int c = 0; c < columns; ++c) {
        if (View->isColumnHidden(c)) continue;
        need[c] = std::max(wants[c], design[c]);
        // A column that the header stretches over the room left (long plain texts such as
        // titles) takes what is left: it asks only for its title.
        if (h->sectionResizeMode(c) == QHeaderView::Stretch) need[c] = h->isHidden() ? 0 : HeaderTitleWidth(h, c);
    }
    ShareWidth(View, need);
}

}  // namespace

void FitColumnsToFigures(QTreeView* View, int MaxRows) { Fit(View, MaxRows, nullptr, nullptr); }

void FollowColumnsOfAnotherView(QTreeView* View) {
    View->setProperty(kColumnsFollowAnotherView, true);
    View->header()->setStretchLastSection(false);
    View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The room the fit asked for before: the view the columns follow asks for it now.
    if (View->property("columnFitMinimum").toInt() == View->minimumWidth()) View->setMinimumWidth(0);
}

void StartColumnsAtTheirFigures(QTreeView* View) {
    QHeaderView* h = View->header();
    h->setMinimumSectionSize(kLeastSection);
    for (int c = 0; c < h->count(); ++c) h->resizeSection(c, kLeastSection);
}

namespace {

// Refits its view once per turn of the event loop after its model changed. A new width alone
// shares the width again from the content's wants of the last fit, without reading the cells.
class TColumnFitter : public QObject {
public:
    TColumnFitter(QTreeView* View, QAbstractItemModel* Model) : QObject(View), FView(View), FModel(Model) {
        setObjectName(QStringLiteral("ColumnFitter"));
        const auto schedule = [this] {
            FContentChanged = true;
            Schedule();
        };
        connect(Model, &QAbstractItemModel::modelReset, this, schedule);
        connect(Model, &QAbstractItemModel::layoutChanged, this, schedule);
        connect(Model, &QAbstractItemModel::rowsInserted, this, schedule);
        connect(Model, &QAbstractItemModel::columnsInserted, this, schedule);
        connect(Model, &QAbstractItemModel::dataChanged, this, schedule);
        connect(Model, &QAbstractItemModel::headerDataChanged, this, schedule);
        // Removed rows refit at the next fit, as before; they only make the wants stale.
        const auto stale = [this] { FContentChanged = true; };
        connect(Model, &QAbstractItemModel::rowsRemoved, this, stale);
        connect(Model, &QAbstractItemModel::columnsRemoved, this, stale);
        connect(Model, &QAbstractItemModel::rowsMoved, this, stale);
        // The columns share the view's width: a new width shares it again.
        View->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Resize) {
            auto* view = qobject_cast<QTreeView*>(FView.data());
            if (view && Watched == view->viewport()) Schedule();
        }
        return QObject::eventFilter(Watched, Event);
    }
    QAbstractItemModel* Model() const { return FModel; }
    // The fit a change asked for, now instead of at the next turn of the event loop.
    void FitIfDue() {
        if (!FPending) return;
        FPending = false;
        FitNow();
    }

private:
    void Schedule() {
        // qobject_cast, never a static cast: the model may signal while the view is being torn down.
        auto* view = qobject_cast<QTreeView*>(FView.data());
        if (FPending || !view) return;
        FPending = true;
        // The painter measures the cells: a view whose painter went away meanwhile (its owner is
        // being torn down) is left alone.
        QPointer<QAbstractItemDelegate> painter = view->itemDelegate();
        QTimer::singleShot(0, this, [this, painter] {
            if (!FPending) return;   // the fit ran early (FitDueColumnsNow)
            FPending = false;
            auto* v = qobject_cast<QTreeView*>(FView.data());
            if (!v || !painter || v->itemDelegate() != painter) return;
            FitNow();
        });
    }
    void FitNow() {
        auto* v = qobject_cast<QTreeView*>(FView.data());
        if (!v || !v->itemDelegate() || v->model() != FModel) return;
        const TContentKey key = KeyOf(v);
        const bool same = !FContentChanged && key == FKey;
        FContentChanged = false;
        FKey = key;
        Fit(v, 1000, same ? &FWants : nullptr, &FWants);
    }
    // What the content's wants depend on besides the model's cells.
    struct TContentKey {
        QFont Font, HeaderFont;
        const QAbstractItemDelegate* Painter = nullptr;
        QList<bool> Hidden;
        bool HeaderHidden = false, WordWrap = false;
        bool operator==(const TContentKey&) const = default;
    };
    static TContentKey KeyOf(QTreeView* View) {
        TContentKey k;
        k.Font = View->font();
        k.HeaderFont = View->header()->font();
        k.Painter = View->itemDelegate();
        const int columns = View->model() ? View->model()->columnCount(View->rootIndex()) : 0;
        for (int c = 0; c < columns; ++c) k.Hidden << View->isColumnHidden(c);
        k.HeaderHidden = View->header()->isHidden();
        k.WordWrap = View->wordWrap();
        return k;
    }
    QPointer<QObject> FView;
    QPointer<QAbstractItemModel> FModel;
    bool FPending = false;
    bool FContentChanged = true;
    TContentKey FKey;
    QList<int> FWants;
};

}  // namespace

void FitDueColumnsNow(QTreeView* View) {
    QAbstractItemModel* m = View->model();
    for (QObject* child : View->children())
        if (auto* f = dynamic_cast<TColumnFitter*>(child); f && f->Model() == m) f->FitIfDue();
}

void KeepColumnsFitted(QTreeView* View) {
    QAbstractItemModel* m = View->model();
    FitColumnsToFigures(View);
    if (!m) return;
    for (QObject* child : View->children())
        if (auto* f = dynamic_cast<TColumnFitter*>(child); f && f->Model() == m) return;
    new TColumnFitter(View, m);
}
