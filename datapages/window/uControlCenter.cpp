#include "window/uControlCenter.h"
#include "window/uPageWarmUp.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <filesystem>

#include "base/AtomicFile.h"
#include "kit/FrmChildBase.h"
#include "MessageService.h"
#include "window/frmFund.h"
#include "base/uCommonFuncs.h"
#include "window/uFundNavigateFrame.h"
#include "kit/uPageRegistry.h"

namespace {
TControlCenter* gControlCenter = nullptr;

bool HidesFundButtons(uint8_t page) {
    return page == 10 || page == 26 || (page >= 28 && page <= 32);
}
}

bool IsPseudoCode(int32_t Code) {
    return Code == 101010 || Code == 101030 || Code == 101040 || Code == 202020 || Code == 303030;
}

TControlCenter::~TControlCenter() {
    CurrentForm = nullptr;
    FundForm = nullptr;
    const std::vector<TF10Frm*> forms = std::move(Forms);
    Forms.clear();
    for (TF10Frm* f : forms) {
        QObject::disconnect(f, &QObject::destroyed, nullptr, nullptr);
        f->SetCodeTable(nullptr);
        f->OnNavigate = nullptr;
        f->OnBack = nullptr;
        delete f;
    }
}

TF10Frm* TControlCenter::Current() {
    if (!CurrentForm) CurrentForm = FundForm;
    return CurrentForm;
}

void TControlCenter::SetCodeTable(IIstravel* Table) {
    CodeTable = TIntfPtr<IIstravel>(Table);
}

void TControlCenter::SetConfigCenter(ICorvaneCenter* Center) {
    ConfigCenter = TIntfPtr<ICorvaneCenter>(Center);
}

void TControlCenter::InitForms(QWidget* ParentWnd) {
    if (FormsCreated) return;
    FormsCreated = true;
    try {
        FundForm = new TFundFrm(ParentWnd, false);
        Forms.push_back(FundForm);
        for (TF10Frm* f : Forms) {
            f->setWindowFlag(Qt::FramelessWindowHint, true);
            f->setVisible(true);
            f->SetConfigCenter(ConfigCenter.get());
            f->SetCodeTable(CodeTable.get());
            f->OnNavigate = [this](int32_t c, uint8_t p) { PushHistory(c, p); };
            f->OnBack = [this] { GoBack(); };
            // A window that closes frees itself; the control center then forgets it.
            QObject::connect(f, &QObject::destroyed, [this, f] {
                std::erase(Forms, f);
                if (FundForm == f) FundForm = nullptr;
                if (CurrentForm == f) CurrentForm = nullptr;
            });
        }
        ResizeForms();
        // The window's navigation page is built in the next turn of the event loop, the warm-up
        // starting from there: the host's call stays within a frame. The window's first page
        // takes the keys the title bar promises, as every later one does.
        auto* fund = static_cast<TFundFrm*>(FundForm);
        QTimer::singleShot(0, fund, [fund] {
            fund->BuildNavigatePage();
            fund->FocusPage();
            WarmUpPages(fund);
        });
    } catch (...) {
        for (TF10Frm* f : Forms) delete f;
        Forms.clear();
        FundForm = nullptr;
    }
}

void TControlCenter::SetPage(uint8_t APage) {
    Page = APage;
    if (TF10Frm* w = Current()) w->SetPage(APage);
}

void TControlCenter::ShowCode(int32_t ACode) {
    Code = ACode;
    TF10Frm* w = Current();
    if (!w) return;
    w->show();
    w->raise();
    w->btnLastFund->setVisible(true);
    w->btnNextFund->setVisible(true);
    w->SetCode(ACode);
    const uint8_t page = w->Page;
    const TPageEntry* entry = FindPage(page);
    if (!entry) return;
    // A shown frame of the page's class stays (it took the new code above); building another one
    // only for the window to free it at once would cost a whole frame per show.
    if (!(entry->IsClassOf && entry->IsClassOf(w->Frame))) w->SetFrame(entry->Create());
    if (!w->Frame) return;
    if (entry->AfterShow) entry->AfterShow(w->Frame, ACode);
    w->Frame->Page = page;
    PushHistory(ACode, page);
    if (HidesFundButtons(page)) {
        w->btnLastFund->setVisible(false);
        w->btnNextFund->setVisible(false);
        if (page == 10) {
            w->RzLabelCodeNum->setText(QString());
            w->RzLabelCodeName->setText(QString());
        }
    }
    if (page == 0) BindNavigateButtons();
    // Whichever way the command came (a menu, a navigation button, back), the page shown takes
    // the focus, the same page shown again too.
    w->FocusPage();
}

void TControlCenter::BindNavigateButtons() {
    auto* nav = qobject_cast<TFundNavigateFrame*>(Current() ? Current()->Frame : nullptr);
    if (!nav) return;
    const std::pair<QToolButton*, void (TControlCenter::*)()> bindings[] = {
        {nav->btnFundZCTZ, &TControlCenter::btnFundZCTZClick}, {nav->btnFundJJFH, &TControlCenter::btnFundJJFHClick},
        {nav->btnFundHYTZ, &TControlCenter::btnFundHYTZClick}, {nav->btnFundJJJZ, &TControlCenter::btnFundJJJZClick},
        {nav->btnFundJJCC, &TControlCenter::btnFundJJCCClick}, {nav->btnFundJJGK, &TControlCenter::btnFundJJGKClick},
        {nav->btnFundGSCC, &TControlCenter::btnFundGSCCClick}, {nav->btnFundGSYJ, &TControlCenter::btnFundGSYJClick},
        {nav->btnFundCCTZ, &TControlCenter::btnFundCCTZClick},
    };
    for (const auto& [button, handler] : bindings) {
        QObject::disconnect(button, &QToolButton::clicked, nullptr, nullptr);
        QObject::connect(button, &QToolButton::clicked, button, [this, h = handler] { (this->*h)(); });
    }
}

void TControlCenter::PushHistory(int32_t ACode, uint8_t APage) {
    TF10Frm* w = Current();
    if (History.size() >= MaxHistory) History.erase(History.begin());
    History.push_back({ACode, APage});
    if (w) w->btnPrev->setVisible(true);
    SaveRoute(ACode, APage);
}

void TControlCenter::GoBack() {
    TF10Frm* w = Current();
    const size_t n = History.size();
    if (n >= 2) {
        // The page command below adds an entry of its own; the history must end as its first
        // n - 1 entries, so the oldest entry of a full history is kept.
        const TRoutes kept(History.begin(), History.end() - 1);
        const TRoute target = kept.back();
        if (w) w->SetPage(target.Page);
        ShowCode(target.Code);
        History = kept;
    } else if (n == 1) {
        History.clear();
        if (w) w->btnPrev->setVisible(false);
    }
}

std::string TControlCenter::RoutesFileName() {
    return IncludeTrailingSlash(ProgramFolder()) + "System/Routes.dat";
}

void TControlCenter::SaveRoute(int32_t ACode, uint8_t APage) {
    if (IsPseudoCode(ACode)) return;
    const std::string name = RoutesFileName();
    std::error_code ec;
    // The folder is not created: without System/ there is no route to keep.
    if (!std::filesystem::is_directory(std::filesystem::path(name).parent_path(), ec)) return;
    uint8_t bytes[RoutesLayout::Size] = {};
    const uint32_t c = uint32_t(ACode);
    for (int i = 0; i < 4; ++i) bytes[RoutesLayout::Code + i] = uint8_t(c >> (8 * i));
    bytes[RoutesLayout::Page] = APage;
    // Every page command saves the route, mostly unchanged: the file is rewritten only when its
    // bytes differ. It is a convenience (where the next start opens), so the window thread never
    // waits for the disk: written atomically, not synced.
    WriteFileIfChanged(name, bytes, sizeof bytes, TDurability::Unsynced);
}

int32_t TControlCenter::LoadRoute() {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(RoutesFileName(), bytes, 1 << 20)) return 1;
    uint8_t rec[RoutesLayout::Size] = {};
    for (size_t i = 0; i < std::min(bytes.size(), sizeof rec); ++i) rec[i] = bytes[i];
    uint32_t c = 0;
    for (int i = 0; i < 4; ++i) c |= uint32_t(rec[RoutesLayout::Code + i]) << (8 * i);
    return int32_t(c);
}

void TControlCenter::RefreshData() {
    if (TF10Frm* w = CurrentForm) w->RefreshFrame();
}

void TControlCenter::ResizeForms() {
    for (TF10Frm* f : Forms) {
        QWidget* parent = f->parentWidget();
        if (!parent) continue;
        const QRect client = parent->contentsRect();
        f->setGeometry(0, 0, client.width() - 3, client.height() - 21);
    }
}

void TControlCenter::HideForms() {
    if (CurrentForm) CurrentForm->setVisible(false);
    for (TF10Frm* f : Forms) {
        f->setEnabled(false);
        f->setVisible(false);
    }
}

void TControlCenter::ShowForms() {
    if (CurrentForm) CurrentForm->setVisible(true);
    for (TF10Frm* f : Forms) {
        f->setEnabled(true);
        f->setVisible(true);
    }
}

void TControlCenter::ShowAbout() {
    MessageService::current().message(QStringLiteral("关于 F10 资料"),
                                      QStringLiteral("F10 资料\nTirrowan 基金投资者资料系统"),
                                      MessageService::Icon::Information);
}

void TControlCenter::GotoNavigate() {
    if (CurrentForm) CurrentForm->GotoNavigate();
}

void TControlCenter::NavigateButton(uint8_t APage) {
    const int32_t code = LoadRoute();
    TF10Frm* w = Current();
    if (w && w->Frame) {
        PushHistory(code, APage);
        PushHistory(code, APage);
    }
    GoBack();
}

TControlCenter* TControlCenterFactory::GetControlCenter() {
    if (!gControlCenter) gControlCenter = new TControlCenter;
    return gControlCenter;
}

void TControlCenterFactory::FreeControlCenter() {
    TControlCenter* cc = gControlCenter;
    gControlCenter = nullptr;
    delete cc;
}
