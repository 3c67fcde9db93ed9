#pragma once
// TFundFrm: the one concrete F10 window of the library.
#include "window/FrmF10.h"

// The one concrete F10 window: it starts on its own navigation page, whose buttons show their
// page for the fund the title names (the code 1 while it names none) until the host's first page
// command rebinds them.
class TFundFrm : public TF10Frm {
    Q_OBJECT
public:
    // NavigatePageNow false: the window starts with no page, and BuildNavigatePage gives it its
    // navigation page later (its buttons' pictures are the window's first font lookups).
    explicit TFundFrm(QWidget* parent = nullptr, bool NavigatePageNow = true);

    // Gives the window its navigation page where it shows no page yet (a page command came
    // first: that page stays).
    void BuildNavigatePage();

    void actZCTZExecute() { ShowNavigatePage(4); }
    void actFHSPExecute() { ShowNavigatePage(11); }
    void actHYTZExecute() { ShowNavigatePage(3); }
    void actJJJZExecute() { ShowNavigatePage(27); }
    void actJJCCExecute() { ShowNavigatePage(1); }
    void actJJGKExecute() { ShowNavigatePage(12); }
    void actGSCCExecute() { ShowNavigatePage(7); }
    void actGSYJExecute() { ShowNavigatePage(6); }
    void actCCTZExecute() { ShowNavigatePage(2); }
    // The four pages without a page number; each shows nothing until its frame is registered.
    void actSTSLExecute() { ShowNamedFrame("TFundSTSLFrame"); }
    void actCPTJExecute() { ShowNamedFrame("TFundCPTJFrame"); }
    void actFQRExecute() { ShowNamedFrame("TFundFQRFrame"); }
    void actJJKMExecute() { ShowNamedFrame("TFundJJKMFrame"); }

private:
    void ShowNavigatePage(uint8_t APage);
    void ShowNamedFrame(const char* ClassName);
};
