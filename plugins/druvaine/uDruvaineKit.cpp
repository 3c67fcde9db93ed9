#include "uDruvaineKit.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>

#include <chrono>
#include <thread>

#include "base/IniFile.h"
#include "download/uDownCenter.h"
#include "base/uCommonFuncs.h"

void PostDialogMessage(QObject* Target, QEvent::Type Type) {
    if (Target) QCoreApplication::postEvent(Target, new QEvent(Type));
}

std::string DruvaineServerHost() {
    std::string host = TrimText(TIniFile(SystemFolder() + "config.ini").ReadString("Server", "Host"));
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

QPixmap NoDataPicture() {
    QPixmap pm(277, 78);
    pm.fill(QColor(250, 250, 250));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(204, 204, 204), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, 276, 77), 6, 6);
    // A small empty table as the mark.
    p.setPen(QPen(QColor(150, 170, 200), 2));
    p.drawRect(QRectF(18, 20, 44, 38));
    for (int i = 1; i < 3; ++i) p.drawLine(QPointF(18, 20 + i * 12.7), QPointF(62, 20 + i * 12.7));
    // A family of its own copy: Qt's font caches keep the family text after the font is gone,
    // and a literal's characters would go with the plug-in when it is unloaded.
    QFont f(QString::fromUtf8("宋体"));
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRectF(76, 0, 195, 78), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("暂无相关数据"));
    return pm;
}

void ReleaseDataItem(std::shared_ptr<void> Item, TDownCenter* Center) {
    if (Center) {
        Center->StopDownloads();
        // A completion holds the item only while it runs: short (a save and a parse), and it
        // never waits for this thread.
        while (Center->ActiveCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Item.reset();
}
