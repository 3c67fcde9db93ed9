// The page kit: cell looks, number and date texts, the fixed-row table, the export services.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QFile>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "ExcelExport.h"
#include "ServiceRecorders.h"
#include "WaitUntil.h"
#include "kit/uBandedHeader.h"
#include "kit/uF10Grid.h"
#include "kit/uPageColors.h"
#include "kit/uPageFormat.h"
#include "kit/uRoundedBorder.h"

TEST(PageKit, WindowsColourValuesAreBlueHighRedLow) {
    EXPECT_EQ(WinColor(PageColor::Label), QColor(0xF3, 0xF3, 0xF3));
    EXPECT_EQ(WinColor(PageColor::EvenRow), QColor(255, 255, 238));
    EXPECT_EQ(WinColor(PageColor::Selected), QColor(255, 242, 230));
    EXPECT_EQ(WinColor(PageColor::Link), QColor(0, 0, 255));
    EXPECT_EQ(WinColor(0x0000FF), QColor(255, 0, 0));
}

TEST(PageKit, CellLooksAsATable) {
    TCellRules rules;
    rules.LabelColumns = {0, 2};
    struct Case {
        int row, col;
        bool selected;
        QString text, shown;
        uint32_t background;
    } cases[] = {
        {0, 0, false, "基金简称", "基金简称", PageColor::Label},
        {1, 2, true, "", "", PageColor::Label},           // labels: no "-" and no selection colour
        {0, 1, false, "1.23", "1.23", PageColor::EvenRow},
        {1, 1, false, "1.23", "1.23", PageColor::OddRow},
        {2, 3, false, "", "-", PageColor::EvenRow},
        {3, 1, false, "0", "-", PageColor::OddRow},
        {0, 1, false, "0.00", "-", PageColor::EvenRow},
        {0, 1, true, "0.00%", "-", PageColor::Selected},
        {1, 1, true, "0年", "0年", PageColor::Selected},
        {1, 3, false, "-3.50%", "-3.50%", PageColor::OddRow},
        {1, 3, false, "00", "00", PageColor::OddRow},
    };
    for (const Case& c : cases) {
        const TCellLook look = DefaultCellLook(rules, c.row, c.col, c.selected, c.text);
        EXPECT_EQ(look.Text, c.shown) << c.row << "," << c.col << " " << c.text.toStdString();
        EXPECT_EQ(look.Background, WinColor(c.background)) << c.row << "," << c.col;
    }
    rules.DashEmpty = false;
    EXPECT_EQ(DefaultCellLook(rules, 0, 1, false, "").Text, "");
    EXPECT_EQ(DefaultCellLook(rules, 0, 1, false, "0.00").Text, "-");
    rules.DashZero = false;
    EXPECT_EQ(DefaultCellLook(rules, 0, 1, false, "0.00").Text, "0.00");
}

TEST(PageKit, NumberAndDateTexts) {
    EXPECT_EQ(PageText::N(1.2345), "1.23");
    EXPECT_EQ(PageText::N(12345678.5), "12,345,678.50");
    EXPECT_EQ(PageText::N(0), "0.00");
    EXPECT_EQ(PageText::Percent(-3.5), "-3.50%");
    EXPECT_EQ(PageText::Percent(1.5), "1.50%");
    EXPECT_EQ(PageText::Date(20040315), "2004年03月15日");
    EXPECT_EQ(PageText::Date(0), "-");
    EXPECT_EQ(PageText::Date(21000101), "-");
}

TEST(PageKit, GridFillsFixedRowsAndFitsItsHeight) {
    TF10Grid grid(nullptr, "TLTest");
    grid.SetColumns({115, 207, 115, 208});
    grid.SetBand("简明证券概况", false);
    grid.Rules.LabelColumns = {0, 2};
    grid.SetFixedRows({{"邮编", "", "上市交易所", ""}, {"联系人", "", "邮件", ""}});
    grid.SetCell(0, 1, "100000");
    grid.SetCell(1, 3, "a@b.c");
    EXPECT_EQ(grid.CellText(0, 1), "100000");
    grid.ClearValueColumns();
    EXPECT_EQ(grid.CellText(0, 1), "");
    EXPECT_EQ(grid.CellText(1, 3), "");
    EXPECT_EQ(grid.CellText(1, 2), "邮件");
    grid.resize(645, 300);
    const int oneLine = grid.RowsBottom();
    // A long text in a word-wrapped row makes the row taller.
    grid.SetCell(0, 1, QString(200, QChar(0x6587)));
    EXPECT_GT(grid.RowsBottom(), oneLine);
    // Fitted, the table shows every row whole, as the view itself lays them out, and no more
    // than a few pixels of empty space below the last one.
    grid.FitHeightToRows();
    grid.show();
    ASSERT_TRUE(WaitShown(grid));
    const QRect shown = grid.viewport()->rect();
    for (int r = 0; r < grid.topLevelItemCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(shown.contains(grid.visualItemRect(grid.topLevelItem(r))));
    }
    const QRect last = grid.visualItemRect(grid.topLevelItem(grid.topLevelItemCount() - 1));
    EXPECT_LE(shown.bottom() - last.bottom(), 6);
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), 0);
}

TEST(PageKit, GridLinesUseTheShownTexts) {
    TF10Grid grid(nullptr, "TLInfo");
    grid.SetColumns({40, 60, 60}, {"序号", "代码", "净值"});
    grid.AddRow({"1", "500001", "0.00"});
    grid.AddRow({"2", "", "1.25"});
    grid.OnCustomDrawCell = [](int, int Column, bool, TCellLook& Look) {
        if (Column == 0) Look.Text = "#" + Look.Text;
    };
    EXPECT_EQ(grid.HeaderLine(), "序号\t代码\t净值\t");
    EXPECT_EQ(grid.RowLine(0), "#1\t500001\t-\t");
    EXPECT_EQ(grid.RowLine(1), "#2\t-\t1.25\t");
    EXPECT_EQ(grid.ShownText(5, 0), "");
}

// The banded header keeps the sizes of its titles across headers and fills: each must still be
// the size the style gives that title in that font, whatever was measured before it.
TEST(PageKit, BandedHeaderSectionSizesFollowTitleAndFont) {
    struct Banded : TBandedHeader {
        using TBandedHeader::sectionSizeFromContents;
    };
    struct Plain : QHeaderView {
        Plain() : QHeaderView(Qt::Horizontal) {}
        using QHeaderView::sectionSizeFromContents;
    };
    QStandardItemModel model(1, 4);
    model.setHorizontalHeaderLabels({QStringLiteral("代码"), QStringLiteral("基金名称"), QStringLiteral("单位净值\n(元)"), QString()});
    Banded banded;
    Plain plain;
    banded.setModel(&model);
    plain.setModel(&model);
    QFont big = banded.font();
    big.setPointSize(big.pointSize() + 6);
    QFont bold = banded.font();
    bold.setBold(true);
    for (const QFont& font : {banded.font(), big, bold, banded.font()}) {
        banded.setFont(font);
        plain.setFont(font);
        for (int pass = 0; pass < 2; ++pass) {
            // The second pass: the first title made longer in place, as a new fill may.
            if (pass == 1) model.setHeaderData(0, Qt::Horizontal, QStringLiteral("代码与简称") + font.key());
            for (int c = 0; c < model.columnCount(); ++c)
                EXPECT_EQ(banded.sectionSizeFromContents(c), plain.sectionSizeFromContents(c))
                    << c << " " << pass << " " << font.key().toStdString();
        }
        model.setHeaderData(0, Qt::Horizontal, QStringLiteral("代码"));
    }
}

// A panel framed by its own rounded line: the line on every edge, the fill inside it and in the
// corners outside the curve, and a child laid out in the panel kept off the line.
TEST(PageKit, ARoundedBorderFramesItsPanelAndKeepsTheContentsInside) {
    QWidget top;
    top.resize(200, 120);
    auto* panel = new QFrame(&top);
    const QColor line(0xCC, 0xCC, 0xCC), fill(0xFA, 0xFA, 0xFA);
    SetRoundedBorder(panel, 6, line, fill);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* child = new QWidget(panel);
    layout->addWidget(child);
    panel->setGeometry(0, 0, 120, 60);
    top.show();
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(child->geometry(), QRect(1, 1, 118, 58));
    // The child paints nothing: the panel's own pixels show.
    const QImage image = panel->grab().toImage();
    struct Case {
        QPoint at;
        QColor colour;
        const char* what;
    } cases[] = {
        {{60, 0}, line, "top edge"}, {{60, 59}, line, "bottom edge"}, {{0, 30}, line, "left edge"}, {{119, 30}, line, "right edge"},
        {{60, 1}, fill, "inside the top edge"}, {{1, 30}, fill, "inside the left edge"}, {{60, 30}, fill, "middle"},
        {{0, 0}, fill, "corner outside the curve"}, {{119, 59}, fill, "opposite corner"},
    };
    for (const Case& c : cases) EXPECT_EQ(image.pixelColor(c.at), c.colour) << c.what;
}

TEST(PageKit, ClipboardLinesEndWithCarriageReturnLineFeed) {
    EXPECT_EQ(TableClipboardText({"a\t", "b\tc\t"}), "a\t\r\nb\tc\t\r\n");
    EXPECT_EQ(TableClipboardText({}), "");
}

TEST(PageKit, WorkbookIsWrittenWholeOrNotAtAll) {
    QTemporaryDir dir;
    TExcelSheet sheet;
    sheet.Lines = {"标题\t\t\t\t2007年03月31日\t", "序号\t代码\t", "1\t500001\t"};
    sheet.ColumnWidths = {6, 8, 10};
    sheet.CentreFirstRow = 2;
    sheet.CentreLastRow = 3;
    sheet.FilledRows = {3};
    const std::string name = (dir.path() + "/out.xlsx").toStdString();
    ASSERT_TRUE(XlsxExcelExport::WriteWorkbook(sheet, name));
    QFile f(QString::fromStdString(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(2), QByteArray("PK"));
    // Only the workbook is left in the folder: no temporary file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("out.xlsx")});
    // A folder that does not exist: failure, nothing left behind.
    EXPECT_FALSE(XlsxExcelExport::WriteWorkbook(sheet, (dir.path() + "/none/out.xlsx").toStdString()));
}

TEST(PageKit, FailedExportIsReported) {
    struct Recorder : ExcelExport {
        int calls = 0;
        bool exportSheet(const TExcelSheet&) override { ++calls; return false; }
    } rec;
    RecordingMessageService messages;
    ScopedService<MessageService> guard(&messages);
    ExcelExport::setCurrent(&rec);
    EXPECT_FALSE(ExportSheetOrReport({}));
    EXPECT_EQ(rec.calls, 1);
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_EQ(messages.entries[0].caption, "输出错误");
    EXPECT_EQ(messages.entries[0].text, "无法输出数据到Excel，可能是系统中未安装Excel。");
    ExcelExport::setCurrent(nullptr);
    EXPECT_NE(&ExcelExport::current(), &rec);
}
