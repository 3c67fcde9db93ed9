/*
 * Gives the extension buttons code-drawn chevrons; every other standard icon comes from the base
 * style.
 */
#include "uShellStyle.h"

#include <QWidget>

#include "uToolIcons.h"

TShellStyle::TShellStyle() : QProxyStyle() {}

QIcon TShellStyle::standardIcon(StandardPixmap Pixmap, const QStyleOption* Option, const QWidget* Widget) const {
    switch (Pixmap) {
    // A null widget counts as left-to-right.
    case SP_ToolBarHorizontalExtensionButton: return ExtensionIcon(Qt::Horizontal, Widget && Widget->isRightToLeft());
    case SP_ToolBarVerticalExtensionButton: return ExtensionIcon(Qt::Vertical, false);
    default: return QProxyStyle::standardIcon(Pixmap, Option, Widget);
    }
}
