// The F10 window's title bar at the user's sizes: the red hint line after the fund's name, its code
// and the button panels is whole inside the window, for long names as well as short ones, on a
// fund's page (back, previous and next fund shown) and on a market table.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

#include <string>

#include "LoopbackServer.h"
#include "PagesFixture.h"
#include "ServiceRecorders.h"
#include "UserWindow.h"
#include "window/uControlCenter.h"
#include "window/uF10Exports.h"

namespace {

// "" when every line of the hint is whole and inside the window; else what is wrong.
std::string HintFault(TF10Frm& W) {
    QLabel* hint = W.rzLabel10;
    if (!hint->isVisibleTo(&W)) return "the hint is not shown";
    const QRect at(hint->mapTo(&W, QPoint(0, 0)), hint->size());
    if (!W.rect().contains(at)) return "hint at " + RectText(at) + " past the window " + RectText(W.rect());
    const QRect strip(W.RzPanelTitl->mapTo(&W, QPoint(0, 0)), W.RzPanelTitl->size());
    if (!strip.contains(at)) return "hint at " + RectText(at) + " outside the title bar " + RectText(strip);
    const QFontMetrics fm(hint->font());
    const int room = hint->contentsRect().width();
    if (!hint->wordWrap()) {
        const int needed = fm.horizontalAdvance(hint->text());
        if (needed > room) return "hint " + std::to_string(room) + " wide for a line of " + std::to_string(needed);
    } else if (hint->heightForWidth(hint->width()) > hint->height()) {
        return "wrapped hint " + std::to_string(hint->heightForWidth(hint->width())) + " high in " +
               std::to_string(hint->height());
    }
    // Nothing of the title bar lies over the hint.
    for (QWidget* w : {static_cast<QWidget*>(W.RzLabelCodeName), static_cast<QWidget*>(W.RzLabelCodeNum),
                       static_cast<QWidget*>(W.pnlBtn), static_cast<QWidget*>(W.RzPanel1)})
        if (w->isVisibleTo(&W) && w->geometry().intersects(hint->geometry()))
            return w->objectName().toStdString() + " over the hint";
    return {};
}

TEST(TitleBarFit, TheHintLineIsWholeAfterALongNameAtTheUsersSizes) {
    TempProgramFolder folder;
    LoopbackServer server;   // holds no file: the pages say they have no data
    auto* config = new TFakeConfigCenter(server.BaseUrl() + "/F10DATA/XFile/", true);
    // The longest names of the sample world and a longer one.
    auto* table = new TFakeCodeTable({{1, "示例成长混合"}, {773, "易方达蓝筹股票73"}, {774, "易方达上证红利指数联接A"}});
    RecordingMessageService messages;
    ScopedService<MessageService> guard(&messages);
    for (TUserStart start : {TUserStart::Maximised, TUserStart::Narrow}) {
        const char* opened = start == TUserStart::Narrow ? "opened at 1000 x 700" : "opened maximised";
        TUserWindow user(table, config, start);
        TF10Frm& w = user.F10();
        // A fund's page, then the market table the wizard opens for the next fund from there: the
        // title then names that fund over the table. The short name again after the long ones
        // takes the room it took at first, not the room of the names before it.
        int firstNameWidth = 0;
        for (int32_t code : {1, 773, 774, 1}) {
            for (uint8_t page : {uint8_t(1), uint8_t(26)}) {
                F10ShowCodeNum(page == 26 ? 101010 : code, page);
                if (page == 26) w.SetCode(code);
                TUserWindow::Settle();
                EXPECT_EQ(HintFault(w), "") << opened << ", page " << int(page) << " of " << code;
                if (code == 1 && page == 1) {
                    if (firstNameWidth == 0) firstNameWidth = w.RzLabelCodeName->width();
                    EXPECT_EQ(w.RzLabelCodeName->width(), firstNameWidth) << opened << ": the name of 1 after longer names";
                }
                if (start == TUserStart::Maximised) {
                    user.Narrow();
                    EXPECT_EQ(HintFault(w), "") << "narrowed to 1000 x 700, page " << int(page) << " of " << code;
                    user.Maximise();
                    EXPECT_EQ(HintFault(w), "") << "maximised again, page " << int(page) << " of " << code;
                }
            }
        }
    }
    table->Release();
    config->Release();
}

}  // namespace
