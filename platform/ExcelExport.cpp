/*
 * Turns a page table's tab-separated lines into an .xlsx workbook and hands it to the user.
 * exportSheet proposes a dated name in the documents folder and asks for the target through
 * ChooseFile or a save dialog. It then writes the file with WriteWorkbook, opens it and names it
 * in a message. WriteWorkbook streams into an atomic writer's temporary file, classifies each cell
 * with ExcelCellOf unless its column is titled as a code, and commits only after libxlsxwriter
 * closes the workbook. ExportSheetOrReport turns any failure or exception into one error message.
 */
#include "ExcelExport.h"

#include <QClipboard>
#include <QDateTime>
#include <QFileDialog>
#include <QStandardPaths>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryFile>
#include <QUrl>

#include <xlsxwriter.h>

#include "MessageService.h"
#include "base/AtomicFile.h"
#include "base/uFormat.h"

#include <map>

namespace {
ExcelExport* gCurrent = nullptr;
// Excel's colour index 36 in the default palette.
constexpr lxw_color_t FillColour = 0xFFFF99;
}

// Exactly six characters, each an ASCII digit; a sign or a full-width digit makes the text no
// code.
bool IsFundCode(const QString& Text) {
    if (Text.size() != 6) return false;
    for (QChar c : Text)
        if (c.unicode() < '0' || c.unicode() > '9') return false;
    return true;
}

// Worked case: "12.50%" loses the percent sign, keeps two decimals, and becomes 0.125 with format
// "0.00%". "1,234" gets "#,##0" when ParseNumber accepts it.
TExcelCell ExcelCellOf(const QString& Text) {
    TExcelCell cell;
    QString t = Text.trimmed();
    const bool percent = t.endsWith(QLatin1Char('%'));
    if (percent) t.chop(1);
    const QString digits = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) ? t.mid(1) : t;
    // "000001" is a fund code, not the number 1; so is "500001": six digits and nothing else.
    if (digits.size() > 1 && digits[0] == QLatin1Char('0') && digits[1].isDigit()) return cell;
    if (IsFundCode(t)) return cell;
    double v = 0;
    if (t.isEmpty() || !ParseNumber(t.toStdString(), v)) return cell;
    const int point = t.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(t.size()) - point - 1;
    std::string format = t.contains(QLatin1Char(',')) ? "#,##0" : "0";
    if (decimals > 0) {
        format += '.';
        format.append(size_t(decimals), '0');
    }
    if (percent) {
        format += "%";
        // Excel's percent format multiplies by 100 for display, so the value is stored as the
        // fraction.
        v /= 100;
    }
    cell.IsNumber = true;
    cell.Value = v;
    cell.NumberFormat = format;
    return cell;
}

ExcelExport& ExcelExport::current() {
    // Created on first use and kept for the process; an installed service takes precedence while
    // gCurrent is set.
    static XlsxExcelExport production;
    return gCurrent ? *gCurrent : production;
}

void ExcelExport::setCurrent(ExcelExport* Service) {
    gCurrent = Service;
}

bool XlsxExcelExport::WriteWorkbook(const TExcelSheet& Sheet, const std::string& FileName) {
    // The workbook goes through the suite's atomic writer: the library writes to the writer's
    // temporary file by name, which replaces the target only once the workbook is closed whole.
    // The folder is the one the user chose: one that is gone is an error, not made anew.
    TAtomicWriteOptions options;
    // With CreateFolders off, Begin fails when the chosen folder no longer exists.
    options.CreateFolders = false;
    TAtomicWriter file;
    if (!file.Begin(FileName, options)) return false;
    lxw_workbook* wb = workbook_new(file.TempPath().c_str());
    if (!wb) return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* centre = workbook_add_format(wb);
    format_set_align(centre, LXW_ALIGN_CENTER);
    lxw_format* filled = workbook_add_format(wb);
    format_set_align(filled, LXW_ALIGN_CENTER);
    format_set_bg_color(filled, FillColour);
    lxw_format* filledLeft = workbook_add_format(wb);
    format_set_bg_color(filledLeft, FillColour);
    if (!ws) {
        workbook_close(wb);
        return false;  // the writer removes its temporary file
    }
    for (int c = 0; c < Sheet.ColumnWidths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), Sheet.ColumnWidths[c], nullptr);
    // One format per number format and look, made when first needed.
    std::map<std::string, lxw_format*> numberFormats;
    auto numberFormat = [&](const std::string& Number, bool Fill, bool Mid) {
        // Key example: "0.00" filled and centred is "0.00|FC", and with neither it is "0.00|".
        // Each distinct combination gets one workbook format instead of one per cell.
        const std::string key = Number + (Fill ? "|F" : "|") + (Mid ? "C" : "");
        auto it = numberFormats.find(key);
        if (it != numberFormats.end()) return it->second;
        lxw_format* f = workbook_add_format(wb);
        format_set_num_format(f, Number.c_str());
        if (Mid) format_set_align(f, LXW_ALIGN_CENTER);
        if (Fill) format_set_bg_color(f, FillColour);
        numberFormats[key] = f;
        return f;
    };
    // Rows are counted from 1; a CentreFirstRow of 0 turns centring off whatever CentreLastRow
    // says.
    auto isCentred = [&](int row1) { return row1 >= Sheet.CentreFirstRow && row1 <= Sheet.CentreLastRow && Sheet.CentreFirstRow > 0; };
    auto isFilled = [&](int row1) { return Sheet.FilledRows.contains(row1); };
    // Columns titled as codes ("基金代码", "代码") hold texts, whatever their digits look like.
    QSet<int> codeColumns;
    // Only the first two lines are read as titles.
    for (int r = 0; r < std::min<int>(2, int(Sheet.Lines.size())); ++r) {
        const QStringList titles = Sheet.Lines[r].split(QLatin1Char('\t'));
        for (int c = 0; c < titles.size(); ++c)
            if (titles[c].contains(QStringLiteral("代码"))) codeColumns.insert(c);
    }
    // Centred rows past the data are still written: 3 lines with CentreLastRow 5 give rows 4 and 5
    // as centred blank cells.
    const int rows = std::max<int>(int(Sheet.Lines.size()), Sheet.CentreLastRow);
    for (int r = 0; r < rows; ++r) {
        const int row1 = r + 1;
        QStringList cells = r < Sheet.Lines.size() ? Sheet.Lines[r].split(QLatin1Char('\t')) : QStringList();
        // A line ends with a tab, which makes no cell of its own.
        if (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
        // A centred or filled row runs out to its styled extent: a centred row of three cells
        // still writes columns A to S, the last 16 as blanks.
        const int lastCol = std::max<int>(int(cells.size()) - 1,
                                          std::max(isCentred(row1) ? Sheet.CentreLastColumn : -1,
                                                   isFilled(row1) ? Sheet.FilledLastColumn : -1));
        for (int c = 0; c <= lastCol; ++c) {
            lxw_format* fmt = nullptr;
            const bool fill = isFilled(row1) && c <= Sheet.FilledLastColumn;
            const bool mid = isCentred(row1) && c <= Sheet.CentreLastColumn;
            if (fill) fmt = mid ? filled : filledLeft;
            else if (mid) fmt = centre;
            const QByteArray text = c < cells.size() ? cells[c].toUtf8() : QByteArray();
            // Code columns and cells past the text skip ExcelCellOf, so they are never numbers.
            const TExcelCell cell = c < cells.size() && !codeColumns.contains(c) ? ExcelCellOf(cells[c]) : TExcelCell{};
            if (text.isEmpty()) {
                // An empty cell without a format is not written at all.
                if (fmt) worksheet_write_blank(ws, lxw_row_t(r), lxw_col_t(c), fmt);
            } else if (cell.IsNumber) {
                // A cell takes one format, so the number format is combined with this cell's fill
                // and centring.
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cell.Value, numberFormat(cell.NumberFormat, fill, mid));
            } else {
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), text.constData(), fmt);
            }
        }
    }
    if (workbook_close(wb) != LXW_NO_ERROR) return false;
    return file.Commit();
}

QString XlsxExcelExport::ProposedFileName() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("基金数据-%1.xlsx")
                                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
}

bool XlsxExcelExport::exportSheet(const TExcelSheet& Sheet) {
    const QString proposed = ProposedFileName();
    const QString name = ChooseFile ? ChooseFile(proposed)
                                    : QFileDialog::getSaveFileName(nullptr, QStringLiteral("保存Excel文件"), proposed,
                                                                   QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (name.isEmpty()) return true;   // the user chose not to save
    // encodeName gives the path in the local file-system encoding for the writer's std::string.
    if (!WriteWorkbook(Sheet, QFile::encodeName(name).toStdString())) return false;
    // When set, Open and ChooseFile replace the desktop launcher and the dialog.
    const bool opened = Open ? Open(name) : QDesktopServices::openUrl(QUrl::fromLocalFile(name));
    // The user learns where the sheet is, whether or not a program could open it.
    MessageService::current().message(QStringLiteral("提示"),
                                      (opened ? QStringLiteral("数据已保存到文件：\n%1")
                                              : QStringLiteral("数据已保存到文件：\n%1\n系统中没有可以打开它的程序。"))
                                          .arg(QDir::toNativeSeparators(name)),
                                      MessageService::Icon::Information);
    return true;
}

bool ExportSheetOrReport(const TExcelSheet& Sheet) {
    bool ok = false;
    try {
        // Any exception from the service becomes a failure here, so the user still gets the error
        // message.
        ok = ExcelExport::current().exportSheet(Sheet);
    } catch (...) {
        ok = false;
    }
    if (!ok)
        MessageService::current().message(QStringLiteral("输出错误"),
                                          QStringLiteral("无法输出数据到Excel，可能是系统中未安装Excel。"),
                                          MessageService::Icon::Error);
    return ok;
}

QString TableClipboardText(const QStringList& Lines) {
    QString text;
    // Each line, the last included, ends with CRLF: {"a\tb", "c"} gives "a\tb\r\nc\r\n", and no
    // lines give "".
    for (const QString& line : Lines) text += line + QStringLiteral("\r\n");
    return text;
}

void CopyTextToClipboard(const QString& Text) {
    if (QClipboard* cb = QGuiApplication::clipboard()) cb->setText(Text);
}
