/*
 * Turns Qt key presses into the Windows virtual-key codes the wizard and F10 pages use, and tells
 * which of those codes open the code-lookup wizard.
 */
#include "uVirtualKey.h"

#include <QKeyEvent>

uint16_t VirtualKeyOf(const QKeyEvent& Event) {
    const int k = Event.key();
    const bool keypad = Event.modifiers().testFlag(Qt::KeypadModifier);
    // A top-row digit keeps Qt's code, which equals its character code (Qt::Key_5 is 53); with
    // KeypadModifier it becomes Numpad0 + 5 = 101 instead.
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return uint16_t(keypad ? VK::Numpad0 + (k - Qt::Key_0) : k);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return uint16_t(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return uint16_t(VK::F1 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK::Return;
    case Qt::Key_Escape: return VK::Escape;
    case Qt::Key_PageUp: return VK::Prior;
    case Qt::Key_PageDown: return VK::Next;
    case Qt::Key_Left: return VK::Left;
    case Qt::Key_Up: return VK::Up;
    case Qt::Key_Right: return VK::Right;
    case Qt::Key_Down: return VK::Down;
    default: return 0;
    }
}

bool IsWizardKey(uint16_t Key) {
    return (Key >= 48 && Key <= 57) || (Key >= 65 && Key <= 90) || (Key >= 96 && Key <= 105);
}
