#pragma once
// Colours of the page frames, kept as Windows colour values (blue in the high byte, red in the
// low byte) so that every value can be compared with the form descriptions, and turned into
// QColor by WinColor.
#include <cstdint>

#include "uWinColor.h"

namespace PageColor {
constexpr uint32_t FrameBack = 16448250;   // background of windows and frames (FAFAFA)
constexpr uint32_t Label = 15987699;       // label cells, bands and headers (F3F3F3)
constexpr uint32_t EvenRow = 15663103;     // value cells of rows 0, 2, ... (RGB 255,255,238)
constexpr uint32_t OddRow = 16777215;      // white
constexpr uint32_t Selected = 15135487;    // selected value cell (RGB 255,242,230)
constexpr uint32_t Border = 13421772;      // panel and grid borders (CCCCCC)
constexpr uint32_t Link = 16711680;        // links: blue
constexpr uint32_t Yellow = 65535;         // focus mark and watched rows: RGB 255,255,0
constexpr uint32_t Red = 255;
constexpr uint32_t Green = 32768;          // RGB 0,128,0
constexpr uint32_t TitleRed = 0x0000EB;    // title labels: RGB 235,0,0
constexpr uint32_t GridLine = 0xD8D8D8;
}
