#include "uBulletinPane.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QSysInfo>

#include <algorithm>
#include <cstdlib>

#include <xcb/xcb.h>

TBulletinPane::TBulletinPane(QWidget* Parent) : TSeenPart(Parent) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::blue);
    setPalette(pal);
    FTimer.setInterval(30);
    connect(&FTimer, &QTimer::timeout, this, &TBulletinPane::step);
    // A text moving in a window nobody is working in costs a repaint every step for nothing: the
    // marquee stands while another program has the focus and moves on when the suite gets it back.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
            FAppActive = State == Qt::ApplicationActive;
            updateTimer();
        });
}

TBulletinPane::~TBulletinPane() { dropServerStrip(); }

namespace {

// True when the window's pixels are 32-bit words 0x??RRGGBB in this machine's byte order: the
// layout of QImage::Format_RGB32, so an image goes to the server as it is.
bool TakesRgb32(xcb_connection_t* C, xcb_window_t Window, uint8_t& Depth) {
    xcb_get_window_attributes_reply_t* attrs = xcb_get_window_attributes_reply(C, xcb_get_window_attributes(C, Window), nullptr);
    if (!attrs) return false;
    const xcb_visualid_t visual = attrs->visual;
    std::free(attrs);
    const xcb_setup_t* setup = xcb_get_setup(C);
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian) return false;
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                const xcb_visualtype_t* v = visuals.data;
                if (v->visual_id != visual) continue;
                if (v->_class != XCB_VISUAL_CLASS_TRUE_COLOR || v->red_mask != 0xff0000 || v->green_mask != 0xff00 || v->blue_mask != 0xff)
                    return false;
                Depth = depths.data->depth;
                for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
                    if (formats.data->depth == Depth) return formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
                return false;
            }
    return false;
}

}  // namespace

void TBulletinPane::dropServerStrip() {
    if (FStripPixmap || FStripGc) {
        // The connection is the application's: gone with it, and the server frees the pixmap then.
        if (auto* c = QCoreApplication::instance() ? static_cast<xcb_connection_t*>(FStripConnection) : nullptr) {
            if (FStripGc) xcb_free_gc(c, FStripGc);
            if (FStripPixmap) xcb_free_pixmap(c, FStripPixmap);
        }
    }
    FStripPixmap = 0;
    FStripGc = 0;
    FStripWindow = 0;
    FStripConnection = nullptr;
    FStripSize = QSize();
}

bool TBulletinPane::makeServerStrip(QWidget* Native) {
    xcb_connection_t* c = XcbConnection();
    if (!c) return false;
    const auto wid = static_cast<xcb_window_t>(Native->winId());
    uint8_t depth = 0;
    if (!TakesRgb32(c, wid, depth)) {
        FStripFailed = true;
        return false;
    }
    // The strip: a pane's width of ground, the text's picture, a pane's width of ground. The pane at
    // offset o shows the strip from x = width - o, exactly what paintEvent draws at that offset.
    const QPixmap& text = picture();
    const int w = width(), h = height();
    const int stripWidth = 2 * w + text.width();
    if (w <= 0 || h <= 0 || stripWidth > 32767 || h > 32767) return false;
    QImage image(stripWidth, h, QImage::Format_RGB32);
    image.fill(palette().color(backgroundRole()));
    {
        QPainter p(&image);
        p.drawPixmap(w, 0, text);
    }
    // The server may refuse the memory: asked once, with a round trip, rather than failing every step.
    FStripPixmap = xcb_generate_id(c);
    if (xcb_generic_error_t* e = xcb_request_check(c, xcb_create_pixmap_checked(c, depth, FStripPixmap, wid, static_cast<uint16_t>(stripWidth),
                                                                                 static_cast<uint16_t>(h)))) {
        std::free(e);
        FStripPixmap = 0;
        FStripFailed = true;
        return false;
    }
    FStripGc = xcb_generate_id(c);
    const uint32_t noExposures = 0;
    xcb_create_gc(c, FStripGc, FStripPixmap, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    // Sent in bands of rows that each fit in one request.
    const std::size_t line = static_cast<std::size_t>(image.bytesPerLine());
    const std::size_t maxBytes = std::size_t(xcb_get_maximum_request_length(c)) * 4 - 64;
    const int band = static_cast<int>(std::max<std::size_t>(1, maxBytes / line));
    for (int y = 0; y < h; y += band) {
        const int rows = std::min(band, h - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, FStripPixmap, FStripGc, static_cast<uint16_t>(stripWidth),
                      static_cast<uint16_t>(rows), 0, static_cast<int16_t>(y), 0, depth,
                      static_cast<uint32_t>(line * static_cast<std::size_t>(rows)), image.constScanLine(y));
    }
    FStripWindow = wid;
    FStripSize = size();
    FStripConnection = c;
    return true;
}

bool TBulletinPane::drawStepOnServer() {
    if (FStripFailed) return false;
    QWidget* native = nativeParentWidget();
    if (!native || !native->testAttribute(Qt::WA_WState_Created) || devicePixelRatioF() != 1.0) return false;
    // A widget of the window lying over a part of the pane is left to Qt's painting.
    if (visibleRegion() != QRegion(rect())) return false;
    if (!FStripPixmap || FStripWindow != native->winId() || FStripSize != size()) {
        dropServerStrip();
        if (!XcbConnection()) {
            FStripFailed = true;   // another platform
            return false;
        }
        if (!makeServerStrip(native)) return false;
    }
    auto* c = static_cast<xcb_connection_t*>(FStripConnection);
    const QPoint at = mapTo(native, QPoint(0, 0));
    xcb_copy_area(c, FStripPixmap, static_cast<xcb_window_t>(FStripWindow), FStripGc, static_cast<int16_t>(width() - FOffset), 0,
                  static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()), static_cast<uint16_t>(width()),
                  static_cast<uint16_t>(height()));
    xcb_flush(c);
    return true;
}

void TBulletinPane::setText(const QString& Text) {
    FText = Text;
    dropPicture();
    FOffset = width();
    update();
}

QSize TBulletinPane::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(FText) + 8, fm.height() + 4};
}

QSize TBulletinPane::minimumSizeHint() const {
    const QFontMetrics fm(font());
    return {40, fm.height() + 4};
}

void TBulletinPane::dropPicture() {
    FPicture = QPixmap();
    FTextWidth = -1;
    dropServerStrip();
}

const QPixmap& TBulletinPane::picture() {
    if (FTextWidth < 0) FTextWidth = QFontMetrics(font()).horizontalAdvance(FText);
    const qreal ratio = devicePixelRatioF();
    if (FPicture.isNull() || FPicture.devicePixelRatio() != ratio || FPicture.deviceIndependentSize().height() != height()) {
        // The text as the pane always drew it: single line, vertically centred over the pane's
        // height, in the window-text colour on a transparent ground.
        const QSize size(FTextWidth + 2, std::max(1, height()));
        FPicture = QPixmap(size * ratio);
        FPicture.setDevicePixelRatio(ratio);
        FPicture.fill(Qt::transparent);
        QPainter p(&FPicture);
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        p.drawText(QRect(QPoint(0, 0), size), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, FText);
    }
    return FPicture;
}

void TBulletinPane::step() {
    if (FTextWidth < 0) FTextWidth = QFontMetrics(font()).horizontalAdvance(FText);
    --FOffset;
    if (FOffset < -FTextWidth) FOffset = width();
    if (!drawStepOnServer()) update();
}

void TBulletinPane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(FOffset, 0, picture());
}

void TBulletinPane::mouseReleaseEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) emit clicked();
    QWidget::mouseReleaseEvent(Event);
}

void TBulletinPane::changeEvent(QEvent* Event) {
    switch (Event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        dropPicture();
        update();
        break;
    default:
        break;
    }
    TSeenPart::changeEvent(Event);
}
