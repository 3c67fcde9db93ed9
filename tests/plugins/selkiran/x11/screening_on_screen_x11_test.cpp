// The screening dialog on a 1280 x 800 screen under a real window manager, shown as the plug-in
// shows it (no owner, centred on the desktop): all 23 conditions in force widen it past the
// width it opened with, and it stays whole on the screen, frame and title bar included, with each
// condition's combos beside its box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QtTest/QTest>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "LoopbackServer.h"
#include "SelkiranFixture.h"
#include "ServiceRecorders.h"
#include "base/GbkCodec.h"
#include "base/uCommonFuncs.h"
#include "frmChooseFund.h"
#include "uChooseResultModel.h"

namespace {

constexpr int WaitMs = 60000;
constexpr std::chrono::milliseconds Deadline(WaitMs);

std::string Text(const QRect& R) {
    return std::to_string(R.x()) + "," + std::to_string(R.y()) + " " + std::to_string(R.width()) + "x" +
           std::to_string(R.height());
}

// Where the X server has Widget's window now and its size (xdotool asks it); empty when it cannot tell.
QRect ServerGeometry(const QWidget& Widget) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(Widget.winId())});
    if (!xdotool.waitForFinished(30000) || xdotool.exitCode() != 0) return {};
    QMap<QString, int> v;
    for (const QString& line : QString::fromLatin1(xdotool.readAllStandardOutput()).split('\n')) {
        const int eq = line.indexOf('=');
        if (eq > 0) v[line.left(eq)] = line.mid(eq + 1).toInt();
    }
    return QRect(v.value("X"), v.value("Y"), v.value("WIDTH"), v.value("HEIGHT"));
}

TEST(ScreeningOnScreen, AllConditionsKeepTheDialogWholeOnTheScreen) {
    // Funds that pass every condition, with long names and wide figures.
    std::vector<TestFund> funds;
    for (int i = 0; i < 6; ++i) {
        TestFund f;
        f.Code = "11000" + std::to_string(i + 1);
        f.Name = Utf8ToGbk("示例成长混合证券投资" + std::to_string(i));
        for (int k = 0; k < 6; ++k) f.Growth[k] = (i + k) % 2 ? -123.45f : 1234.56f;
        f.Stars = 5;
        for (int& level : f.Levels) level = 1;
        funds.push_back(f);
    }
    LoopbackServer server;
    server.PutPacked("F10DATA/XFile/Fund/SSJJCP/101030/101030_1000.F10", ReturnsPayload(funds));
    server.PutPacked("F10DATA/XFile/Fund/SSJJPJ/101040/101040_1000.F10", RatingsPayload(funds));
    TempFolder home;
    std::filesystem::create_directories(home.Path() + "Data/Account");
    std::filesystem::create_directories(home.Path() + "System");
    std::ofstream(home.Path() + "System/config.ini") << "[Server]\nHost=" << server.BaseUrl() << "\n";
    SetProgramFolder(home.Path());
    RecordingMessageService messages;
    ScopedService<MessageService> recorded(&messages);
    ASSERT_EQ(QApplication::primaryScreen()->size(), QSize(1280, 800));

    TChooseFund dialog;
    dialog.InitChooseFund();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, WaitMs));
    ASSERT_TRUE(WaitUntil("the market's files downloaded", [&] { return dialog.DownThread()->Finished(); }, Deadline));
    // Framed by the window manager: its frame is known.
    ASSERT_TRUE(WaitUntil("the window manager's frame around the dialog", [&] { return dialog.frameGeometry() != dialog.geometry(); }, Deadline));
    const int openedWidth = dialog.width();

    for (int n = 1; n <= ChooseConditionCount; ++n) dialog.CheckBox(n)->setChecked(true);
    dialog.ExecuteChoose->click();
    ASSERT_EQ(dialog.ResultModel()->rowCount(), int(funds.size())) << messages.entries.size();
    // Widened: the column fit runs once per turn of the event loop, the window manager resizes.
    EXPECT_TRUE(WaitUntil("the dialog widened for its fitted columns", [&] { return dialog.width() > openedWidth + 300; }, Deadline))
        << dialog.width();
    const QRect area = dialog.screen()->availableGeometry();
    EXPECT_TRUE(WaitUntil("the widened dialog whole on the screen", [&] { return area.contains(dialog.frameGeometry()); }))
        << Text(dialog.frameGeometry()) << " on " << Text(area) << ", the dialog " << Text(dialog.geometry());
    // The window manager agrees: the X server has the dialog at the size it thinks (xdotool's
    // place counts the frame its own way), and that place stays whole on the screen.
    EXPECT_TRUE(WaitUntil("the X server showing the dialog at its size",
                          [&] { return ServerGeometry(dialog).size() == dialog.size(); }))
        << Text(ServerGeometry(dialog)) << " against " << Text(dialog.geometry());
    EXPECT_TRUE(area.contains(dialog.frameGeometry())) << Text(dialog.frameGeometry());
    ExpectCombosBesideTheirBoxes(dialog);
    // The last result column and "清除重选" are on the screen.
    const QRect lastColumn(dialog.TLInfo_Choose->viewport()->mapToGlobal(
                               QPoint(dialog.TLInfo_Choose->columnViewportPosition(TChooseResultModel::ColumnCount - 1), 0)),
                           QSize(dialog.TLInfo_Choose->columnWidth(TChooseResultModel::ColumnCount - 1), 1));
    EXPECT_TRUE(area.contains(lastColumn)) << Text(lastColumn);
    const QRect again(dialog.NextChoose->mapToGlobal(QPoint(0, 0)), dialog.NextChoose->size());
    EXPECT_TRUE(area.contains(again)) << Text(again);
    SetProgramFolder("");
}

}  // namespace
