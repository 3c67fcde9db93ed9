#include "KeyWizard.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

#include "base/AtomicFile.h"
#include "base/uCommonFuncs.h"
#include "uVirtualKey.h"

#include <algorithm>
#include <filesystem>

uint16_t TKeyMap::Map(uint16_t Default) const {
    const uint16_t k = FKey;
    if (k == VK::Escape || k == VK::Prior || k == VK::Next) return k;
    if (k >= VK::Left && k <= VK::Down) return k;
    if (k >= 48 && k <= 57) return k;
    if (k >= 96 && k <= 105) return uint16_t(k - 48);
    if (k >= 65 && k <= 90) return k;
    if (k >= 112 && k <= 123) return k;
    return Default;
}

QString TKeyMap::KeyText(uint16_t Mapped) {
    if (Mapped >= 48 && Mapped <= 57) return QString(QChar(char16_t(Mapped)));
    if (Mapped >= 65 && Mapped <= 90) return QString(QChar(char16_t(Mapped + 32)));
    return QString();
}

namespace {
// The wizard's edit keeps what it holds unselected whenever it gets the focus: it opens with the
// key the user typed (and gets keys back from the list), so a selection there would let the next
// key replace the text typed so far. Qt's line edit selects all when the focus comes by Tab or
// when the window is activated that way.
class TWizardEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        if (hasSelectedText()) deselect();
        end(false);
    }
};

// Shows a list line up to its name's closing bracket: the ",code" that ends each line is what the
// wizard reads back, not what the user reads.
class TWizardLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
        QStyledItemDelegate::initStyleOption(Option, Index);
        const qsizetype end = Option->text.lastIndexOf(QLatin1Char(']'));
        if (end >= 0) Option->text.truncate(end + 1);
    }
};

// While a wizard runs: every key event the application receives for a widget outside the wizard
// is handed to the wizard's focus widget (its edit until the user moves to the list), in the order
// the events come; the window it was sent to never sees it. Mouse presses and the window manager's
// close requests for other windows are refused and bring the wizard to the front, as a modal window
// would. Installed on the application, so it sees each event before the widget it is meant for.
class TKeyFollower : public QObject {
public:
    explicit TKeyFollower(TKeyBoardFrm* Wizard) : FWizard(Wizard) { QCoreApplication::instance()->installEventFilter(this); }
    ~TKeyFollower() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (!FWizard || !Watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(Watched);
        if (widget->window() == FWizard) return false;
        switch (Event->type()) {
        case QEvent::ShortcutOverride:
            // Taken as typing: no shortcut of the window behind fires; the key press follows.
            Event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<const QKeyEvent*>(Event);
            QWidget* target = FWizard->focusWidget() ? FWizard->focusWidget() : FWizard->Edit1;
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                           key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(target, &copy);
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            if (!Event->spontaneous()) return false;
            ToFront();
            return true;
        case QEvent::MouseButtonRelease:
            return Event->spontaneous();
        case QEvent::Close:
            if (!Event->spontaneous() || !widget->isWindow()) return false;
            Event->ignore();
            ToFront();
            return true;
        default:
            return false;
        }
    }

private:
    void ToFront() {
        FWizard->raise();
        FWizard->activateWindow();
    }

    QPointer<TKeyBoardFrm> FWizard;
};

TKeyBoardFrm* RunningWizard = nullptr;

QPixmap WizardBackground(int Width) {
    QPixmap pm(Width, 230);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 230);
    g.setColorAt(0, QColor(222, 232, 248));
    g.setColorAt(1, QColor(178, 198, 232));
    p.fillRect(pm.rect(), g);
    return pm;
}
}

TKeyBoardFrm::TKeyBoardFrm(QWidget* Owner) : QDialog(Owner, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("KeyBoardFrm"));
    setWindowTitle(QStringLiteral("按ESC键可退出键盘精灵"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    setFont(f);
    // The design's 142 px list cuts a fund's name after a few Chinese characters: the list is made
    // as wide as a line's code and a name of 16 characters ("[500001]  [name]").
    const QFontMetrics fm(f);
    const int listWidth = std::max(142, fm.horizontalAdvance(QStringLiteral("[000000]  [") + QString(16, QChar(0x4E2D)) +
                                                             QStringLiteral("]")) + 10 +
                                                             style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    const int width = listWidth + 17;
    setFixedSize(width, 230);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, width, 230);
    Image1->setPixmap(WizardBackground(width));
    Edit1 = new TWizardEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 8, listWidth, 21);
    Edit1->setMaxLength(6);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 40, listWidth, 177);
    // Lines differ in width: each line's own width decides whether the list scrolls sideways.
    ListBox1->setUniformItemSizes(false);
    // The lines are measured a batch at a time as the list is shown, not all before the first
    // paint: a batch a little larger than the list's screenful (13 lines), so the first paint waits
    // for the lines it shows, not for the hundreds a first letter matches.
    ListBox1->setLayoutMode(QListView::Batched);
    ListBox1->setBatchSize(20);
    ListBox1->setItemDelegate(new TWizardLineDelegate(ListBox1));
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Edit1->installEventFilter(this);
    ListBox1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { AcceptSelection(); });
    Edit1->setText(QStringLiteral("Edit1"));   // the design text; the caller sets its own
}

TKeyBoardFrm::~TKeyBoardFrm() {
    if (RunningWizard == this) RunningWizard = nullptr;
}

int TKeyBoardFrm::exec() {
    QPointer<TKeyBoardFrm> self(this);
    TKeyBoardFrm* const outer = RunningWizard;
    RunningWizard = this;
    int result = QDialog::Rejected;
    {
        TKeyFollower follower(this);
        QEventLoop loop;
        connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
        // A wizard freed with its owner while it runs ends the run as well.
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        setResult(0);
        show();
        raise();
        activateWindow();
        if (isVisible()) loop.exec(QEventLoop::DialogExec);
        if (self) result = this->result();
        // The window system may still hand the hidden window the activation its showing asked
        // for (a key that closes it at once), which would take the focus from the window below:
        // its native window goes, and a new one is made in a later turn for the next opening.
        if (self && !isVisible()) {
            destroy();
            QTimer::singleShot(0, this, [this] {
                if (!isVisible()) create();
            });
        }
    }
    RunningWizard = outer;
    return result;
}

TKeyBoardFrm* TKeyBoardFrm::Running() { return RunningWizard; }

TIntfPtr<IIstravel>& TKeyBoardFrm::GlobalCodeTable() {
    static TIntfPtr<IIstravel> table;
    return table;
}

IIstravel* TKeyBoardFrm::Table() const {
    return UseGlobalCodeTable ? GlobalCodeTable().get() : FCodeTable.get();
}

void TKeyBoardFrm::StartWith(const QString& Text) {
    Edit1->setText(Text);
    Edit1->deselect();
    Edit1->end(false);
    Edit1->setFocus();
}

void TKeyBoardFrm::SetCodeTableValue(IIstravel* Table) {
    if (Table != FCodeTable.get()) FLoadedInto = nullptr;
    FCodeTable = TIntfPtr<IIstravel>(Table);
}

void TKeyBoardFrm::LoadCodeTable() {
    SystemFolder = QString::fromStdString(IncludeTrailingSlash(ProgramFolder()) + "System/");
    CodeTableFile = SystemFolder + QStringLiteral("FundCodeTable.F10");
    const std::string file = CodeTableFile.toStdString();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    if (UseGlobalCodeTable && !GlobalCodeTable() && CreateCodeTable) {
        GlobalCodeTable() = TIntfPtr<IIstravel>::Adopt(CreateCodeTable());
        FLoadedInto = nullptr;
    }
    IIstravel* t = Table();
    if (!t) return;
    // The file as it is before the read: a file replaced while it is read is read again next time.
    const std::string identity = FileIdentity(file);
    if (t == FLoadedInto && identity == FLoadedFile) return;
    t->LoadFromFile(file.c_str());
    FLoadedInto = t;
    FLoadedFile = identity;
}

void TKeyBoardFrm::Reset() {
    {
        const QSignalBlocker quiet(Edit1);
        Edit1->clear();
    }
    ListBox1->clear();
    ChosenText.clear();
    setResult(0);
}

QString TKeyBoardFrm::GetSelectedCode() const {
    return ChosenText.trimmed();
}

QString TKeyBoardFrm::GetSelectedName() const {
    IIstravel* t = Table();
    if (!t) return QString();
    TCodeTableEntry entry;
    if (!t->GetEntry(t->IndexOfCode(GetSelectedCode().toInt()), &entry)) return QString();
    entry.Name[sizeof(entry.Name) - 1] = 0;
    return QString::fromUtf8(entry.Name).trimmed();
}

QString TKeyBoardFrm::ListLine(const QString& CodePiece) const {
    IIstravel* t = Table();
    const int code = CodePiece.trimmed().toInt();
    QString codeText, name;
    if (t) {
        codeText = QString::fromUtf8(t->GetCodeText(code));
        TCodeTableEntry entry;
        if (t->GetEntry(t->IndexOfCode(code), &entry)) {
            entry.Name[sizeof(entry.Name) - 1] = 0;
            name = QString::fromUtf8(entry.Name);
        }
    }
    return QStringLiteral("[") + codeText + QStringLiteral("]  [") + name + QStringLiteral("]        ,") + CodePiece;
}

void TKeyBoardFrm::Edit1Change() {
    std::error_code ec;
    if (CodeTableFile.isEmpty() || !std::filesystem::is_regular_file(CodeTableFile.toStdString(), ec)) return;
    if (Edit1->text().simplified().remove(QLatin1Char(' ')).isEmpty()) Finish(false);
    IIstravel* t = Table();
    const QString result = t ? QString::fromUtf8(t->Search(Edit1->text().trimmed().toUtf8().constData(), -1)) : QString();
    // Every piece before a comma is a line, and what follows the last comma when it is not empty.
    // Cut in one pass and added at once: a first digit matches thousands of funds.
    QStringList lines;
    const QList<QStringView> pieces = QStringView(result).split(QLatin1Char(','));
    lines.reserve(pieces.size());
    for (qsizetype i = 0; i < pieces.size(); ++i)
        if (i + 1 < pieces.size() || !pieces[i].isEmpty()) lines << ListLine(pieces[i].toString());
    ListBox1->clear();
    ListBox1->addItems(lines);
    if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
}

void TKeyBoardFrm::AcceptSelection() {
    if (ListBox1->count() > 0) {
        for (int i = 0; i < ListBox1->count(); ++i) {
            if (ListBox1->item(i)->isSelected()) {
                ChosenText = ListBox1->item(i)->text();
                break;
            }
        }
    }
    Finish(true);
    ChosenText = ChosenText.trimmed();
    // The code piece follows the last comma of the line: a fund name that itself holds a comma
    // must not leave part of the name in front of the code.
    if (ChosenText.size() >= 6) {
        const qsizetype comma = ChosenText.lastIndexOf(QLatin1Char(','));
        if (comma >= 0) ChosenText = ChosenText.mid(comma + 1);
    }
}

void TKeyBoardFrm::Finish(bool Chosen) {
    if (!Chosen) ChosenText.clear();
    if (isVisible()) done(Chosen ? QDialog::Accepted : QDialog::Rejected);
    else setResult(Chosen ? QDialog::Accepted : QDialog::Rejected);
}

bool TKeyBoardFrm::Edit1KeyDown(uint16_t Key) {
    switch (Key) {
    case VK::Return: AcceptSelection(); return true;
    case VK::Escape: Finish(false); return true;
    case VK::Up:
    case VK::Down: ListBox1->setFocus(); return true;
    default: return false;
    }
}

bool TKeyBoardFrm::ListBox1KeyDown(uint16_t Key) {
    if (IsWizardKey(Key)) {
        TKeyMap map;
        map.SetKey(Key);
        Edit1->setText(Edit1->text() + TKeyMap::KeyText(map.Map(0)));
        Edit1->setFocus();
        return true;
    }
    switch (Key) {
    case VK::Return: AcceptSelection(); return true;
    case VK::Escape: Finish(false); return true;
    case VK::Left:
    case VK::Up:
    case VK::Right:
    case VK::Down: return false;
    default: Edit1->setFocus(); return true;
    }
}

bool TKeyBoardFrm::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::KeyPress) {
        const uint16_t key = VirtualKeyOf(*static_cast<QKeyEvent*>(Event));
        if (Watched == Edit1) return Edit1KeyDown(key);
        if (Watched == ListBox1) {
            if (key == 0) {
                Edit1->setFocus();
                return true;
            }
            return ListBox1KeyDown(key);
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

TKeptKeyWizard::TKeptKeyWizard(QWidget* Owner, std::function<IIstravel*()> Table)
    : QObject(Owner), FOwner(Owner), FTable(std::move(Table)) {
    // Made with the window, so the window's children stay as they are from here on.
    Wizard();
    QTimer::singleShot(0, this, [this] { Step(); });
}

TKeyBoardFrm* TKeptKeyWizard::Wizard() {
    if (!FWizard) FWizard = new TKeyBoardFrm(FOwner);
    return FWizard;
}

TKeyBoardFrm* TKeptKeyWizard::Take() {
    TKeyBoardFrm* wizard = Wizard();
    if (wizard->isVisible() || TKeyBoardFrm::Running() == wizard) return nullptr;
    // The opening loads and searches the table itself: the readying left is needless.
    FNext = kSteps;
    wizard->Reset();
    wizard->SetCodeTableValue(FTable ? FTable() : nullptr);
    return wizard;
}

// One readying step per turn; none while the wizard is shown (an opening readies it itself).
void TKeptKeyWizard::Step() {
    if (Ready()) return;
    TKeyBoardFrm* wizard = Wizard();
    if (wizard->isVisible()) return;
    switch (FNext++) {
    case 0:
        // Made, its window created off screen.
        wizard->create();
        break;
    case 1:
        wizard->SetCodeTableValue(FTable ? FTable() : nullptr);
        wizard->LoadCodeTable();
        break;
    case 2:
        // The first search of a freshly loaded table computes the pinyin initials of every name.
        if (IIstravel* t = wizard->Table(); t && !wizard->CodeTableFile.isEmpty()) FSample = QString::fromUtf8(t->Search("0", -1));
        break;
    case 3: {
        // A screenful of the table's lines, painted once into an image: the list's fonts, glyphs and
        // paint code are met here, not by the first key.
        QStringList lines;
        const QList<QStringView> pieces = QStringView(FSample).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < pieces.size() && i < 16; ++i) lines << wizard->ListLine(pieces[i].toString());
        if (lines.isEmpty()) lines << QStringLiteral("[000000]  [基金]        ,0");
        wizard->ListBox1->addItems(lines);
        wizard->ListBox1->setCurrentRow(0);
        QImage image(wizard->size(), QImage::Format_ARGB32_Premultiplied);
        wizard->render(&image);
        wizard->Reset();
        FSample.clear();
        break;
    }
    }
    if (!Ready()) QTimer::singleShot(0, this, [this] { Step(); });
}
