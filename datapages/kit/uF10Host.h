#pragma once
// What a page frame needs of the window that shows it: the key path into the code-lookup wizard,
// the size of the visible page and the fund named in the title bar. The F10 window implements it;
// a frame finds its host among its parents (TChildBaseFrame::F10Window), so the frame base does
// not depend on the window class.
#include <QString>
#include <Qt>

#include <cstdint>

class QObject;
class QWidget;

class IF10Host {
public:
    virtual ~IF10Host() = default;
    // The page key path (virtual-key codes).
    virtual void TVModulesKeyDown(QObject* Sender, uint16_t& Key, Qt::KeyboardModifiers Shift) = 0;
    // The same wizard, handing back "code,name" (or "") without changing the window.
    virtual void TVModulesQuickSeek(QObject* Sender, uint16_t& Key, Qt::KeyboardModifiers Shift, QString& Text) = 0;
    // Whether a code table is set: without one the wizard cannot open, so keys stay with the page.
    virtual bool HasCodeTable() const = 0;
    // Height of the visible page, and the viewport that shows it.
    virtual int ScrollBoxHeight() const = 0;
    virtual QWidget* ScrollViewport() const = 0;
    // The fund's name and code as the title bar shows them.
    virtual QString TitleFundName() const = 0;
    virtual QString TitleFundCode() const = 0;
};
