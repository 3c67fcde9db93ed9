// The two dialogs compiled into the test: filled from saved files and over the loopback server,
// the net-value table, bars and trend, the sales-agency list and text line, export and copy.
#include <gtest/gtest.h>

#include "ChartProbe.h"
#include "RowBarsProbe.h"

#include <QBarSet>
#include <QChartView>
#include <QCategoryAxis>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QValueAxis>

#include "ItemViewFit.h"
#include "DruvaineFixtures.h"
#include "ExcelExport.h"
#include "ServiceRecorders.h"
#include "frmLsjz.h"
#include "frmXszg.h"
#include "uDruvaineKit.h"
#include "download/uDownCenter.h"
#include "items/uFundSeriesDataItems.h"
#include "DownloadsDone.h"

using namespace druvtest;

namespace {

// Saved net-value files live under this prefix, which is completed by "DateList.F10", a year such
// as "2007.F10", or "Trend.F10".
const std::string kLsjz = "Data/F10/Fund/LSJJJZ/000001/000001_";

// Stands in for the spreadsheet export: it keeps every sheet it is given and returns result, so a
// test can drive the failure path.
struct RecordingExcel : ExcelExport {
    QList<TExcelSheet> sheets;
    bool result = true;
    bool exportSheet(const TExcelSheet& Sheet) override {
        sheets.append(Sheet);
        return result;
    }
};

// Waits until the loads the dialog started are done: its messages delivered, the test asserts
// what it shows.
::testing::AssertionResult Loaded(TLsjzForm& Form, const std::string& What) {
    // Waits on the download center behind the form's data item, which also handles files loaded
    // from disk.
    return WaitDownloadsDone(What, *Form.DataItem()->GetCenter());
}

// Members are built in declaration order: the server must exist before the program folder, whose
// config.ini names the server's base URL.
class DialogsTest : public ::testing::Test {
protected:
    LoopbackServer srv;
    ProgramFolderFixture program{srv.BaseUrl()};
    RecordingMessageService messages;
    ScopedService<MessageService> messageGuard{&messages};

    void TearDown() override {
        // Whatever a dialog started has ended with it.
        EXPECT_TRUE(WaitUntil("every download worker ended with its dialog", [] { return RunningDownWorkers() == 0; }));
    }
    // Lists two years but saves only the 2007 file; the trend has two daily, three weekly and one
    // monthly point.
    void SaveYearFiles() {
        program.Save(kLsjz + "DateList.F10", DateListPayload({2007, 2006}));
        // The third day has a negative unit value, which exercises negative bars and the extended
        // value axis.
        program.Save(kLsjz + "2007.F10", YearPayload(2007, {{20071231, 1.025f, 2.5f, 0.01f, -0.01234f},
                                                            {20071228, 1.0f, 2.25f, -0.02f, 0.005f},
                                                            {20071227, -0.5f, 2.0f, 0.0f, 0.0f}}));
        program.Save(kLsjz + "Trend.F10", TrendPayload(1, {{20071231, 2.2f, 5500.0}, {20071228, 2.0f, 5000.0}},
                                                       {{20071231, 3.0f, 6000.0}, {20071221, 2.4f, 4000.0}, {20071214, 2.0f, 5000.0}},
                                                       {{20071231, 2.0f, 5000.0}}));
    }
};

TEST_F(DialogsTest, NetValueDialogFillsFromSavedFiles) {
    SaveYearFiles();
    TLsjzForm form;
    form.InitForm("000001", "华夏成长");
    EXPECT_EQ(form.windowTitle(), "华夏成长(000001)历史净值");
    EXPECT_EQ(form.RzBitBtn1->text(), "搜索＜华夏成长(000001)＞最新资讯信息");
    ASSERT_TRUE(Loaded(form, "the saved files"));
    ASSERT_EQ(form.TLNetValue->topLevelItemCount(), 3);

    // The years keep the date list's order, and the first one (2007) is selected.
    ASSERT_EQ(form.ComboDateList->count(), 2);
    EXPECT_EQ(form.ComboDateList->itemText(0), "2007年");
    EXPECT_EQ(form.ComboDateList->itemText(1), "2006年");
    EXPECT_EQ(form.SelectedYear(), 2007);

    auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < 4; ++c) cells << form.TLNetValue->topLevelItem(r)->text(c);
        return cells;
    };
    // Worked example: rate -0.01234 shows as "-1.23%", i.e. rate times 100 with two decimals; the
    // change column (0.01) is not among the four cells read.
    EXPECT_EQ(row(0), (QStringList{"2007年12月31日", "1.0250", "2.5000", "-1.23%"}));
    EXPECT_EQ(row(1), (QStringList{"2007年12月28日", "1.0000", "2.2500", "0.50%"}));
    EXPECT_EQ(row(2), (QStringList{"2007年12月27日", "-0.5000", "2.0000", "0.00%"}));
    ExpectFiguresWhole(&form);
    EXPECT_FALSE(form.pnlNoData->isVisible());

    // Bars of the net values: red unless negative (the selected bars are the green ones).
    ASSERT_EQ(form.SetHistoryJZ->count(), 3);
    // Row 0 maps to bar 0; the other rows are reached through BarIndexOfRow rather than assumed.
    EXPECT_EQ(form.BarIndexOfRow(0), 0);
    EXPECT_FLOAT_EQ(float(form.SetHistoryJZ->at(form.BarIndexOfRow(0))), 1.025f);
    EXPECT_FLOAT_EQ(float(form.SetHistoryJZ->at(form.BarIndexOfRow(2))), -0.5f);
    EXPECT_FLOAT_EQ(float(form.SetHistoryLJJZ->at(form.BarIndexOfRow(1))), 2.25f);
    EXPECT_EQ(form.SetHistoryJZ->color(), WinColor(2241535));
    EXPECT_EQ(form.SetHistoryJZ->selectedColor(), WinColor(40720));
    EXPECT_FALSE(form.SetHistoryJZ->isBarSelected(form.BarIndexOfRow(0)));
    EXPECT_FALSE(form.SetHistoryJZ->isBarSelected(form.BarIndexOfRow(1)));
    // Only the negative unit value's bar is selected; the cumulative bar of that row (2.0) is not.
    EXPECT_TRUE(form.SetHistoryJZ->isBarSelected(form.BarIndexOfRow(2)));
    EXPECT_FALSE(form.SetHistoryLJJZ->isBarSelected(form.BarIndexOfRow(2)));
    EXPECT_TRUE(form.SeriesHistoryJZ->isVisible());
    EXPECT_FALSE(form.SeriesHistoryLJJZ->isVisible());
    // Largest unit value 1.0250: the value axis runs up to 1.23; from 0.5, but the negative
    // value -0.5 and its label need it to start at -1.
    EXPECT_FLOAT_EQ(form.MaxUnitValue(), 1.025f);
    EXPECT_DOUBLE_EQ(form.HistoryValueAxis->min(), -1.0);
    EXPECT_NEAR(form.HistoryValueAxis->max(), 1.23, 1e-6);
    // The cumulative button swaps which series is visible and rescales the axis to the cumulative
    // values 2.0 to 2.5, giving 0.5 to 3.0.
    form.LJJZbtn->click();
    EXPECT_TRUE(form.SeriesHistoryLJJZ->isVisible());
    EXPECT_FALSE(form.SeriesHistoryJZ->isVisible());
    EXPECT_DOUBLE_EQ(form.HistoryValueAxis->min(), 0.5);
    EXPECT_NEAR(form.HistoryValueAxis->max(), 3.0, 1e-6);
    EXPECT_TRUE(form.LJJZbtn->isChecked());

    // The table's panel holds every row, so the scroll box scrolls the whole table.
    EXPECT_GE(form.pnlSize->height(), form.TLNetValue->header()->sizeHint().height() + 3 * 18);

    // Daily trend offered: the day button shows and stays pressed; changes against the oldest
    // (last) point, in percent.
    ASSERT_EQ(form.SeriesLJJZ->count(), 2);
    EXPECT_FALSE(form.DayBtn->isHidden());
    EXPECT_EQ(form.TrendKind(), 0);
    // Daily changes against the last point: cumulative 2.2 against 2.0 is +10%, and 5500 against
    // 5000 on the second line is also +10%.
    EXPECT_NEAR(form.SeriesLJJZ->at(0).y(), 10.0, 1e-4);
    EXPECT_NEAR(form.SeriesSZZZ->at(0).y(), 10.0, 1e-4);
    EXPECT_NEAR(form.SeriesLJJZ->at(1).y(), 0.0, 1e-6);
    // The file's first point is the newest: it is drawn at the right end.
    EXPECT_GT(form.SeriesLJJZ->at(0).x(), form.SeriesLJJZ->at(1).x());
    // The axis is not reversed: the newest point is placed at the right by its own x value.
    EXPECT_FALSE(form.LineAxisX->isReverse());
    EXPECT_TRUE(form.LineAxisX->categoriesLabels().contains("2007-12-31"));
    // As drawn: the newest point at the right under the newest date, no label cut.
    form.show();
    EXPECT_CHART_READS_RIGHT(form.LineChart, TChartExpect{.NewestValue = {{"SeriesLJJZ", 10.0}, {"SeriesSZZZ", 10.0}}, .Tolerance = 1e-4});
    // The bars beside the table: each centred on its row, its value beside it, whole and
    // inside, for both kinds of value.
    EXPECT_BARS_READ_RIGHT(form.chrHistory, form.TLNetValue);
    // Back to unit values; the bars must still line up with the rows after the rescale.
    form.JJJZbtn->click();
    EXPECT_BARS_READ_RIGHT(form.chrHistory, form.TLNetValue);
    // Weekly: cumulative 3.0 against the oldest 2.0 is +50%, and the second line's 4000 against
    // 5000 is -20%.
    form.WeekBtn->click();
    EXPECT_EQ(form.TrendKind(), 1);
    ASSERT_EQ(form.SeriesLJJZ->count(), 3);
    EXPECT_NEAR(form.SeriesLJJZ->at(0).y(), 50.0, 1e-4);
    EXPECT_CHART_READS_RIGHT(form.LineChart, TChartExpect{.NewestValue = {{"SeriesLJJZ", 50.0}}, .Tolerance = 1e-4});
    EXPECT_NEAR(form.SeriesSZZZ->at(1).y(), -20.0, 1e-4);

    // The other year: its file is not there, so the table empties and the no-data picture shows.
    form.ComboDateList->setCurrentIndex(1);
    // The change handler is called directly after the index is set.
    form.ComboDateListChange();
    ASSERT_TRUE(Loaded(form, "the other year"));
    // Layouts settle before the no-data panel's position is measured.
    SettleLayouts();
    EXPECT_EQ(form.TLNetValue->topLevelItemCount(), 0);
    EXPECT_FALSE(form.pnlNoData->isHidden());
    EXPECT_EQ(form.SetHistoryJZ->count(), 0);
    EXPECT_EQ(form.MaxUnitValue(), 0.0f);
    // The no-data panel is centred horizontally: half the width difference, rounded down by
    // integer division.
    EXPECT_EQ(form.pnlNoData->x(), (form.pnlTL->width() - form.pnlNoData->width()) / 2);
}

TEST_F(DialogsTest, NetValueDialogWithoutFilesOrDailySeries) {
    // No date list: the year list says so and selecting it does nothing.
    {
        TLsjzForm form;
        form.InitForm("000002", "B");
        ASSERT_TRUE(Loaded(form, "the missing date list"));
        ASSERT_EQ(form.ComboDateList->count(), 1);
        // With no date list, one placeholder entry is shown instead of years.
        EXPECT_EQ(form.ComboDateList->itemText(0), "时间列表为空");
        form.ComboDateListChange();
        // The placeholder selects no year (0), and the handler loads nothing.
        EXPECT_EQ(form.SelectedYear(), 0);
        EXPECT_EQ(form.TLNetValue->topLevelItemCount(), 0);
        EXPECT_EQ(form.SeriesLJJZ->count(), 0);
    }
    // Flag byte 0 while the day button is pressed: weekly series, day button hidden. A series
    // whose last point is zero draws nothing.
    program.Save("Data/F10/Fund/LSJJJZ/000003/000003_Trend.F10",
                 TrendPayload(0, {{20071231, 2.0f, 10.0}}, {{20071231, 3.0f, 6000.0}, {20071221, 2.0f, 5000.0}},
                              {{20071231, 2.0f, 6000.0}, {20071130, 0.0f, 5000.0}}));
    // The form is shown before loading, so isVisible checks on its children mean something.
    TLsjzForm form;
    form.show();
    form.InitForm("000003", "C");
    ASSERT_TRUE(Loaded(form, "the saved trend"));
    ASSERT_EQ(form.SeriesLJJZ->count(), 2);
    // Flag byte 0 forces the weekly series although the day button starts pressed.
    EXPECT_EQ(form.TrendKind(), 1);
    EXPECT_TRUE(form.WeekBtn->isChecked());
    EXPECT_FALSE(form.DayBtn->isVisible());
    // The separator next to the day button is hidden along with it.
    EXPECT_FALSE(form.findChild<QFrame*>("DaySeparator")->isVisible());
    // The monthly cumulative series ends at 0.0, so both lines stay empty, even the second one
    // whose last value is 5000.
    form.MonthBtn->click();
    EXPECT_EQ(form.SeriesLJJZ->count(), 0);
    EXPECT_EQ(form.SeriesSZZZ->count(), 0);

    // The drawing notes open from the link and close again.
    EXPECT_FALSE(form.pnlHint->isVisible());
    form.Label2Click();
    EXPECT_TRUE(form.pnlHint->isVisible());
    const QStringList memo = form.HintMemo->toPlainText().split('\n');
    // The notes have eight lines; the seventh is blank.
    ASSERT_EQ(memo.size(), 8);
    EXPECT_EQ(memo[0], "\"基金净值增长率折线图\"规则说明：");
    EXPECT_EQ(memo[6], "");
    EXPECT_EQ(memo[7], "该图形仅供参考，据此操作，责任自负。");
    form.findChild<QPushButton*>("pnlHintClose")->click();
    EXPECT_FALSE(form.pnlHint->isVisible());
}

TEST_F(DialogsTest, NetValueDialogFillsOverTheServerWithoutSavedFiles) {
    // No files are saved locally, so everything must come from the loopback server, packed at
    // these paths.
    srv.PutPacked("F10DATA/XFile/Fund/LSJJJZ/000001/000001_DateList.F10", DateListPayload({2007}));
    srv.PutPacked("F10DATA/XFile/Fund/LSJJJZ/000001/000001_2007.F10", YearPayload(2007, {{20071231, 1.5f, 2.5f, 0, 0.1f}}));
    // Daily and weekly series alike: when the emptied trend's message is handled before the
    // download arrives, its flag byte 0 has already switched the chart to the weekly series.
    srv.PutPacked("F10DATA/XFile/Fund/LSJJJZ/000001/000001_Trend.F10",
                  TrendPayload(1, {{20071231, 2.2f, 5500.0}, {20071228, 2.0f, 5000.0}},
                               {{20071231, 2.2f, 5500.0}, {20071228, 2.0f, 5000.0}}, {}));
    TLsjzForm form;
    form.InitForm("000001", "A");
    ASSERT_TRUE(Loaded(form, "the date list, the year and the trend"));
    // The failure message adds the selected year and the server's request count to help diagnose a
    // missing row.
    EXPECT_EQ(form.TLNetValue->topLevelItemCount(), 1) << "year " << form.ComboDateList->currentText().toStdString()
                                                        << ", requests " << srv.Server().RequestLog().size();
    EXPECT_EQ(form.SeriesLJJZ->count(), 2);
    // This guards topLevelItem(0) below, because the EXPECT above does not stop the test.
    ASSERT_GE(form.TLNetValue->topLevelItemCount(), 1);
    EXPECT_EQ(form.TLNetValue->topLevelItem(0)->text(1), "1.5000");
    EXPECT_EQ(form.ComboDateList->itemText(0), "2007年");
    // The downloads are saved for the next opening (right after they were parsed, by their completions).
    EXPECT_TRUE(FileExists(program.Root() + kLsjz + "2007.F10"));
    EXPECT_TRUE(FileExists(program.Root() + kLsjz + "Trend.F10"));
}

TEST_F(DialogsTest, NetValueCopyAndExport) {
    program.Save(kLsjz + "DateList.F10", DateListPayload({2007}));
    program.Save(kLsjz + "2007.F10", YearPayload(2007, {{20071231, 1.025f, 2.5f, 0.01f, -0.01234f},
                                                        {20071228, 1.0f, 2.25f, -0.02f, 0.005f}}));
    TLsjzForm form;
    form.InitForm("000001", "A");
    ASSERT_TRUE(Loaded(form, "the saved files"));
    ASSERT_EQ(form.TLNetValue->topLevelItemCount(), 2);
    // The clipboard is seeded so that any unwanted change to it is visible.
    QApplication::clipboard()->setText("before");

    // Answered No: nothing happens.
    messages.answer = false;
    form.DataExportToBoard->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_TRUE(messages.entries[0].isQuestion);
    EXPECT_EQ(messages.entries[0].caption, "提示");
    EXPECT_EQ(messages.entries[0].text, "您确定要将基金历史净值数据复制到剪贴板中？");

    messages.answer = true;
    // Answering Yes adds an information message after the question, making three entries in all.
    form.DataExportToBoard->click();
    // A title line and a header line come before the rows; every cell is followed by a tab and
    // every line ends with "\t\r\n".
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Tirrowan基金历史净值数据表\t\r\n"
              "净值日期\t单位净值\t累计净值\t增长率\t\r\n"
              "2007年12月31日\t1.0250\t2.5000\t-1.23%\t\r\n"
              "2007年12月28日\t1.0000\t2.2500\t0.50%\t\r\n");
    ASSERT_EQ(messages.entries.size(), 3);
    EXPECT_EQ(messages.entries[2].text, "基金历史净值数据已经复制到剪贴板中，你现在可以粘贴至其它地方！");
    EXPECT_EQ(messages.entries[2].icon, MessageService::Icon::Information);

    RecordingExcel excel;
    ExcelExport::setCurrent(&excel);
    QApplication::clipboard()->setText("before");
    form.DataExportToExcel->click();
    ASSERT_EQ(excel.sheets.size(), 1);
    const TExcelSheet& sheet = excel.sheets[0];
    // The sheet gets the same four lines, without line endings, and the title says Excel.
    ASSERT_EQ(sheet.Lines.size(), 4);
    EXPECT_EQ(sheet.Lines[0], "Tirrowan基金历史净值数据Excel表\t");
    EXPECT_EQ(sheet.Lines[3], "2007年12月28日\t1.0000\t2.2500\t0.50%\t");
    EXPECT_EQ(sheet.ColumnWidths, (QList<double>{14, 12, 12, 8}));
    EXPECT_EQ(sheet.CentreFirstRow, 2);
    EXPECT_EQ(sheet.CentreLastRow, 4);
    EXPECT_EQ(sheet.CentreLastColumn, 3);
    // The user's clipboard is left as it was.
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_EQ(messages.entries.last().text, "您确定要将基金历史净值数据导出至EXCEL表中？");

    // A failed export reports it.
    excel.result = false;
    // A false result from the exporter produces an error message captioned as an output error.
    form.DataExportToExcel->click();
    EXPECT_EQ(messages.entries.last().caption, "输出错误");
    EXPECT_EQ(messages.entries.last().icon, MessageService::Icon::Error);
    // The recorder is local to this test, so the exporter is reset before it goes out of scope.
    ExcelExport::setCurrent(nullptr);
}

TEST_F(DialogsTest, NewsProgramGetsCodeAndNameInOneArgument) {
    std::vector<std::pair<std::string, std::vector<std::string>>> started;
    // StartProgram is a static hook; it is swapped here so nothing is really started, and saved
    // for restoring.
    auto saved = TLsjzForm::StartProgram;
    TLsjzForm::StartProgram = [&](const std::string& Path, const std::vector<std::string>& Args) { started.push_back({Path, Args}); };
    {
        TLsjzForm form;
        // The name holds ';', a space and quotes, and must still arrive as part of a single
        // argument.
        form.InitForm("000001", "华夏;成长 \"A\"");
        form.RzBitBtn1->click();
    }
    // The hook is restored before any ASSERT, so a failing assertion cannot leave it swapped for
    // later tests.
    TLsjzForm::StartProgram = saved;
    ASSERT_EQ(started.size(), 1u);
    // The news program is looked up as "Marrowick" in the program folder.
    EXPECT_EQ(started[0].first, program.Root() + "Marrowick");
    EXPECT_EQ(started[0].second, (std::vector<std::string>{";qonexecute;1;000001;华夏;成长 \"A\""}));
}

TEST_F(DialogsTest, NewsProgramIsStartedWhenPresentAndSilentlySkippedWhenMissing) {
    const std::string out = program.Root() + "args.txt";
    {
        TLsjzForm form;
        form.InitForm("000001", "A;B");
        // No program file exists yet; the click must neither fail nor leave anything behind.
        form.RzBitBtn1->click();   // no program in the folder: nothing happens
    }
    // The script writes the argument count and the first argument to a ".part" file and renames
    // it, so the wait below never sees a half-written file.
    const std::string script = "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + out + ".part' && mv '" + out + ".part' '" + out + "'\n";
    const std::string path = program.Root() + "Marrowick";
    ASSERT_TRUE(WriteFileAtomic(path, std::vector<uint8_t>(script.begin(), script.end())));
    // The program must be executable to be started.
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
    {
        TLsjzForm form;
        form.InitForm("000001", "A;B $(x)");
        form.RzBitBtn1->click();
    }
    ASSERT_TRUE(WaitUntil("the exported file", [&] { return FileExists(out); }));
    std::vector<uint8_t> got;
    ASSERT_TRUE(ReadWholeFile(out, got));
    // "1|" shows a single argument, and "$(x)" arrives unchanged, so it was not expanded by a
    // shell.
    EXPECT_EQ(std::string(got.begin(), got.end()), "1|;qonexecute;1;000001;A;B $(x)");
}

// The first agency has a GBK name and type; the second is plain ASCII.
const std::vector<Agency> kAgencies = {{kGongShang + kYinHang, kYinHang, kWangWu, "010-1234"},
                                       {"ABC", "X", "Y", "021-5678"}};

TEST_F(DialogsTest, SalesDialogShowsTheSavedFileThenTheDownload) {
    program.Save("Data/F10/Fund/XSZG/000001.F10", XszgPayload(20040318, 20071231, 12.3456, 2, kAgencies));
    // The server copy differs from the saved file (later shares date, 15.0 shares, one agency), so
    // the replacement is visible.
    srv.PutPacked("F10DATA/XFile/fund/XSZG/000001H.F10", XszgPayload(20040318, 20080331, 15.0, 1, {kAgencies[1]}));
    // The server holds this response, so the saved file's contents can be checked before the
    // download arrives.
    srv.Server().SetFault("000001H.F10", {.Hold = true});
    TXszgForm form;
    form.InitForm("000001", "华夏成长");
    EXPECT_EQ(form.windowTitle(), "华夏成长(000001)销售机构");
    // The saved file at once.
    ASSERT_EQ(form.TLInfo->topLevelItemCount(), 2);
    QStringList first;
    for (int c = 0; c < 5; ++c) first << form.TLInfo->topLevelItem(0)->text(c);
    EXPECT_EQ(first, (QStringList{"1", "工商银行", "银行", "王五", "010-1234"}));
    EXPECT_EQ(form.TLInfo->topLevelItem(1)->text(0), "2");
    // Worked example: 20040318 becomes 2004年03月18日, and shares of 12.3456 become "12.35", with two
    // decimals.
    EXPECT_EQ(form.pnlRefreshHint->text(), "本基金成立的日期是：2004年03月18日；最近总份额(2007年12月31日)是：12.35(亿份)");
    EXPECT_EQ(form.TLInfo->headerItem()->text(1), "销售机构名称");
    EXPECT_EQ(form.bandFounder->text(), "基金发起人");
    form.resize(600, 400);
    form.show();
    ExpectFiguresWhole(&form);

    // Then the download replaces it.
    ASSERT_TRUE(srv.Server().WaitHeld(1, 60000));
    srv.Server().ReleaseAll();
    ASSERT_TRUE(WaitUntil("the quote table's row", [&] { return form.TLInfo->topLevelItemCount() == 1; }));
    EXPECT_EQ(form.TLInfo->topLevelItem(0)->text(1), "ABC");
    EXPECT_EQ(form.pnlRefreshHint->text(), "本基金成立的日期是：2004年03月18日；最近总份额(2008年03月31日)是：15.00(亿份)");
    TFundBasicInfo saved;
    // The download also overwrites the saved file, so the next opening starts from the 20080331
    // data.
    EXPECT_EQ(LoadSalesAgencyFile(program.Root() + "Data/F10/Fund/XSZG/000001.F10", saved), TXszgLoadResult::Loaded);
    EXPECT_EQ(saved.SharesDate, 20080331);
}

TEST_F(DialogsTest, SalesDialogTextLineAndFaultyFiles) {
    struct Case {
        const char* code;
        int32_t found;
        double shares;
        uint32_t count;
        int rows;
        const char* text;
    };
    // A founding date of 0 or shares of 0 gives the no-data text but keeps the agencies; a count
    // of 0 lists no rows but still gives the text line.
    const Case cases[] = {
        {"000011", 0, 12.5, 2, 2, "暂无本基金本类资料"},   // no founding date, agencies still listed
        {"000012", 20040318, 0, 2, 2, "暂无本基金本类资料"},
        {"000013", 20040318, 1.005, 0, 0, "本基金成立的日期是：2004年03月18日；最近总份额(2007年12月31日)是：1.00(亿份)"},
    };
    for (const Case& c : cases) {
        program.Save(std::string("Data/F10/Fund/XSZG/") + c.code + ".F10", XszgPayload(c.found, 20071231, c.shares, c.count, kAgencies));
        TXszgForm form;
        form.InitForm(c.code, "N");
        EXPECT_EQ(form.TLInfo->topLevelItemCount(), c.rows) << c.code;
        EXPECT_EQ(form.pnlRefreshHint->text(), c.text) << c.code;
    }

    // A saved file that does not unpack is deleted; a foreign one is ignored; with no server
    // file the list stays empty.
    const std::string damaged = program.Root() + "Data/F10/Fund/XSZG/000021.F10";
    // Thirty bytes of 0x11 do not unpack as a container.
    ASSERT_TRUE(WriteFileAtomic(damaged, std::vector<uint8_t>(30, 0x11)));
    // Group 32 and kind 43 make a valid container with a header other than the sales-agency one.
    program.Save("Data/F10/Fund/XSZG/000022.F10", XszgPayload(20040318, 20071231, 1.0, 2, kAgencies, 32, 43));
    for (const char* code : {"000021", "000022"}) {
        TXszgForm form;
        form.InitForm(code, "N");
        EXPECT_EQ(form.TLInfo->topLevelItemCount(), 0);
        EXPECT_EQ(form.pnlRefreshHint->text(), "");
    }
    // Only the file that failed to unpack is deleted.
    EXPECT_FALSE(FileExists(damaged));

    // A code that is not six digits reaches no file and no URL.
    srv.Server().ClearLog();
    {
        TXszgForm form;
        // A code with path characters yields an empty file name, so no file is touched.
        form.InitForm("../../x", "N");
        EXPECT_EQ(form.XszgFileName(), "");
    }
    // All workers must end before counting, so a request sent late cannot slip in after the check.
    ASSERT_TRUE(WaitUntil("every download worker ended with its dialog", [] { return RunningDownWorkers() == 0; }));
    EXPECT_EQ(srv.Server().RequestCount(""), 0);
}

TEST_F(DialogsTest, SelectedSalesRowTurnsYellowOnlyAfterTheUserMovedTheSelection) {
    program.Save("Data/F10/Fund/XSZG/000001.F10", XszgPayload(20040318, 20071231, 12.3456, 2, kAgencies));
    TXszgForm form;
    form.show();
    form.InitForm("000001", "N");
    ASSERT_EQ(form.TLInfo->topLevelItemCount(), 2);
    // Grabs the viewport and reads the pixel 3 pixels inside the row's left edge, halfway down the
    // row.
    auto cellColour = [&](int row) {
        const QRect r = form.TLInfo->visualItemRect(form.TLInfo->topLevelItem(row));
        return form.TLInfo->viewport()->grab().toImage().pixelColor(r.left() + 3, r.center().y());
    };
    EXPECT_FALSE(form.SelectionMarked());
    EXPECT_NE(cellColour(0), QColor(255, 255, 0));
    // Moving the current item the way a user would is what turns the marking on.
    form.TLInfo->setCurrentItem(form.TLInfo->topLevelItem(1));
    EXPECT_TRUE(form.SelectionMarked());
    EXPECT_EQ(cellColour(1), QColor(255, 255, 0));
    EXPECT_NE(cellColour(0), QColor(255, 255, 0));
}

}  // namespace

namespace {

TEST_F(DialogsTest, WheelOverTheTableScrollsTheScrollBoxOneLine) {
    std::vector<Day> days;
    // Forty rows make the table taller than the scroll box, so its scroll bar gets a range.
    for (int i = 0; i < 40; ++i) days.push_back({20071231 - i, 1.0f + 0.01f * float(i), 2.0f, 0, 0.001f});
    program.Save(kLsjz + "DateList.F10", DateListPayload({2007}));
    program.Save(kLsjz + "2007.F10", YearPayload(2007, days));
    TLsjzForm form;
    form.show();
    form.InitForm("000001", "A");
    ASSERT_TRUE(Loaded(form, "the saved files"));
    SettleLayouts();
    ASSERT_EQ(form.TLNetValue->topLevelItemCount(), 40);
    QScrollBar* bar = form.sbSize->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Sends a wheel event whose vertical angle delta is delta; -120 is one notch downward.
    auto wheel = [&](QWidget* target, int delta) {
        QWheelEvent e(QPointF(10, 10), target->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    };
    // One notch over the table moves the scroll box by one single step.
    wheel(form.TLNetValue->viewport(), -120);
    EXPECT_EQ(bar->value(), bar->singleStep());
    // Two notches over the bar chart move it by two steps, so the chart passes wheel events on to
    // the scroll box as well.
    wheel(form.chrHistory->viewport(), -240);
    EXPECT_EQ(bar->value(), 2 * bar->singleStep());
    // A notch upward moves it back by one step.
    wheel(form.TLNetValue->viewport(), 120);
    EXPECT_EQ(bar->value(), bar->singleStep());
}

}  // namespace
