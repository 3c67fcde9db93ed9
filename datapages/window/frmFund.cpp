#include "window/frmFund.h"

#include <QScrollArea>
#include <QToolButton>

#include "kit/FrmChildBase.h"
#include "window/uFundNavigateFrame.h"
#include "kit/uPageRegistry.h"

TFundFrm::TFundFrm(QWidget* parent, bool NavigatePageNow) : TF10Frm(parent) {
    setObjectName(QStringLiteral("FundFrm"));
    resize(963, 723);
    // The form hides the scroll box's vertical scroll bar; a page taller than the window (a small
    // window, long texts) would then show its lower rows only to the wheel. The bar shows where
    // a page's content needs it, and only then (the empty strip that closes a page never counts).
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (NavigatePageNow) BuildNavigatePage();
}

void TFundFrm::BuildNavigatePage() {
    if (Frame) return;
    auto* nav = new TFundNavigateFrame(nullptr);
    SetFrame(nav);
    const std::pair<QToolButton*, void (TFundFrm::*)()> bindings[] = {
        {nav->btnFundZCTZ, &TFundFrm::actZCTZExecute}, {nav->btnFundJJFH, &TFundFrm::actFHSPExecute},
        {nav->btnFundHYTZ, &TFundFrm::actHYTZExecute}, {nav->btnFundJJJZ, &TFundFrm::actJJJZExecute},
        {nav->btnFundJJCC, &TFundFrm::actJJCCExecute}, {nav->btnFundJJGK, &TFundFrm::actJJGKExecute},
        {nav->btnFundGSCC, &TFundFrm::actGSCCExecute}, {nav->btnFundGSYJ, &TFundFrm::actGSYJExecute},
        {nav->btnFundCCTZ, &TFundFrm::actCCTZExecute},
    };
    for (const auto& [button, handler] : bindings) {
        button->setText(QStringLiteral(" "));
        connect(button, &QToolButton::clicked, this, handler);
    }
}

void TFundFrm::ShowNavigatePage(uint8_t APage) {
    // The fund the title names (chosen in the code-lookup wizard); the code 1 only while the
    // window names none yet.
    const int32_t code = Code != 0 ? Code : 1;
    if (OnNavigate && Frame) {
        OnNavigate(code, APage);
        OnNavigate(code, APage);
    }
    if (OnBack) OnBack();
}

void TFundFrm::ShowNamedFrame(const char* ClassName) {
    const TPageEntry* e = FindNamedFrame(ClassName);
    // A shown frame of that class stays as it is; no frame is built only to be freed.
    if (e && !(e->IsClassOf && e->IsClassOf(Frame))) SetFrame(e->Create());
}
