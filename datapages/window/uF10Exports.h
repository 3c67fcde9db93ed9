#pragma once
// The functions the data-pages library (libMorvith.so) exports to its host. Window handles cross
// as QWidget* (void* here); the two outside interfaces cross as their C++ interface pointers.
// None of them returns a value; no exception crosses this boundary.

class IIstravel;
class ICorvaneCenter;

#define MORVITH_API extern "C" __attribute__((visibility("default")))

MORVITH_API void F10Initialization(void* AppHandle, void* ParentWnd, IIstravel* CodeTable, ICorvaneCenter* ConfigCenter);
MORVITH_API void F10ShowCodeNum(int Code, unsigned char Page);
MORVITH_API void DestroyF10();
MORVITH_API void HideMainF10();
MORVITH_API void ShowMainF10();
MORVITH_API void F10ChangeWindowPos();
MORVITH_API void F10CopyDataToClipBoard();
MORVITH_API void F10SaveDataToFile();
MORVITH_API void F10SendEmailAsText();
MORVITH_API void F10SendEmailAsAttachment();
MORVITH_API void F10RefreshData();
MORVITH_API void F10PrintData();
MORVITH_API void F10ShowAbout();
MORVITH_API void GotoNavigate();

// Pseudo-codes of the market-wide tables, passed in place of a fund code.
constexpr int CODE_NETVALUE_RANK = 101010;
constexpr int CODE_RETURN_RANK = 101030;
constexpr int CODE_RATING_RANK = 101040;
constexpr int CODE_CLOSEDEND_NAV = 202020;
constexpr int CODE_MONEYMARKET_NAV = 303030;
