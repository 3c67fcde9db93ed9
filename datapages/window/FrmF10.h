#pragma once
// The F10 window (TF10Frm): one page frame at a time in a scroll box below a title bar with the
// fund's name and code, the buttons for the navigation page, refresh, back, previous and next
// fund, and a hint line. It owns the keyboard path of every page: a digit or letter typed on a
// page opens the code-lookup wizard and switches the page to the chosen fund. A page takes the
// focus when it comes on screen (FocusPage) and when its empty part or the scroll box around it
// is clicked.
//
// A replaced frame is kept hidden (PrevFrame) until the next change of frame class, so a frame's
// own handler may cause its replacement without being freed under it; a frame dropped from
// PrevFrame is deleted later, from the event loop.
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "interfaces/uPublicInterface.h"
#include "kit/uF10Host.h"

class QFrame;
class QLabel;
class QScrollArea;
class QToolButton;
class TChildBaseFrame;
class TKeptKeyWizard;

class TF10Frm : public QWidget, public IF10Host {
    Q_OBJECT
public:
    explicit TF10Frm(QWidget* parent = nullptr);
    ~TF10Frm() override;

    virtual void SetCode(int32_t ACode);
    virtual void SetPage(uint8_t APage);
    void SetFrame(TChildBaseFrame* NewFrame);
    void SetCodeTable(IIstravel* Table);
    void SetConfigCenter(ICorvaneCenter* Center);
    void RefreshFrame();
    void GotoNavigate();
    // Gives the shown page the keyboard focus, unless the focus is in it already: every way a
    // page comes on screen (a page command, the navigation buttons, back, the window's first page)
    // ends here, so a digit or letter typed next opens the code-lookup wizard without a click.
    // In a window that is not active the page becomes the window's focus widget, which it takes
    // when the window is next activated.
    void FocusPage();
    // The page key path (virtual-key codes).
    void TVModulesKeyDown(QObject* Sender, uint16_t& Key, Qt::KeyboardModifiers Shift) override;
    // The same wizard, handing back "code,name" (or "") without changing the window.
    void TVModulesQuickSeek(QObject* Sender, uint16_t& Key, Qt::KeyboardModifiers Shift, QString& Text) override;
    bool HasCodeTable() const override { return bool(CodeTable); }
    QWidget* ScrollViewport() const override;
    QString TitleFundName() const override;
    QString TitleFundCode() const override;

    void btnNavClick() { GotoNavigate(); }
    void btnPrevClick();
    void RzBmpButton1Click() { RefreshFrame(); }
    void btnLastFundClick();
    void btnNextFundClick();
    void ScrollBoxClick();
    void ScrollBoxResize();
    void ScrollBoxMouseWheel(int Delta);

    int ScrollBoxHeight() const override;
    int ScrollBoxWidth() const;
    // The widget inside the scroll box that parents the frames.
    QWidget* ScrollParent() const { return ScrollContents; }

    QFrame* PanelRight;
    QFrame* RzPanelTitl;
    QLabel* rzLabel10;
    QFrame* Bevel1;
    QLabel* RzLabelCodeNum;
    QLabel* RzLabelCodeName;
    QFrame* pnlBtn;
    QToolButton* btnNav;
    QToolButton* btnPrev;
    QToolButton* RzBmpButton1;
    QScrollArea* ScrollBox;
    QFrame* RzPanel1;
    QToolButton* btnLastFund;
    QToolButton* btnNextFund;

    TChildBaseFrame* PrevFrame = nullptr;
    std::function<void()> OnBack;
    std::function<void(int32_t Code, uint8_t Page)> OnNavigate;
    uint8_t Page = 0;
    int32_t Code = 0;
    TChildBaseFrame* Frame = nullptr;
    TIntfPtr<ICorvaneCenter> ConfigCenter;
    TIntfPtr<IIstravel> CodeTable;

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // The window's own key handler: keys that no control of a page took reach the same key path
    // (while no page is shown the window itself holds the focus).
    void keyPressEvent(QKeyEvent* e) override;
    // The focus that comes to the window (a click on its title bar) goes on to the shown page.
    void focusInEvent(QFocusEvent* e) override;
    // Shows the wizard for Key; the chosen code text ("" when nothing valid was chosen) and name.
    bool RunWizard(uint16_t Key, QString& ChosenCode, QString& ChosenName);
    void ShowInputMethodMessage();
    void PlaceFrame();
    // Keeps the hint line whole in the room the title bar leaves it: one line where it fits, else
    // two lines, the bar as high as they need.
    void FitTitleHint();

private:
    QWidget* ScrollContents;
    // The code-lookup wizard, made once behind the window and kept hidden between openings.
    TKeptKeyWizard* FWizard;
    // The viewport size and frame of the last placing: a new one lays the page out again.
    QSize FPlacedIn;
    const QObject* FPlaced = nullptr;
};
