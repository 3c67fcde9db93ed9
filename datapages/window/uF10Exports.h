#pragma once
// The functions the data-pages library (libMorvith.so) exports to its host. Window handles cross
// as QWidget* (void* here); the two outside interfaces cross as their C++ interface pointers.
// None of them returns a value; no exception crosses this boundary.

#include "morvith_export.h"

class IIstravel;
class ICorvaneCenter;

extern "C" {
MORVITH_EXPORT void F10Initialization(void* AppHandle, void* ParentWnd, IIstravel* CodeTable, ICorvaneCenter* ConfigCenter);
MORVITH_EXPORT void F10ShowCodeNum(int Code, unsigned char Page);
MORVITH_EXPORT void DestroyF10();
MORVITH_EXPORT void HideMainF10();
MORVITH_EXPORT void ShowMainF10();
MORVITH_EXPORT void F10ChangeWindowPos();
MORVITH_EXPORT void F10CopyDataToClipBoard();
MORVITH_EXPORT void F10SaveDataToFile();
MORVITH_EXPORT void F10SendEmailAsText();
MORVITH_EXPORT void F10SendEmailAsAttachment();
MORVITH_EXPORT void F10RefreshData();
MORVITH_EXPORT void F10PrintData();
MORVITH_EXPORT void F10ShowAbout();
MORVITH_EXPORT void GotoNavigate();
}

// Pseudo-codes of the market-wide tables, passed in place of a fund code.
constexpr int CODE_NETVALUE_RANK = 101010;
constexpr int CODE_RETURN_RANK = 101030;
constexpr int CODE_RATING_RANK = 101040;
constexpr int CODE_CLOSEDEND_NAV = 202020;
constexpr int CODE_MONEYMARKET_NAV = 303030;
