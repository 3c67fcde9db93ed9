#pragma once
// Pieces the trade dialogs share: the information box, the reading of typed numbers, help marks,
// date editors that can show no date, and the fetch of a day's net value through a dialog's own
// history data item (whose event fires on a download worker and is handed to the dialog's thread).
#include <QDate>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "uTradeEdit.h"

class QComboBox;
class QDateEdit;
class QDialog;
class QLabel;
class QLineEdit;
class QTreeView;
class QWidget;
class TLsjzF10DataItem;

// Message box with the caption "提示" and the information icon.
void Info(const QString& Text);
// True when the edit holds only blanks.
bool Blank(const QLineEdit* Edit);
// A finite number typed into an edit ("," thousands and "." decimals whatever the locale); false
// for an empty text or one that is not a number.
bool ReadNumber(const QLineEdit* Edit, double& Value);

// A "(?)" mark that shows Text when clicked (nothing when Text is empty).
QLabel* HelpMark(QWidget* Parent, const char* Name, const QString& Text);
QLineEdit* MakeEdit(QWidget* Parent, const char* Name);
// The dividend-mode list of the trade dialogs: "红利再投" (mode 1) and "现金红利" (mode 2).
QComboBox* MakeDividendModeList(QWidget* Parent);
// The mode the list shows: 1 for "红利再投", else 2.
int32_t ListDividendMode(const QComboBox* List);
// Selects Mode's line; another mode than 1 or 2 leaves the list as it is.
void SelectDividendMode(QComboBox* List, int32_t Mode);
// The date field of the account book's windows (TDateField), named Name, showing today. Its lowest
// date (EmptyDateValue) stands for "no date" and shows blank.
QDateEdit* MakeDateEdit(QWidget* Parent, const char* Name);
QDate EmptyDateValue();
// yyyymmdd of the editor, and the editor set from yyyymmdd (an invalid date shows no date).
int32_t DateInt(const QDateEdit* Edit);
void SetDateInt(QDateEdit* Edit, int32_t Date);

constexpr const char* NoNavText = "没有得到该日的净值数据,您可以手工填入.";
// The same when the data server could not be reached: the day may well have a value there.
constexpr const char* NoServerNavText = "无法连接数据服务器,未能得到该日的净值数据,请稍后再试或手工填入.";
// What a net-value fetch that found no value of the day says: NoServerNavText when the last
// transfer to the account book's data server could not reach it (ServerUnreachable, the rule by
// which the data pages and the estimate window tell it), else NoNavText.
QString NoNavMessage();
// Whether the last transfer to the account book's data server (when one is configured) could not
// reach it.
bool DataServerUnreachable();
// Binds the item's year-file event to Fill, run on Dialog's thread. The dialog detaches the item
// in its destructor.
void BindYearReady(TLsjzF10DataItem& Item, QDialog* Dialog, std::function<void()> Fill);
// Requests the year file of Date for Code; false when nothing could be requested (no six-digit
// code, no server configured): no answer will come.
bool RequestYear(TLsjzF10DataItem& Item, const std::string& Code, int32_t Date);

// The account's holding lines (Lines) and the ones a fund list offers, whose texts fill List; a
// trade file that cannot be read shows its error and gives no lines. Returns the offered lines.
std::vector<THoldingLine> FillHoldingList(const std::string& Prefix, std::vector<THoldingLine>& Lines, QComboBox* List);

// Refills a list through Fill (a reload after a change of the account's files) and keeps the
// user's place: RowAfter, run after Fill, gives the row to make current again (-1: none; the
// current column stays), and both scroll positions stay.
void RefillKeepingPlace(QTreeView* View, const std::function<void()>& Fill, const std::function<int()>& RowAfter);

// The first size of a window of the account book: 700 x 450 on a screen of at most 800 x 600,
// else Large, and never more than the screen's free area holds with a frame around it; the window
// then stays whole on its screen (KeepWholeOnScreen).
void SizeForScreen(QWidget* Window, int LargeWidth, int LargeHeight);

// Today (yyyymmdd) as the trade dialogs see it; replaceable in tests.
std::function<int32_t()>& DialogToday();
// A trade dated after today is refused: true after the message "交易日期不可晚于今天!".
bool RefuseFutureDate(int32_t Date);
// The shares of Code's dividend group (1 reinvested, else cash) the account held on Date, from the
// trade file as it is now; Editing, when given, is a record left out (the one being changed).
// A trade file that cannot be read counts as holding nothing.
double HeldOnTradeDate(const std::string& Prefix, const std::string& Code, int32_t DividendMode, int32_t Date,
                       const TAllRecord* Editing = nullptr);
// A trade dated after the newest net value the program has of the fund (its saved history and the
// latest net-value table) takes the value typed: the user is told which one and asked to go on.
// True to go on (also when no newer value could be known at all).
bool ConfirmNavAfterNewest(const std::string& Code, int32_t Date, double Nav);
