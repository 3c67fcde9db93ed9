// Figures whole and right: the widest figure of each kind of cell text, columns that widen to
// them, a spreadsheet that stores numbers as numbers in their display format and is saved where
// the user finds it, and Qt's own buttons in Chinese.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVBoxLayout>

#include "CommaLocale.h"
#include "ExcelExport.h"
#include "ItemViewFit.h"
#include "ServiceRecorders.h"
#include "XlsxRead.h"
#include "uColumnFit.h"
#include "base/uFormat.h"
#include "uListCellDelegate.h"
#include "uQtChinese.h"
#include "WaitUntil.h"

namespace {

TEST(ColumnFit, KindsAndTheirWidestFigures) {
    struct Case {
        const char* text;
        int column;
        const char* title;
        TFigureKind kind;
        const char* widest;
    } cases[] = {
        {"12", 0, "序号", TFigureKind::RowNumber, "9999"},
        {"000001", 0, "基金代码", TFigureKind::Text, "000001"},
        {"35.10%", 3, "近一月", TFigureKind::Percent, "-999.99%"},
        {"-0.5%", 3, "", TFigureKind::Percent, "-999.9%"},
        {"5,000.00", 2, "金额", TFigureKind::Amount, "-99,999,999.99"},
        {"1.2345", 2, "净值", TFigureKind::Decimal, "99.9999"},
        {"35.10", 2, "增长率", TFigureKind::Decimal, "-999.99"},
        {"★★★", 4, "评级", TFigureKind::Stars, "★★★★★"},
        {"示例成长混合", 1, "基金名称", TFigureKind::Name, "中证五百指数增强基金"},
        {"开放", 5, "申购状态", TFigureKind::Text, "开放"},
        {"-", 3, "近一月", TFigureKind::Text, "-"},
        {"2007-3-1", 1, "日期", TFigureKind::Text, "2007-3-1"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const TFigureKind kind = FigureKind(text, c.column, QString::fromUtf8(c.title));
        EXPECT_EQ(int(kind), int(c.kind)) << c.text;
        EXPECT_EQ(WidestFigure(kind, text), QString::fromUtf8(c.widest)) << c.text;
    }
}

// A small table whose designed widths are too narrow for its figures.
struct NarrowTable {
    QStandardItemModel model{0, 4};
    QTreeView view;
    NarrowTable() {
        model.setHorizontalHeaderLabels({"序号", "基金名称", "近一年增长率", "评级"});
        model.appendRow({new QStandardItem("1"), new QStandardItem("示例成长"), new QStandardItem("15.04%"), new QStandardItem("★★★")});
        model.appendRow({new QStandardItem("2"), new QStandardItem("示例债券"), new QStandardItem("-1.25%"), new QStandardItem("★")});
        view.setModel(&model);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.header()->setStretchLastSection(false);
        for (int c = 0; c < 4; ++c) view.setColumnWidth(c, 20);
        view.resize(60, 150);
        view.show();
    }
};

TEST(ColumnFit, HelperFindsCutFiguresAndTheFitMendsThem) {
    NarrowTable t;
    const QStringList faults = FigureFaults(&t.view);
    // Every column and its title is too narrow, and the columns cannot be reached.
    EXPECT_GE(faults.size(), 8) << faults.join('\n').toStdString();
    EXPECT_TRUE(faults.join('\n').contains("\"15.04%\" painted cut")) << faults.join('\n').toStdString();
    EXPECT_TRUE(faults.join('\n').contains("past it without a horizontal scroll bar"));

    // The fit widens the columns and the view with them: every column inside, no scroll bar.
    KeepColumnsFitted(&t.view);
    EXPECT_TRUE(FigureFaults(&t.view).isEmpty()) << FigureFaults(&t.view).join('\n').toStdString();
    EXPECT_EQ(t.view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GE(t.view.viewport()->width(), t.view.header()->length());
    // Wider columns keep their width.
    t.view.setColumnWidth(1, 400);
    KeepColumnsFitted(&t.view);
    EXPECT_GE(t.view.columnWidth(1), 400);
    EXPECT_TRUE(FigureFaults(&t.view).isEmpty()) << FigureFaults(&t.view).join('\n').toStdString();
    // A new, longer row widens its column after the change.
    t.model.appendRow({new QStandardItem("3"), new QStandardItem("x"), new QStandardItem("-12,345.67%"), new QStandardItem("")});
    EXPECT_TRUE(FigureFaults(&t.view).isEmpty()) << FigureFaults(&t.view).join('\n').toStdString();
}

// What the helper measures: the columns against the view's width, the texts as the view's own
// painter draws them (cut with "…" by Qt's item painter), and the rows of a table shown whole.
TEST(ColumnFit, HelperMeasuresAsTheViewPaints) {
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({"代码", "市值", "比例"});
    for (int r = 0; r < 12; ++r)
        model.appendRow({new QStandardItem("500001"), new QStandardItem("1,000,100,509.00"), new QStandardItem("1.25%")});
    QWidget window;
    window.resize(300, 200);
    QTreeView view(&window);
    view.setModel(&model);
    view.header()->setStretchLastSection(false);
    view.setColumnWidth(0, 80);
    view.setColumnWidth(1, 60);    // the painter cuts the amount with "…"
    view.setColumnWidth(2, 200);   // past the view: reached only by a scroll bar
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);   // shown whole: 12 rows in 200 px do not fit
    view.setGeometry(0, 0, 300, 200);
    window.show();
    const QString faults = FigureFaults(&window).join('\n');
    EXPECT_TRUE(faults.contains("\"1,000,100,509.00\" painted cut as")) << faults.toStdString();
    EXPECT_TRUE(faults.contains("by its painter's size")) << faults.toStdString();
    EXPECT_TRUE(faults.contains("columns 340 px wide")) << faults.toStdString();
    EXPECT_TRUE(faults.contains("of 12 (\"500001\") cut by") && faults.contains("(QWidget)")) << faults.toStdString();
    // A view whose design scrolls sideways may pass its width; one cut by its window may not.
    AllowHorizontalScroll(&view);
    view.setGeometry(150, 0, 300, 200);
    const QString allowed = FigureFaults(&window).join('\n');
    EXPECT_FALSE(allowed.contains("columns 340 px wide")) << allowed.toStdString();
    view.setProperty(kHorizontalScrollAllowed, false);
    EXPECT_TRUE(FigureFaults(&window).join('\n').contains("150 of its 300 px shown")) << FigureFaults(&window).join('\n').toStdString();
}

// A row hidden by anything counts, not only by its own viewport: a table laid over it, the page's
// edge, a scroll area without a vertical scroll bar; one that a shown scroll bar reaches does not.
TEST(ColumnFit, HelperFindsRowsHiddenByWhatLiesAroundTheTable) {
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({"代码", "名称"});
    for (int r = 0; r < 6; ++r) model.appendRow({new QStandardItem("50000" + QString::number(r)), new QStandardItem("示例")});
    QWidget window;
    window.resize(400, 500);
    QScrollArea area(&window);
    area.setGeometry(0, 0, 400, 500);
    area.setWidgetResizable(false);
    auto* page = new QWidget;
    page->resize(380, 700);
    area.setWidget(page);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTreeView view(page);
    view.setModel(&model);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setGeometry(0, 0, 300, view.header()->sizeHint().height() + 6 * view.sizeHintForRow(0) + 2 * view.frameWidth() + 2);
    QWidget cover(page);   // the next table of the page, laid over the last two rows
    cover.setGeometry(0, view.height() - 2 * view.sizeHintForRow(0), 300, 80);
    window.show();
    QApplication::processEvents();
    QString faults = FigureFaults(&window).join('\n');
    EXPECT_TRUE(faults.contains("row 4 of 6") && faults.contains("covered by")) << faults.toStdString();
    // Moved below the page's visible part: cut by the scroll area's viewport, no scroll bar to it.
    cover.hide();
    view.move(0, 480);
    faults = FigureFaults(&window).join('\n');
    EXPECT_TRUE(faults.contains("row 0 of 6") && faults.contains("cut by")) << faults.toStdString();
    // The scroll area's vertical bar reaches it: nothing is hidden.
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QApplication::processEvents();
    faults = FigureFaults(&window).join('\n');
    EXPECT_FALSE(faults.contains(" of 6")) << faults.toStdString();
    // Past the page's own edge it is hidden again.
    page->resize(380, 500);
    faults = FigureFaults(&window).join('\n');
    EXPECT_TRUE(faults.contains(" of 6") && faults.contains("cut by")) << faults.toStdString();
}

// The fit: columns share the view's width in proportion, none below its figures or its design
// width, and a view whose columns need more than its window gives asks for the room.
TEST(ColumnFit, ColumnsShareTheWidthAndTheWindowMakesRoom) {
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({"序号", "基金名称", "增长率"});
    model.appendRow({new QStandardItem("1"), new QStandardItem("示例成长"), new QStandardItem("1.25%")});
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new QTreeView(&window);
    layout->addWidget(view);
    view->setModel(&model);
    view->header()->setStretchLastSection(false);
    for (int c = 0; c < 3; ++c) view->setColumnWidth(c, 100);
    window.resize(700, 300);
    window.show();
    KeepColumnsFitted(view);
    QApplication::processEvents();
    const int room = view->viewport()->width();
    EXPECT_EQ(view->header()->length(), room);
    EXPECT_LE(std::abs(view->columnWidth(0) - view->columnWidth(2)), 1);
    EXPECT_EQ(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // A narrower window: back to the design widths, never below.
    window.resize(400, 300);
    SettleLayouts();
    EXPECT_EQ(view->header()->length(), view->viewport()->width());
    EXPECT_GE(view->columnWidth(0), 100);
    // A figure wider than the window gives: the window widens to show it whole.
    model.appendRow({new QStandardItem("2"), new QStandardItem(QString(30, QChar(0x57FA))), new QStandardItem("-12.5%")});
    SettleLayouts();
    EXPECT_GT(window.width(), 400);
    EXPECT_TRUE(FigureFaults(&window).isEmpty()) << FigureFaults(&window).join('\n').toStdString();
}

TEST(ColumnFit, ExtremeFiguresShowAndFit) {
    NarrowTable t;
    auto* delegate = new TListCellDelegate(&t.view);
    QFont big;
    big.setPixelSize(15);
    delegate->SetRowFont(big);
    t.view.setItemDelegate(delegate);
    KeepColumnsFitted(&t.view);
    ShowExtremeFigures(&t.view);
    EXPECT_EQ(t.view.model()->index(0, 2).data().toString(), "-999.99%");
    EXPECT_EQ(t.view.model()->index(1, 3).data().toString(), "★★★★★");
    EXPECT_TRUE(ExpectFiguresWhole(&t.view));
    // Measured at the painter's own font: 15 px digits need more than the view's font.
    EXPECT_GE(t.view.columnWidth(2), QFontMetrics(big).horizontalAdvance("-999.99%") + delegate->TextMargins());
}

// A long table measured in bulk gets the same widths as measuring every cell's text and widest
// figure one by one: texts that kern ("AV", "To."), codes and names of one length, mixed names,
// marks, characters outside the basic plane, line breaks, bold cells in a bigger font, and a run of
// texts each a pixel or so wider than the one before.
TEST(ColumnFit, LongTableFitsExactlyAsMeasuringEveryCell) {
    // Two letters whose advances differ least: swapping one for the other widens a text by that.
    const QFontMetricsF fm(QTreeView().font());
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QChar narrow = 'i', wide = 'l';
    qreal step = 1e9;
    for (QChar a : letters)
        for (QChar b : letters) {
            const qreal d = fm.horizontalAdvance(b) - fm.horizontalAdvance(a);
            if (d > 0 && d < step) { step = d; narrow = a; wide = b; }
        }
    QStringList growing;
    for (int i = 0; i <= 20; ++i) growing << QString(i, wide) + QString(20 - i, narrow);
    const QStringList texts = {
        "000001", "519999", "华夏成长混合", "嘉实优势债券", "易方达指数增强", "华夏上证50ETF联接A", "AVAVAVAV",
        "To.Wa.Ty", "(LOF)", "-12.34%", "999.99%", "1.2345", "-0.0012", "1,234,567.89", "★★★", "☆☆☆☆☆",
        "e\u0301e\u0301e\u0301", QString::fromUtf8("𠀀𠀁基金"), "a\nbbbbbbbbbb", "ffi ffl fi", "Ｗ１２３", "—…—"};
    for (int pass = 0; pass < 2; ++pass) {
        QStandardItemModel model(0, 4);
        model.setHorizontalHeaderLabels({"序号", "基金名称", "数值", "说明"});
        for (int r = 0; r < 1200; ++r) {
            QList<QStandardItem*> row;
            row << new QStandardItem(QString::number(r + 1));
            for (int c = 1; c < 4; ++c) {
                const QString text = c == 3 && r < growing.size() ? growing[r] : texts[(r * (c + 2) + c) % texts.size()];
                auto* item = new QStandardItem(text);
                if (pass == 1 && r % 7 == 3) {
                    QFont bold;
                    bold.setBold(true);
                    item->setFont(bold);
                }
                row << item;
            }
            model.appendRow(row);
        }
        QTreeView view;
        view.setModel(&model);
        if (pass == 1) {
            auto* delegate = new TListCellDelegate(&view);
            QFont big(QStringLiteral("宋体"));
            big.setPixelSize(15);
            delegate->SetRowFont(big);
            view.setItemDelegate(delegate);
        }
        view.header()->setStretchLastSection(false);
        // Narrow and without a vertical bar: the view takes exactly the room its columns ask for,
        // with nothing left over to share.
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setRootIsDecorated(false);
        view.resize(50, 400);
        for (int c = 0; c < 4; ++c) view.setColumnWidth(c, 5);
        FitColumnsToFigures(&view);
        for (int c = 0; c < 4; ++c) {
            const QString title = model.headerData(c, Qt::Horizontal).toString();
            int need = HeaderTitleWidth(view.header(), c);
            int widest = 0, widestRow = -1;
            for (int r = 0; r < 1000; ++r) {
                const QModelIndex idx = model.index(r, c);
                const QString text = idx.data().toString();
                const int own = CellTextWidth(&view, idx, text);
                if (own > widest) { widest = own; widestRow = r; }
                need = std::max({need, own, CellTextWidth(&view, idx, WidestFigure(FigureKind(text, c, title), text))});
            }
            // Qt's own painter may ask for more room around a text than the style's margins: its
            // size hint of the widest row decides.
            if (pass == 0 && widestRow >= 0) {
                QStyleOptionViewItem opt;
                opt.initFrom(&view);
                opt.font = view.font();
                opt.features |= QStyleOptionViewItem::HasDisplay;
                const int hint = view.itemDelegate()->sizeHint(opt, model.index(widestRow, c)).width();
                if (hint > widest) need += hint - widest;
            }
            EXPECT_EQ(view.columnWidth(c), need) << "pass " << pass << " column " << c;
        }
    }
}

// A column title's width is the width of its longest line at the header's font as it is now: a
// title measured before is measured again after the header's font or the title changed.
TEST(ColumnFit, TitleWidthsFollowTheHeadersFontAndTitles) {
    QStandardItemModel model(0, 1);
    QTreeView view;
    view.setModel(&model);
    const int margins = 2 * view.header()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view.header());
    struct Case {
        QString title;
        int pixels;
        QString widest;   // its longest line
    } cases[] = {
        {QStringLiteral("基金简称"), 12, QStringLiteral("基金简称")},
        {QStringLiteral("基金简称"), 20, QStringLiteral("基金简称")},   // the same title, larger
        {QStringLiteral("净值\n累计净值增长"), 20, QStringLiteral("累计净值增长")},
        {QStringLiteral("基金简称"), 12, QStringLiteral("基金简称")},   // back as before
    };
    for (const Case& c : cases) {
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(c.pixels);
        view.header()->setFont(font);
        model.setHeaderData(0, Qt::Horizontal, c.title);
        EXPECT_EQ(HeaderTitleWidth(view.header(), 0), QFontMetrics(font).horizontalAdvance(c.widest) + margins)
            << c.title.toStdString() << " at " << c.pixels << " px";
    }
}

TEST(ExcelWorkbook, NumbersAsNumbersInTheirFormatTextsAsText) {
    struct Case {
        const char* text;
        bool number;
        double value;
        const char* format;
    } cases[] = {
        {"3.1248", true, 3.1248, "0.0000"}, {"4.00%", true, 0.04, "0.00%"}, {"-12.5%", true, -0.125, "0.0%"},
        {"1,234,567.89", true, 1234567.89, "#,##0.00"}, {"12", true, 12, "0"}, {"000001", false, 0, ""},
        {"500001", false, 0, ""}, {"5000010", true, 5000010, "0"},
        {"示例基金", false, 0, ""}, {"-", false, 0, ""}, {"2007-3-1", false, 0, ""}, {"1,2", false, 0, ""},
    };
    for (const Case& c : cases) {
        const TExcelCell cell = ExcelCellOf(QString::fromUtf8(c.text));
        EXPECT_EQ(cell.IsNumber, c.number) << c.text;
        if (!c.number) continue;
        EXPECT_DOUBLE_EQ(cell.Value, c.value) << c.text;
        EXPECT_EQ(cell.NumberFormat, c.format) << c.text;
    }

    QTemporaryDir dir;
    TExcelSheet sheet;
    sheet.Lines = {"代码\t名称\t净值\t增长率\t", "000001\t示例基金\t3.1248\t4.00%\t", "16001\t示例基金\t3.1248\t4.00%\t"};
    sheet.CentreFirstRow = 1;
    sheet.CentreLastRow = 2;
    const std::string name = (dir.path() + "/out.xlsx").toStdString();
    ASSERT_TRUE(XlsxExcelExport::WriteWorkbook(sheet, name));
    const auto cells = XlsxCells(ReadXlsxPart(name, "xl/worksheets/sheet1.xml"));
    ASSERT_EQ(cells.count("C2"), 1u);
    EXPECT_EQ(cells.at("A2").Type, "s");   // the code stays text
    EXPECT_EQ(cells.at("A3").Type, "s");   // in a column titled as codes, every cell does
    EXPECT_EQ(cells.at("B2").Type, "s");
    EXPECT_EQ(cells.at("C2").Type, "n");
    EXPECT_DOUBLE_EQ(std::stod(cells.at("C2").Value), 3.1248);
    EXPECT_EQ(cells.at("D2").Type, "n");
    EXPECT_DOUBLE_EQ(std::stod(cells.at("D2").Value), 0.04);
    const std::string styles = ReadXlsxPart(name, "xl/styles.xml");
    EXPECT_NE(styles.find("formatCode=\"0.00%\""), std::string::npos);
    EXPECT_NE(styles.find("formatCode=\"0.0000\""), std::string::npos);
}

TEST(ExcelWorkbook, SavedWhereChosenAndNamedWhenNothingOpensIt) {
    QStandardPaths::setTestModeEnabled(true);   // the proposed documents folder below the test's home
    QTemporaryDir dir;
    RecordingMessageService messages;
    ScopedService<MessageService> guard(&messages);
    XlsxExcelExport xlsx;
    QString offered;
    const QString chosen = dir.path() + "/我的导出.xlsx";
    xlsx.ChooseFile = [&](const QString& Proposed) { offered = Proposed; return chosen; };
    xlsx.Open = [](const QString&) { return false; };
    TExcelSheet sheet;
    sheet.Lines = {"a\t1.5\t"};
    EXPECT_TRUE(xlsx.exportSheet(sheet));
    EXPECT_TRUE(QFile::exists(chosen));
    EXPECT_TRUE(offered.endsWith(".xlsx"));
    EXPECT_FALSE(offered.startsWith(QDir::tempPath() + "/"));
    ASSERT_EQ(messages.entries.size(), 1);
    EXPECT_TRUE(messages.entries[0].text.contains(chosen)) << messages.entries[0].text.toStdString();
    // Opened by a program: the message still says where the sheet is.
    xlsx.Open = [](const QString&) { return true; };
    EXPECT_TRUE(xlsx.exportSheet(sheet));
    ASSERT_EQ(messages.entries.size(), 2);
    EXPECT_TRUE(messages.entries[1].text.contains(chosen)) << messages.entries[1].text.toStdString();
    // The user declines to save: nothing written, nothing reported.
    xlsx.ChooseFile = [](const QString&) { return QString(); };
    EXPECT_TRUE(xlsx.exportSheet(sheet));
    EXPECT_EQ(messages.entries.size(), 2);
}

TEST(QtChinese, StandardButtonsReadChinese) {
    ASSERT_TRUE(InstallQtChinese());
    EXPECT_TRUE(InstallQtChinese());   // once is enough
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().remove('&').left(1), "是");
    EXPECT_EQ(box.button(QDialogButtonBox::No)->text().remove('&').left(1), "否");
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text().remove('&').left(2), "确定");
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&').left(2), "取消");
}

}  // namespace

namespace {

TEST(FixedSeparators, NumbersReadAndWriteTheSameUnderACommaDecimalLocale) {
    TCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << comma.Why();
    EXPECT_EQ(FormatF(2.7504, 4), "2.7504");   // printf would write "2,7504" here
    EXPECT_EQ(FormatN(-1234.5, 2), "-1,234.50");
    EXPECT_EQ(FormatF(-15.83, 2), "-15.83");
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.3066", true, 1.3066}, {" -15.83 ", true, -15.83}, {"1,234.5", true, 1234.5}, {"12,345,678", true, 12345678},
        {"+3", true, 3}, {".5", true, 0.5}, {"1,3066", false, 0}, {"1.234,5", false, 0}, {"12,34", false, 0},
        {",123", false, 0}, {"", false, 0}, {"-", false, 0}, {"1e5", false, 0}, {"abc", false, 0}, {"1.2.3", false, 0},
    };
    for (const Case& c : cases) {
        double v = -99;
        EXPECT_EQ(ParseNumber(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    // The workbook too: numbers keep their values.
    EXPECT_DOUBLE_EQ(ExcelCellOf("2.7504").Value, 2.7504);
}

}  // namespace
