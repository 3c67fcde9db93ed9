// The windows with the sample data, drawn offscreen; with TIRROWAN_SCREENSHOT_DIR set the pictures are
// saved there for looking at them (e.g. under xvfb-run).
#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "Screenshot.h"
#include "WaitUntil.h"

#include "ItemViewFit.h"
#include "SampleWorldFixture.h"
#include "EstimateFixture.h"
#include "frmFenShi.h"
#include "frmForeCast.h"
#include "uEstimateListModel.h"
#include "uRecordTreeView.h"

#ifdef SAMPLEDATA_PATH
TEST(Screenshots, SampleDataInTheListAndBothCharts) {
    TempFolder program;
    ASSERT_TRUE(TSampleWorld::CopyProgramInto(program.Path()));
    SetProgramFolder(program.Path());
    const QString dir = qEnvironmentVariable("TIRROWAN_SCREENSHOT_DIR");
    auto save = [&](QWidget* w, const char* name) {
        const QPixmap pm = w->grab();
        EXPECT_FALSE(pm.isNull());
        if (!dir.isEmpty()) ExpectPictureSaved(pm, dir + QLatin1Char('/') + QLatin1String(name));
    };
    {
        TForeCast w;
        w.PluginLauncher = nullptr;
        QSignalSpy ended(&w, &TForeCast::CycleEnded);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // The first paint loads the list and starts a download that finds no server. That cycle
        // ends; the next one is not started, so no refresh reloads the list (and drops the
        // selection) while the pictures are taken, however slowly a busy machine takes them.
        ASSERT_TRUE(WaitUntil("the first download cycle ended", [&] { return ended.count() > 0; }, std::chrono::seconds(60)));
        w.Timer()->stop();
        ASSERT_GT(w.Model()->rowCount(), 40);
        ExpectFiguresWhole(&w);
        for (int row : {0, 3, 6}) w.TLInfoClick(row, TEstimateListModel::colCompare);
        w.TLInfoChangeNode(2, 1);
        w.List()->selectionModel()->setCurrentIndex(w.Model()->index(2, 1),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        SettleLayouts();
        EXPECT_TRUE(w.List()->selectionModel()->isRowSelected(2, {}));
        save(&w, "tavrosk_list.png");
        w.TLInfoClick(1, TEstimateListModel::colChart);
        w.SingleChart()->SelectMinute(150);
        ASSERT_TRUE(WaitShown(*w.SingleChart()));
        // The minute list as the list's chart link opens it: its percent column whole, inside
        // the viewport (not under the scroll bar). The check also lets the list's refits for the
        // scroll bar that appeared run first: a picture taken after a fixed wait on a busy machine
        // caught the columns still shared over the width without the scroll bar ("0.08" with its
        // "%" under the bar).
        EXPECT_TRUE(ExpectFiguresWhole(w.SingleChart()));
        save(w.SingleChart(), "tavrosk_single.png");
        for (int row : {1, 4, 8}) w.TLInfoClick(row, TEstimateListModel::colCompare);
        w.Button1Click();
        w.CompareChart()->SelectMinute(100);
        ASSERT_TRUE(WaitShown(*w.CompareChart()));
        save(w.CompareChart(), "tavrosk_compare.png");
        // The worst figures of each column: rows 9999, growths of -999.99%, names of ten characters.
        ShowExtremeFigures(&w);
        ExpectFiguresWhole(&w);
        save(&w, "tavrosk_list_extreme.png");
    }
    SetProgramFolder("");
}
#endif
