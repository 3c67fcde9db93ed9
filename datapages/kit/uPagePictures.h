#pragma once
// The pictures of the F10 window and its pages, drawn in code: the nine buttons of the
// navigation page, the buttons of the title bar, the no-data picture and the small title marks.
#include <QPixmap>
#include <QString>

namespace PagePictures {
enum class NavGlyph { Overview, NetValue, Dividend, Holdings, Changes, Allocation, Industry, Results, CompanyHoldings };
// A navigation-page button picture (165 x 125): glyph and caption.
QPixmap NavButton(NavGlyph Glyph, const QString& Caption, bool Hot = false);
// A title-bar button picture of the given size with its caption.
QPixmap TitleButton(const QSize& Size, const QString& Caption);
// The no-data picture (277 x 78).
// The page's no-data picture; Unreachable: the data server could not be reached instead.
QPixmap NoData(bool Unreachable = false);
// Its two lines of text.
QString NoDataTitle(bool Unreachable);
QString NoDataHint(bool Unreachable);
// The small mark beside a page title (16 x 16).
QPixmap TitleMark();
}
