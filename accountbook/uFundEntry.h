#pragma once
// The fund entry that the trade dialogs and the plan window share: a key typed into the fund edit
// opens the code-lookup wizard with that key as its first text, and the chosen code is shown with
// the fund's name from System/FundCodeTable.F10. Also the look of the account book's small lists
// (QTreeWidget): flat, read-only, striped, the clicked row yellow.
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include "uDefTypes.h"

class QEvent;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QWidget;
class TKeyBoardFrm;

// What a key event in the fund edit means: 0 for no key press; else the virtual key code (digits
// 48..57, numeric-pad digits 96..105, letters 65..90, any other key -1).
int FundEntryVirtualKey(const QEvent* Event);
// The fund edit's events, for the dialog's event filter: a mouse press clears the edit; a key press
// goes to KeyDown with its virtual key, but Tab, Shift+Tab and Esc go on to the window (moving on,
// closing it) and leave the edit as it is; text composed by an input method shows the hint to leave
// it. True when the event was taken (key presses but those three, and input-method text).
bool FundEntryEvent(QEvent* Event, QLineEdit* Edit, const std::function<void(int Key)>& KeyDown);
// The wizard's first text for a key ("0".."9", "a".."z"), "" for keys that open no wizard.
QString FundEntryKeyText(int Key);
// Runs the code-lookup wizard over the program's code table, modal to Parent, placed at Offset
// from the fund edit's top-left corner, with the typed key as its first text (caret after it,
// nothing selected, so the next key adds to it). Keys typed while the lookup is prepared follow
// the first one, however fast they come. The chosen code, or "" when none was chosen.
QString ChooseFundByWizard(QWidget* Parent, const QLineEdit* Edit, QPoint Offset, const QString& KeyText);
// How ChooseFundByWizard shows the wizard (exec); replaceable in tests.
std::function<int(TKeyBoardFrm& Wizard)>& FundWizardExec();
// Takes the wizard's choice: false (Edit cleared) for none or a code longer than six characters;
// else Code is the six-digit code, Name the name from the code table ("" when not listed), and Edit
// shows name + "（" + code + "）", or the code alone. A code table that does not unpack is deleted.
bool TakeChosenFund(const QString& Chosen, QLineEdit* Edit, std::string& Code, std::string& Name);

// The one fill of the account book's fund lists: List's entries become Entries, in their order,
// inserted at once, and List is made at least as wide as the widest of them needs to show whole (a
// fund's name and code cut short could be taken for another fund). Each entry is estimated from
// its characters and only those that could be the widest are measured whole, so a list of every
// fund of the market (tens of thousands) fills in time linear in its entries; the list's own size
// hint no longer walks the entries either. The first entry becomes current.
void FillFundList(QComboBox* List, const QStringList& Entries);
// The fund names of Trades, each once, in the order of Order (indexes into Trades; all of Trades
// in their own order when Order is empty).
QStringList DistinctFundNames(const TArrAllRecord& Trades, const std::vector<size_t>& Order = {});

// Flat, read-only, single selection; the selection paints nothing over the row colours.
void SetupSmallList(QTreeWidget* List);
// Sets every column to its widest text (title included) and widens it to the widest figure of its
// kind, so that every figure shows whole.
void FitSmallListColumns(QTreeWidget* List);
// Stripes (white and RGB 255,255,238) and, once SelectionShown, the current row yellow.
void PaintSmallListRows(QTreeWidget* List, bool SelectionShown);
