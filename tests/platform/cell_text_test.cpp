// The shaped-once cell texts draw what QPainter::drawText draws, and shape each text only once.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "uCellTextCache.h"

namespace {

QImage Blank() {
    QImage img(160, 64, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

// Pixels that differ between the two pictures.
int Differences(const QImage& A, const QImage& B) {
    int n = 0;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x) n += A.pixel(x, y) != B.pixel(x, y);
    return n;
}

TEST(CellTextCache, DrawsWhatDrawTextDraws) {
    struct Case {
        const char* Text;
        int Flags;
        QRect Rect;
        bool Underline;
    };
    const Case cases[] = {
        {"1,234.56", Qt::AlignRight | Qt::AlignVCenter, {2, 2, 120, 18}, false},
        {"示例成长混合", Qt::AlignLeft | Qt::AlignVCenter, {4, 1, 150, 20}, false},
        {"000001", Qt::AlignCenter, {0, 0, 90, 17}, true},
        {"-", Qt::AlignCenter, {10, 10, 40, 18}, false},
        // Wrapped over two and three lines, left and right.
        {"基金管理人 示例基金管理有限公司 北京市", Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, {4, 1, 120, 60}, false},
        {"基金管理人示例基金管理有限公司", Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, {4, 1, 90, 60}, false},
        // Wider than its cell: clipped to the cell, or drawn on with Qt::TextDontClip.
        {"123,456,789.0123", Qt::AlignLeft | Qt::AlignVCenter, {4, 4, 40, 18}, false},
        {"123,456,789.0123", Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, {60, 4, 40, 18}, false},
        // Underlined links: codes and names (a Chinese run under its own font), placed every way,
        // clipped and unclipped.
        {"示例成长混合A", Qt::AlignLeft | Qt::AlignVCenter, {4, 1, 150, 20}, true},
        {"华夏成长混合", Qt::AlignRight | Qt::AlignBottom, {2, 2, 60, 22}, true},
        {"000001", Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip, {3, 3, 30, 18}, true},
        {"ABC示例123", Qt::AlignRight | Qt::AlignVCenter, {2, 2, 40, 18}, true},
    };
    TCellTextCache cache;
    for (const Case& c : cases) {
        QFont font = QFont();
        font.setUnderline(c.Underline);
        const QString text = QString::fromUtf8(c.Text);
        QImage byQt = Blank(), byCache = Blank();
        {
            QPainter p(&byQt);
            p.setFont(font);
            p.setPen(Qt::blue);
            p.drawText(c.Rect, c.Flags, text);
        }
        for (int round = 0; round < 2; ++round) {   // shaped, then drawn from the cache
            byCache = Blank();
            QPainter p(&byCache);
            p.setFont(font);
            p.setPen(Qt::blue);
            cache.Draw(&p, c.Rect, c.Flags, text);
        }
        // Glyphs and underlines land on the same pixels.
        EXPECT_EQ(Differences(byQt, byCache), 0) << c.Text << " flags " << c.Flags;
    }
}

TEST(CellTextCache, ShapesOncePerTextFontAndWidthAndForgetsPastItsLimit) {
    TCellTextCache cache;
    QImage img = Blank();
    QPainter p(&img);
    for (int i = 0; i < 3; ++i) cache.Draw(&p, QRect(0, 0, 100, 18), Qt::AlignLeft, QStringLiteral("abc"));
    EXPECT_EQ(cache.Count(), 1);
    cache.Draw(&p, QRect(0, 20, 100, 18), Qt::AlignRight, QStringLiteral("abc"));   // placed, not reshaped
    EXPECT_EQ(cache.Count(), 1);
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    cache.Draw(&p, QRect(0, 0, 100, 18), Qt::AlignLeft, QStringLiteral("abc"));
    EXPECT_EQ(cache.Count(), 2);
    // An underlined text is shaped once too, and its underline placed once, wherever it is drawn;
    // its glyphs are the plain text's.
    {
        TCellTextCache links;
        QFont link = p.font();
        link.setUnderline(true);
        p.setFont(link);
        for (int i = 0; i < 3; ++i) links.Draw(&p, QRect(0, 20 * i, 100, 18), i ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft, QStringLiteral("abc"));
        EXPECT_EQ(links.Count(), 2);
        EXPECT_TRUE(p.font().underline());   // the painter's font as it was
        QFont plain = link;
        plain.setUnderline(false);
        p.setFont(plain);
        links.Draw(&p, QRect(0, 0, 100, 18), Qt::AlignLeft, QStringLiteral("abc"));
        EXPECT_EQ(links.Count(), 2);
        p.setFont(bold);
    }
    // Heights of wrapped texts: measured as QFontMetrics measures them.
    const QString longText = QStringLiteral("基金管理人示例基金管理有限公司");
    EXPECT_EQ(cache.TextHeight(bold, 60, Qt::TextWordWrap, longText),
              QFontMetrics(bold).boundingRect(QRect(0, 0, 60, 1 << 20), Qt::TextWordWrap, longText).height());
    for (int i = 0; i < TCellTextCache::kLimit + 5; ++i)
        cache.Draw(&p, QRect(0, 0, 100, 18), Qt::AlignLeft, QString::number(i));
    EXPECT_LE(cache.Count(), TCellTextCache::kLimit + 1);
}

}  // namespace
