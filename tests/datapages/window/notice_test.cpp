// What a page says when it has nothing to show: the notice whole inside the visible page on every
// page and at the user's sizes, and "cannot reach the data server" as soon as a transfer ends
// without its file because the server is gone or failed it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>

#include <utility>
#include <string>

#include "SampleWorldFixture.h"
#include "LoopbackServer.h"
#include "PagesFixture.h"
#include "Screenshot.h"
#include "ServiceRecorders.h"
#include "UserWindow.h"
#include "DownloadsDone.h"
#include "WaitUntil.h"
#include "kit/FrmChildBase.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"

namespace {

// Every page number the host can show, with the code it shows it for: a fund, or the market
// tables' own pseudo-codes.
constexpr std::pair<uint8_t, int32_t> kPages[] = {
    {1, 3003},  {2, 3003},  {3, 3003},  {4, 3003},  {5, 3003},  {6, 3003},  {7, 3003},  {8, 3003},    {9, 3003},
    {10, 3003}, {11, 3003}, {12, 3003}, {13, 3003}, {14, 3003}, {16, 3003}, {17, 3003}, {22, 3003},   {23, 3003},
    {24, 3003}, {26, 101010}, {27, 3003}, {28, 101030}, {29, 101040}, {30, 101010}, {31, 202020}, {32, 303030}};

// "" when the page shows its notice whole, inside the page and inside the window's viewport,
// centred across the visible part of the page; else what is wrong.
std::string NoticeFault(TF10Frm& W) {
    TChildBaseFrame* f = W.Frame;
    if (!f) return "no page";
    QWidget* notice = f->pnlNoData;
    if (!notice->isVisibleTo(&W)) return "the notice is not shown";
    QWidget* viewport = W.ScrollBox->viewport();
    const QRect inViewport(notice->mapTo(viewport, QPoint(0, 0)), notice->size());
    if (!viewport->rect().contains(inViewport))
        return "notice at " + RectText(inViewport) + " outside the viewport " + RectText(viewport->rect());
    if (!f->rect().contains(notice->geometry()))
        return "notice at " + RectText(notice->geometry()) + " outside its page " + RectText(f->rect());
    QWidget* contents = W.ScrollParent();
    const QRect inContents(notice->mapTo(contents, QPoint(0, 0)), notice->size());
    if (!contents->rect().contains(inContents))
        return "notice at " + RectText(inContents) + " outside the scrolled contents " + RectText(contents->rect());
    const QRect shown = f->geometry().intersected(QRect(contents->mapFrom(viewport, QPoint(0, 0)), viewport->size()));
    const QRect at = inContents;
    const int leftGap = at.left() - shown.left(), rightGap = shown.right() - at.right();
    if (std::abs(leftGap - rightGap) > 1)
        return "notice at " + RectText(at) + " not centred in the visible page " + RectText(shown);
    // The page's hint and note lines stay readable: the notice lies over none of their text, and
    // the text lies whole inside what the page shows.
    for (QLabel* hint : f->findChildren<QLabel*>()) {
        if (!hint->isVisibleTo(f) || !(hint->text().startsWith(QStringLiteral("提示")) || hint->text().startsWith(QStringLiteral("说明"))))
            continue;
        const QRect text = hint->fontMetrics().boundingRect(hint->contentsRect(), int(hint->alignment()) | Qt::TextWordWrap * hint->wordWrap(), hint->text());
        const QRect textInViewport(hint->mapTo(viewport, text.topLeft()), text.size());
        if (textInViewport.intersects(inViewport))
            return "notice at " + RectText(inViewport) + " over the hint line " + hint->objectName().toStdString() + " at " + RectText(textInViewport);
        QRect seen = text;
        for (QWidget* w = hint; w != viewport && w->parentWidget(); w = w->parentWidget()) {
            seen = seen.intersected(w->rect());
            seen.translate(w->pos());
        }
        if (seen != textInViewport)
            return "hint line " + hint->objectName().toStdString() + " at " + RectText(textInViewport) + " shown only as " + RectText(seen);
    }
    return {};
}

// Every page of a fund for which the server has no file: each says so with its notice, whole in
// what the page shows, in the maximised main window and again narrowed to 1000 x 700.
TEST(NoDataNotice, EveryPageOfAFundWithoutDataShowsItWholeAtTheUsersSizes) {
    TempProgramFolder folder;
    LoopbackServer server;   // holds no file: every transfer is answered "no such file"
    auto* config = new TFakeConfigCenter(server.BaseUrl() + "/F10DATA/XFile/", true);
    auto* table = new TFakeCodeTable(TSampleWorld::CodeEntries({3003, 500001}));
    RecordingMessageService messages;
    ScopedService<MessageService> guard(&messages);
    // With TIRROWAN_SCREENSHOT_DIR set, the picture of every page's notice at both sizes.
    const QString shots = ScreenshotDir();
    const auto shot = [&](TUserWindow& User, uint8_t Page, const char* Suffix) {
        if (!shots.isEmpty())
            SaveShot(User.PictureArea(), shots + QStringLiteral("/nodata_page%1%2.png").arg(int(Page), 2, 10, QLatin1Char('0')).arg(QLatin1String(Suffix)));
    };
    {
        TUserWindow user(table, config);
        TF10Frm& w = user.F10();
        for (const auto& [page, code] : kPages) {
            user.Maximise();
            F10ShowCodeNum(code, page);
            ASSERT_NE(w.Frame, nullptr) << int(page);
            EXPECT_TRUE(HoldsOnceDone("the notice whole", [&] { return NoticeFault(w).empty(); }, std::chrono::seconds(60)))
                << "page " << int(page) << " maximised: " << NoticeFault(w);
            EXPECT_EQ(w.Frame->imgNoData->accessibleName(), QStringLiteral("暂无相关数据")) << int(page);
            shot(user, page, "");
            user.Narrow();
            EXPECT_TRUE(WaitUntil("the notice whole in the narrowed page", [&] { return NoticeFault(w).empty(); }))
                << "page " << int(page) << " narrowed to 1000 x 700: " << NoticeFault(w);
            shot(user, page, "_narrow");
        }
    }
    table->Release();
    config->Release();
}

// A transfer that ends without its file because the server went away or failed it tells the page
// at once that the server cannot be reached, without another attempt: a period page whose server
// stops while it asks for its dates (a stopping server answers the request in flight 503), and a
// market page whose file is answered 503.
TEST(NoDataNotice, AServerLostOrFailingIsToldAtOnce) {
    struct TCase {
        const char* Name;
        uint8_t Page;
        int32_t Code;
        const char* File;   // the request the server holds, or answers 503
        bool StopWhileAsked;
    };
    const TCase cases[] = {
        {"period page, server stopped while it asks for its dates", 22, 3003, "_DateList.F10", true},
        {"market page answered 503", 26, 101010, ".F10", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TempProgramFolder folder;
        QWidget host;
        host.resize(1000, 760);
        host.show();
        auto* table = new TFakeCodeTable(TSampleWorld::CodeEntries({3003}));
        LoopbackServer server;
        if (c.StopWhileAsked) server.Server().SetFault(c.File, {.Hold = true});
        else server.Server().SetFault(c.File, {.Status = 503});
        auto* config = new TFakeConfigCenter(server.BaseUrl() + "/F10DATA/XFile/", true);
        F10Initialization(&host, &host, table, config);
        F10ShowCodeNum(c.Code, c.Page);
        TF10Frm& w = *TControlCenterFactory::GetControlCenter()->FundForm;
        ASSERT_NE(w.Frame, nullptr);
        auto notice = [&] { return w.Frame->pnlNoData->isHidden() ? QString() : w.Frame->imgNoData->accessibleName(); };
        if (c.StopWhileAsked) {
            ASSERT_TRUE(server.Server().WaitHeld(1, 30000));
            server.Server().Stop();
        }
        ASSERT_TRUE(WaitDownloadsDone("the failed transfer", *GetDownCenter()));
        EXPECT_EQ(notice().toStdString(), "无法连接数据服务器");
        if (c.StopWhileAsked) {
            EXPECT_EQ(server.Server().RequestCount(c.File), 1);
        }
        DestroyF10();
        table->Release();
        config->Release();
    }
}

}  // namespace
