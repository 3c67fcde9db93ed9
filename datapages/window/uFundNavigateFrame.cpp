/*
 * Builds the navigation page: nine picture buttons, each made by MakeNavButton from a glyph and a
 * caption. The frame is registered as page 0 so the page registry can create it. Buttons hands the
 * buttons back in field order.
 */
#include "window/uFundNavigateFrame.h"

#include "kit/uPagePictures.h"
#include "kit/uPageRegistry.h"

namespace {
QToolButton* MakeNavButton(QWidget* parent, const char* name, int left, int top, PagePictures::NavGlyph glyph,
                           const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    // Columns at left 40, 216 and 392 and rows at top 0, 144 and 288 leave 11 pixels between the
    // 165-pixel-wide buttons and 19 between the 125-pixel-high ones.
    b->setGeometry(left, top, 165, 125);
    b->setIcon(QIcon(PagePictures::NavButton(glyph, caption)));
    b->setIconSize(QSize(165, 125));
    b->setAutoRaise(true);
    // With no focus policy, a click on a button leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setToolTip(caption);
    b->setText(QStringLiteral(" "));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}
}

TFundNavigateFrame::TFundNavigateFrame(QWidget* Owner) : TChildBaseFrame(Owner) {
    setObjectName(QStringLiteral("FundNavigateFrame"));
    QFont f = font();
    f.setPixelSize(16);
    setFont(f);
    resize(590, 454);
    using G = PagePictures::NavGlyph;
    btnFundZCTZ = MakeNavButton(this, "btnFundZCTZ", 392, 144, G::Allocation, QStringLiteral("资产配置"));
    btnFundJJFH = MakeNavButton(this, "btnFundJJFH", 392, 0, G::Dividend, QStringLiteral("基金分红"));
    btnFundHYTZ = MakeNavButton(this, "btnFundHYTZ", 40, 288, G::Industry, QStringLiteral("行业投资"));
    btnFundJJJZ = MakeNavButton(this, "btnFundJJJZ", 216, 0, G::NetValue, QStringLiteral("历史净值"));
    btnFundJJCC = MakeNavButton(this, "btnFundJJCC", 40, 144, G::Holdings, QStringLiteral("基金持仓"));
    btnFundJJGK = MakeNavButton(this, "btnFundJJGK", 40, 0, G::Overview, QStringLiteral("基金概况"));
    btnFundGSCC = MakeNavButton(this, "btnFundGSCC", 392, 288, G::CompanyHoldings, QStringLiteral("公司持仓"));
    btnFundGSYJ = MakeNavButton(this, "btnFundGSYJ", 216, 288, G::Results, QStringLiteral("公司业绩"));
    btnFundCCTZ = MakeNavButton(this, "btnFundCCTZ", 216, 144, G::Changes, QStringLiteral("持仓调整"));
}

QList<QToolButton*> TFundNavigateFrame::Buttons() const {
    return {btnFundZCTZ, btnFundJJFH, btnFundHYTZ, btnFundJJJZ, btnFundJJCC, btnFundJJGK, btnFundGSCC, btnFundGSYJ, btnFundCCTZ};
}
// At static start-up this puts page 0 in the registry; ShowCode then creates the frame through
// this entry and binds its buttons.
[[maybe_unused]] static TPageRegistrar regNavigate(uint8_t(0), MakePageEntry<TFundNavigateFrame>());
