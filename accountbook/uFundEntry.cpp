#include "uFundEntry.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QProxyStyle>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTreeWidget>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/AtomicFile.h"
#include "KeyWizard.h"
#include "MessageService.h"
#include "uColumnFit.h"
#include "base/uCommonFuncs.h"
#include "records/uFundCodeTable.h"
#include "uAccountFiles.h"
#include "interfaces/uPublicInterface.h"

int FundEntryVirtualKey(const QEvent* Event) {
    if (Event->type() != QEvent::KeyPress) return 0;
    const auto* key = static_cast<const QKeyEvent*>(Event);
    if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
        return (key->modifiers() & Qt::KeypadModifier) ? 96 + (key->key() - Qt::Key_0) : key->key();
    if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) return key->key();
    return -1;
}

bool FundEntryEvent(QEvent* Event, QLineEdit* Edit, const std::function<void(int Key)>& KeyDown) {
    switch (Event->type()) {
        case QEvent::MouseButtonPress: Edit->clear(); return false;
        case QEvent::KeyPress:
            // The window's own keys stay the window's: Tab and Shift+Tab move on, Esc closes it,
            // and the fund chosen stays.
            switch (static_cast<const QKeyEvent*>(Event)->key()) {
                case Qt::Key_Tab:
                case Qt::Key_Backtab:
                case Qt::Key_Escape: return false;
                default: break;
            }
            KeyDown(FundEntryVirtualKey(Event));
            return true;
        case QEvent::InputMethod:
            // The wizard takes only plain digits and letters.
            MessageService::current().information("您现在可能是在中文输入法状态下，请先退出中文输入法状态再输入！");
            return true;
        default: return false;
    }
}

QString FundEntryKeyText(int Key) {
    if (Key >= 48 && Key <= 57) return QString(QChar('0' + (Key - 48)));
    if (Key >= 96 && Key <= 105) return QString(QChar('0' + (Key - 96)));
    if (Key >= 65 && Key <= 90) return QString(QChar('a' + (Key - 65)));
    return {};
}

std::function<int(TKeyBoardFrm& Wizard)>& FundWizardExec() {
    static std::function<int(TKeyBoardFrm&)> exec = [](TKeyBoardFrm& Wizard) { return Wizard.exec(); };
    return exec;
}

QString ChooseFundByWizard(QWidget* Parent, const QLineEdit* Edit, QPoint Offset, const QString& KeyText) {
    TKeyBoardFrm wizard(Parent);
    wizard.UseGlobalCodeTable = true;
    wizard.CreateCodeTable = [] { return CreateIstravelObject(); };
    const QPoint at = Edit->mapToGlobal(QPoint(0, 0));
    wizard.move(at + Offset);
    wizard.LoadCodeTable();
    // The keys typed while the table loaded wait in the queue: the running wizard takes them after
    // the first, in order, whichever window they were sent to.
    wizard.StartWith(KeyText);
    FundWizardExec()(wizard);
    return wizard.GetSelectedCode();
}

bool TakeChosenFund(const QString& Chosen, QLineEdit* Edit, std::string& Code, std::string& Name) {
    bool ok = false;
    const qlonglong number = Chosen.toLongLong(&ok);
    if (Chosen.isEmpty() || Chosen.size() > 6 || !ok || number < 0) {
        Edit->clear();
        return false;
    }
    Code = FormatFundCode(number);
    Name.clear();
    Edit->setText(QString::fromStdString(Code));
    Edit->setCursorPosition(int(Edit->text().size()));
    const std::string tableFile = SystemFolder() + "FundCodeTable.F10";
    if (!FileExists(tableFile)) return true;
    std::vector<TCodeTableRec> records;
    // Only damaged bytes drop the table, to be fetched again; a table that merely could not be read
    // now (EMFILE, EACCES, EIO, no memory) stays, and the code goes on without its name.
    ReadCacheFile(tableFile, [&records](std::vector<uint8_t>& Payload) {
        records = ReadFundCodeTable(Payload);
        return true;
    });
    for (const TCodeTableRec& r : records) {
        if (FormatFundCode(r.Code) != Code) continue;
        Name = r.Name;
        Edit->setText(QString::fromStdString(r.Name + "（" + Code + "）"));
        break;
    }
    return true;
}

namespace {

// The width of the widest of Texts in Font, as the list draws them. Shaping a text costs tens of
// microseconds, too much for every fund of the market, so each is first estimated as the sum of
// its characters' advances (each character measured once). Shaping narrows a text against that
// sum (kerning, ligatures); it widens one, if at all, by rounding or a rare widening pair, by less
// than the allowance of a pixel and half an average character. The text of the largest estimate is
// shaped, and then every text whose estimate with that allowance reaches the widest shaped so far:
// a text passed over cannot be wider. Linear in the texts; few of them are shaped.
int WidestText(const QFont& Font, const QStringList& Texts) {
    const QFontMetrics metrics(Font);
    const QFontMetricsF fractional(Font);
    std::unordered_map<char32_t, qreal> advances;
    const auto advance = [&](char32_t Code) {
        const auto [it, added] = advances.try_emplace(Code, 0);
        if (added) it->second = fractional.horizontalAdvance(QString::fromUcs4(&Code, 1));
        return it->second;
    };
    std::vector<qreal> sums(size_t(Texts.size()));
    qsizetype largest = -1;
    for (qsizetype i = 0; i < Texts.size(); ++i) {
        qreal sum = 0;
        const QString& t = Texts[i];
        for (qsizetype k = 0; k < t.size(); ++k) {
            const bool pair = t[k].isHighSurrogate() && k + 1 < t.size() && t[k + 1].isLowSurrogate();
            sum += advance(pair ? QChar::surrogateToUcs4(t[k], t[k + 1]) : char32_t(t[k].unicode()));
            if (pair) ++k;
        }
        sums[size_t(i)] = sum;
        if (largest < 0 || sum > sums[size_t(largest)]) largest = i;
    }
    if (largest < 0) return 0;
    const qreal allowance = 1 + fractional.averageCharWidth() / 2;
    int widest = metrics.horizontalAdvance(Texts[largest]);
    for (qsizetype i = 0; i < Texts.size(); ++i)
        if (i != largest && sums[size_t(i)] + allowance >= widest)
            widest = std::max(widest, metrics.horizontalAdvance(Texts[i]));
    return widest;
}

}  // namespace

namespace {

// The application's style, except that a combo box's list drops down below the box, a screenful of
// entries at a time, instead of opening over the box at the current entry. Opened over the box, the
// list is first made as wide as its widest entry and as tall as all its entries, which measures
// every entry of a list of every fund at each opening; dropped down, it takes the box's width,
// which the fill below has already made wide enough for the widest entry.
class TDropDownListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* Return) const override {
        if (Hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(Hint, Option, Widget, Return);
    }
};

QStyle* DropDownListStyle() {
    // One per application, owned by it; the proxy follows the application's style.
    static QPointer<TDropDownListStyle> style;
    if (!style) {
        style = new TDropDownListStyle();
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

void FillFundList(QComboBox* List, const QStringList& Entries) {
    if (List->style() != DropDownListStyle()) List->setStyle(DropDownListStyle());
    // The width comes from the fit below: the list's own size hint would measure every entry again
    // at the first show, and at every insertion under AdjustToContents.
    List->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    List->clear();
    List->addItems(Entries);
    const int text = WidestText(List->font(), Entries);
    // The style's frame and arrow around the text field, measured at the present width.
    QStyleOptionComboBox option;
    option.initFrom(List);
    option.editable = List->isEditable();
    option.frame = List->hasFrame();
    const QRect field = List->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, List);
    const int around = option.rect.width() - field.width();
    // The text is drawn a pixel inside the field on either side.
    List->setMinimumWidth(std::max(List->minimumSizeHint().width(), text + 2 + around));
}

QStringList DistinctFundNames(const TArrAllRecord& Trades, const std::vector<size_t>& Order) {
    QStringList names;
    std::unordered_set<std::string> seen;
    const auto take = [&](const TAllRecord& t) {
        if (seen.insert(t.Name).second) names << QString::fromStdString(t.Name);
    };
    if (Order.empty())
        for (const TAllRecord& t : Trades) take(t);
    else
        for (size_t i : Order) take(Trades[i]);
    return names;
}

void SetupSmallList(QTreeWidget* List) {
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette palette = List->palette();
    palette.setColor(QPalette::Highlight, Qt::transparent);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    List->setPalette(palette);
}

void PaintSmallListRows(QTreeWidget* List, bool SelectionShown) {
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = List->topLevelItem(i);
        QColor back = i % 2 ? QColor(255, 255, 238) : QColor(Qt::white);
        if (SelectionShown && item == List->currentItem()) back = QColor(255, 255, 0);
        for (int c = 0; c < List->columnCount(); ++c) item->setBackground(c, back);
    }
}

void FitSmallListColumns(QTreeWidget* List) {
    for (int c = 0; c < List->columnCount(); ++c) {
        List->resizeColumnToContents(c);
        List->setColumnWidth(c, List->columnWidth(c) + 12);
    }
    // Room for the widest figure of each column's kind as well, not only for today's texts.
    FitColumnsToFigures(List);
}
