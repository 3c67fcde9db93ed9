#pragma once
// Windows virtual-key codes of Qt key presses: the key paths of the F10 window and the
// code-lookup wizard are written in those codes (digits 48..57, letters 65..90, numeric-pad
// digits 96..105, Enter 13, Esc 27, arrows 37..40, 229 for an active input method).
#include <cstdint>

class QKeyEvent;

namespace VK {
constexpr uint16_t Return = 13;
constexpr uint16_t Escape = 27;
constexpr uint16_t Prior = 33;
constexpr uint16_t Next = 34;
constexpr uint16_t Left = 37;
constexpr uint16_t Up = 38;
constexpr uint16_t Right = 39;
constexpr uint16_t Down = 40;
constexpr uint16_t Numpad0 = 96;
constexpr uint16_t F1 = 112;
constexpr uint16_t ProcessKey = 229;   // what a key typed into an input method reports
}

// The virtual-key code of a key press; 0 for keys the pages do not know.
uint16_t VirtualKeyOf(const QKeyEvent& Event);
// True for the keys that open the code-lookup wizard: digits, letters, numeric-pad digits.
bool IsWizardKey(uint16_t Key);
