// Pictures of the screening dialog for a person to look at: run with TIRROWAN_SCREENSHOT_DIR set
// (under Xvfb with the CJK fonts) and the test writes PNGs of the dialog after a run over the
// sample data, and of its help window. Without the variable it is skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <filesystem>
#include <fstream>

#include "Screenshot.h"
#include "ItemViewFit.h"
#include "ModalWindow.h"
#include "WaitUntil.h"
#include "LoopbackServer.h"
#include "SampleWorldFixture.h"
#include "frmChooseFund.h"
#include "frmJjpjHelp.h"
#include "uChooseResultModel.h"
#include "base/uCommonFuncs.h"

TEST(Screenshot, ScreeningDialog) {
#ifndef SAMPLEDATA_PATH
    GTEST_SKIP() << "no sample data tool";
#else
    const QString dir = QString::fromLocal8Bit(qgetenv("TIRROWAN_SCREENSHOT_DIR"));
    if (dir.isEmpty()) GTEST_SKIP() << "TIRROWAN_SCREENSHOT_DIR not set";
    TempFolder program;
    TSampleWorld world(program.Path());
    ASSERT_TRUE(world.Written());
    std::filesystem::create_directories(program.Path() + "System");
    std::ofstream(program.Path() + "System/config.ini") << "[Server]\nHost=" << world.BaseUrl() << "\n";
    SetProgramFolder(program.Path());

    TChooseFund dlg;
    dlg.InitChooseFund();
    dlg.show();
    ASSERT_TRUE(WaitUntil("the market's files downloaded", [&] { return dlg.DownThread()->Finished(); }));
    // Week growth over its 200 leading funds of the sample market.
    dlg.CheckBox(1)->setChecked(true);
    dlg.RankBox(1)->setCurrentIndex(4);
    dlg.ExecuteChoose->click();
    ASSERT_GT(dlg.ResultModel()->rowCount(), 0);
    dlg.TLInfo_Choose->setCurrentIndex(dlg.ResultModel()->index(1, 0));
    // The columns are fitted on a later turn of the event loop.
    EXPECT_TRUE(WaitUntil("every figure whole", [&] { return FigureFaults(&dlg).isEmpty(); }));
    SaveShot(dlg, dir + "/selkiran_choose.png");
    ExpectFiguresWhole(&dlg);

    // The help opens modal: its picture is taken, and the test closes it.
    {
        ModalWindow help("the help window", [&](QWidget& w) {
            SettleLayouts();
            SaveShot(w, dir + "/selkiran_help.png");
        }, {.Find = [] { return qobject_cast<TJjpjHelp*>(QApplication::activeModalWidget()); }, .CloseWhenDone = true});
        dlg.pnlTopClick();
        EXPECT_TRUE(help.Done());
    }
    ShowExtremeFigures(&dlg);
    ExpectFiguresWhole(&dlg);
    SaveShot(dlg, dir + "/selkiran_choose_extreme.png");

    // Every condition in use, each over its 200 leading funds at its weakest grade, in a dialog of
    // its own (the extreme figures above sit in a model of their own).
    TChooseFund all;
    all.InitChooseFund();
    all.show();
    ASSERT_TRUE(WaitUntil("the market's files downloaded", [&] { return all.DownThread()->Finished(); }));
    for (int n = 1; n <= ChooseConditionCount; ++n) {
        all.CheckBox(n)->setChecked(true);
        all.RankBox(n)->setCurrentIndex(4);
        if (QComboBox* grade = all.GradeBox(n)) grade->setCurrentIndex(4);
    }
    all.ExecuteChoose->click();
    EXPECT_TRUE(WaitUntil("every figure whole", [&] { return FigureFaults(&all).isEmpty(); }));
    ExpectFiguresWhole(&all);
    SaveShot(all, dir + "/selkiran_choose_all.png");
    if (all.ResultModel()->rowCount() > 0) ShowExtremeFigures(&all);
    ExpectFiguresWhole(&all);
    SaveShot(all, dir + "/selkiran_choose_all_extreme.png");
    SetProgramFolder("");
#endif
}
