/*
 * Shared building blocks for the trade dialogs. It makes the widgets, converts between date
 * editors and yyyymmdd integers, and reads typed numbers. It refills a list while keeping the
 * user's place and sizes a window to its screen. A year of net values is fetched through a history
 * item whose events are queued back to the dialog's thread. It also checks a trade before saving:
 * a date after today, the shares held on that date without the record being edited, and a date
 * past the newest known net value.
 */
#include "uTradeDialogParts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

#include <cmath>

#include "MessageService.h"
#include "uDateField.h"
#include "uFundEntry.h"
#include "uWindowOnScreen.h"
#include "base/IniFile.h"
#include "base/uCommonFuncs.h"
#include "base/uFormat.h"
#include "base/uTimeUtils.h"
#include "download/HttpClient.h"
#include "uAccountFiles.h"
#include "uHoldings.h"
#include "uPlanPurchases.h"
#include "uLsjzF10DataItem.h"
#include "uQuendalServices.h"

void Info(const QString& Text) { MessageService::current().information(Text); }

void RefillKeepingPlace(QTreeView* View, const std::function<void()>& Fill, const std::function<int()>& RowAfter) {
    // The current cell and both scroll positions are saved before Fill, because refilling the
    // model clears them.
    const QModelIndex current = View->currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    const int vertical = View->verticalScrollBar()->value();
    const int horizontal = View->horizontalScrollBar()->value();

    Fill();

    const int row = RowAfter();
    // A RowAfter of -1, or any row outside the new model, leaves no row current.
    if (row >= 0 && row < View->model()->rowCount())
        View->selectionModel()->setCurrentIndex(View->model()->index(row, column),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The scroll ranges follow the new rows only once the view has laid them out.
    View->doItemsLayout();
    View->verticalScrollBar()->setValue(vertical);
    View->horizontalScrollBar()->setValue(horizontal);
}

void SizeForScreen(QWidget* Window, int LargeWidth, int LargeHeight) {
    const QScreen* screen = Window->screen();
    QSize size(LargeWidth, LargeHeight);
    // A screen of 800 x 600 or less gets 700 x 450, whatever Large asks for.
    if (screen && screen->size().width() <= 800 && screen->size().height() <= 600) size = QSize(700, 450);
    // Never more than the screen's free area holds with a window manager's frame and title bar
    // around it (not known before the window is framed): a window wider than the screen has its
    // close button and last columns where no one can reach them.
    if (screen) size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    Window->resize(size);
    // Once sized, the window is moved so all of it lies on its screen.
    KeepWholeOnScreen(Window);
}

bool Blank(const QLineEdit* Edit) { return Edit->text().trimmed().isEmpty(); }

bool ReadNumber(const QLineEdit* Edit, double& Value) {
    // Thousands separators may be typed; the decimal point is always ".", whatever the locale.
    return ParseNumber(Edit->text().trimmed().toStdString(), Value) && std::isfinite(Value);
}

QLabel* HelpMark(QWidget* Parent, const char* Name, const QString& Text) {
    auto* mark = new QLabel("<a href=\"help\">(?)</a>", Parent);
    mark->setObjectName(Name);
    mark->setTextFormat(Qt::RichText);
    // The connection ends with the mark. With an empty Text the link does nothing.
    if (!Text.isEmpty()) QObject::connect(mark, &QLabel::linkActivated, mark, [Text] { Info(Text); });
    return mark;
}

QLineEdit* MakeEdit(QWidget* Parent, const char* Name) {
    auto* e = new QLineEdit(Parent);
    e->setObjectName(Name);
    return e;
}

QComboBox* MakeDividendModeList(QWidget* Parent) {
    auto* list = new QComboBox(Parent);
    // The order matters: index 0 is mode 1 and index 1 is mode 2, as SelectDividendMode expects.
    list->addItems({"红利再投", "现金红利"});
    return list;
}

// Any text other than "红利再投", including an empty list, reads as mode 2.
int32_t ListDividendMode(const QComboBox* List) { return List->currentText() == "红利再投" ? 1 : 2; }

void SelectDividendMode(QComboBox* List, int32_t Mode) {
    if (Mode == 1) List->setCurrentIndex(0);
    if (Mode == 2) List->setCurrentIndex(1);
}

QDate EmptyDateValue() { return TDateField::NoDate(); }

QDateEdit* MakeDateEdit(QWidget* Parent, const char* Name) {
    auto* d = new TDateField(Parent);
    d->setObjectName(Name);
    d->setDate(QDate::currentDate());
    return d;
}

int32_t DateInt(const QDateEdit* Edit) {
    const QDate d = Edit->date();
    // yyyymmdd is the year times 10000, plus the month times 100, plus the day.
    return d.year() * 10000 + d.month() * 100 + d.day();
}

void SetDateInt(QDateEdit* Edit, int32_t Date) {
    const QDate d(Date / 10000, Date / 100 % 100, Date % 100);
    // A zero or out-of-range number (month 13, day 0) gives an invalid QDate, so the editor shows
    // no date.
    Edit->setDate(d.isValid() ? d : EmptyDateValue());
}

void BindYearReady(TLsjzF10DataItem& Item, QDialog* Dialog, std::function<void()> Fill) {
    // The dialog detaches the item before it dies, so no event names a freed dialog; a call
    // still queued when it goes is dropped by Qt. A request that brought nothing ends the fetch
    // the same way: the value comes from what is saved, or the dialog says it found none.
    Item.OnYearReady = [Dialog, Fill](Quendal::TF10DataItem&) {
        // The event fires on a download worker. With Dialog as context, Fill is queued to the
        // dialog's thread.
        QMetaObject::invokeMethod(Dialog, Fill, Qt::QueuedConnection);
    };
    // A failed request runs the same Fill, which then finds no saved value and says so.
    Item.OnRequestFailed = [Dialog, Fill = std::move(Fill)](Quendal::TF10DataItem&, const std::string&) {
        QMetaObject::invokeMethod(Dialog, Fill, Qt::QueuedConnection);
    };
}

bool DataServerUnreachable() {
    const std::string server = QuendalServerUrl("");
    // With no server configured, the server never counts as unreachable.
    return !server.empty() && ServerUnreachable(server);
}

QString NoNavMessage() { return QString::fromUtf8(DataServerUnreachable() ? NoServerNavText : NoNavText); }

bool RequestYear(TLsjzF10DataItem& Item, const std::string& Code, int32_t Date) {
    if (!IsSixDigitCode(Code)) return false;
    // In yyyymmdd divided by 10000.0 the month and day add at most 0.1231, so rounding gives the
    // year.
    const int year = static_cast<int>(std::nearbyint(Date / 10000.0));
    const std::string url = QuendalServerUrl(TLsjzF10DataItem::YearPath(Code, year));
    if (url.empty()) return false;
    Item.Request(Code, url, TLsjzF10DataItem::YearFileName(Code, year));
    return true;
}

std::vector<THoldingLine> FillHoldingList(const std::string& Prefix, std::vector<THoldingLine>& Lines, QComboBox* List) {
    try {
        Lines = LoadHoldingLines(Prefix);
    } catch (const std::exception& e) {
        Lines.clear();
        // With an unreadable trade file, the error is shown and the list is filled from no lines.
        MessageService::current().error(AccountFileErrorText(e));
    }
    std::vector<THoldingLine> offered = OfferedLines(Lines);
    QStringList entries;
    for (const THoldingLine& l : offered) entries << QString::fromStdString(FundEntryText(l.Code, l.Name));
    FillFundList(List, entries);
    return offered;
}

std::function<int32_t()>& DialogToday() {
    // Defaults to the real date; tests replace it through the returned reference.
    static std::function<int32_t()> today = [] { return TodayInt(); };
    return today;
}

bool RefuseFutureDate(int32_t Date) {
    // yyyymmdd integers sort in date order, so one comparison tells whether the date is later.
    if (Date <= DialogToday()()) return false;
    Info("交易日期不可晚于今天!");
    return true;
}

double HeldOnTradeDate(const std::string& Prefix, const std::string& Code, int32_t DividendMode, int32_t Date,
                       const TAllRecord* Editing) {
    AccountHeader header;
    TArrAllRecord trades;
    try {
        LoadTrades(Prefix, header, trades);
    } catch (const std::exception&) {
        // An unreadable trade file gives 0 shares.
        return 0;
    }
    if (Editing) {
        for (auto it = trades.begin(); it != trades.end(); ++it)
            if (SameTrade(*it, *Editing)) {
                trades.erase(it);
                // Only the first matching record is removed, so an identical duplicate of the
                // edited trade still counts.
                break;
            }
    }
    return HeldOnDate(trades, Code, DividendMode, Date);
}

bool ConfirmNavAfterNewest(const std::string& Code, int32_t Date, double Nav) {
    int32_t newest = NewestSavedNavDate(Code, Date);
    TLatestNavTable table;
    // The latest table raises the newest date only when its date is not after Date and it lists
    // the fund with a positive value.
    if (LoadLatestNavTable(table) && table.NavDate <= Date)
        for (const TLatestNav& f : table.Funds)
            if (TrimText(f.Code) == Code && f.Nav > 0) newest = std::max(newest, table.NavDate);
    // With no known value (0), or a Date not after the newest, the trade is saved without a
    // question.
    if (newest == 0 || Date <= newest) return true;
    const auto cn = [](int32_t d) { return QString::fromStdString(DateToCnText(TTimeUtil::IntToDate(d))); };
    return MessageService::current().question(
        "提示", "交易日期" + cn(Date) + "晚于本系统已有的该基金最新净值日期" + cn(newest) + "，本记录将按您填入的净值" +
                    QString::fromStdString(FormatF(Nav, 4)) + "记录。确定要保存吗?");
}
