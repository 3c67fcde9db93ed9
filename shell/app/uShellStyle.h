#pragma once
// The main program's style: the application's own style, but the toolbar and menu bar extension
// buttons (the chevron shown when the items do not fit) carry pictures drawn in code. The base
// style takes them from image files, and reading the first image file makes Qt load every image
// format plugin it finds (GIF, ICO, JPEG and the libraries they bring) to ask each whether it
// reads the file: all of it before the login window's first paint, none of it needed there.
#include <QProxyStyle>

class TShellStyle : public QProxyStyle {
public:
    TShellStyle();
    QIcon standardIcon(StandardPixmap Pixmap, const QStyleOption* Option = nullptr,
                       const QWidget* Widget = nullptr) const override;
};
