#pragma once
// The control center behind the exported functions: it owns the F10 window, turns a page number
// and a code into the page's frame in that window, keeps the back history (at most ten entries)
// and writes the last fund code and page to System/Routes.dat, from which the host and the
// navigation page take the code of their next request. One object per process, from the first
// F10Initialization to DestroyF10. Everything runs on the host's window thread.
#include <QPointer>

#include <cstdint>
#include <vector>

#include "interfaces/uPublicInterface.h"

class QWidget;
class TF10Frm;
class TFundFrm;

// One entry of the history and the whole of Routes.dat: 4 bytes code, 1 byte page, 3 zero bytes.
struct TRoute {
    int32_t Code = 0;
    uint8_t Page = 0;
    bool operator==(const TRoute&) const = default;
};
using TRoutes = std::vector<TRoute>;

namespace RoutesLayout {
constexpr size_t Code = 0;   // int32
constexpr size_t Page = 4;   // uint8
constexpr size_t Size = 8;   // bytes 5..7 zero
}

constexpr size_t MaxHistory = 10;

bool IsPseudoCode(int32_t Code);

class TControlCenter {
public:
    TControlCenter() = default;
    virtual ~TControlCenter();
    TControlCenter(const TControlCenter&) = delete;
    TControlCenter& operator=(const TControlCenter&) = delete;

    virtual void RefreshData();
    virtual void PrintData() {}
    virtual void SendEmailAsAttachment() {}
    virtual void SendEmailAsText() {}
    virtual void SaveDataToFile() {}
    virtual void CopyDataToClipBoard() {}

    // Builds the window in ParentWnd; its navigation page follows in the next turn of the event
    // loop, and the pages' warm-up from there.
    void InitForms(QWidget* ParentWnd);
    void SetCodeTable(IIstravel* Table);
    void SetConfigCenter(ICorvaneCenter* Center);
    void SetPage(uint8_t APage);
    void ShowCode(int32_t ACode);
    void PushHistory(int32_t ACode, uint8_t APage);
    void GoBack();
    void SaveRoute(int32_t ACode, uint8_t APage);
    int32_t LoadRoute();
    void ResizeForms();
    void HideForms();
    void ShowForms();
    void ShowAbout();
    void GotoNavigate();

    void btnFundZCTZClick() { NavigateButton(4); }
    void btnFundJJFHClick() { NavigateButton(11); }
    void btnFundHYTZClick() { NavigateButton(3); }
    void btnFundJJJZClick() { NavigateButton(27); }
    void btnFundJJCCClick() { NavigateButton(1); }
    void btnFundJJGKClick() { NavigateButton(12); }
    void btnFundGSCCClick() { NavigateButton(7); }
    void btnFundGSYJClick() { NavigateButton(6); }
    void btnFundCCTZClick() { NavigateButton(2); }

    // The path of Routes.dat below the program folder.
    static std::string RoutesFileName();

    int32_t Code = 0;
    TRoutes History;
    TF10Frm* CurrentForm = nullptr;
    uint8_t Page = 0;
    TFundFrm* FundForm = nullptr;
    std::vector<TF10Frm*> Forms;
    bool FormsCreated = false;
    TIntfPtr<ICorvaneCenter> ConfigCenter;
    TIntfPtr<IIstravel> CodeTable;

private:
    TF10Frm* Current();
    void NavigateButton(uint8_t APage);
    void BindNavigateButtons();
};

class TControlCenterFactory {
public:
    // Creates the control center on the first call and hands out the same object afterwards.
    static TControlCenter* GetControlCenter();
    // Frees the control center; the next GetControlCenter creates a new one.
    static void FreeControlCenter();
};
