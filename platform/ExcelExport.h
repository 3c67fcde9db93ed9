#pragma once
// Export of a page table to a spreadsheet, and the clipboard text of a table. The table comes as
// the tab-separated lines the pages also put on the clipboard; the production service writes a
// real .xlsx (libxlsxwriter) with the column widths, centred rows and filled rows asked for, numbers
// as numbers in the format their text showed (percent, thousands, decimals) and everything else as
// text, into the user's documents folder or a file they choose, and opens it with the desktop's
// default application; when nothing can open it, a message names the saved file. It never touches
// the user's clipboard. Tests install a recorder in place of the production service.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

// How a cell's text goes into the sheet: a number with its display format, or text. Fund codes
// and other digit strings with a leading zero stay text.
struct TExcelCell {
    bool IsNumber = false;
    double Value = 0;            // percent texts: the fraction (12.5% is 0.125)
    std::string NumberFormat;    // Excel's number format, e.g. "0.00%", "#,##0.00", "0.0000"
};
TExcelCell ExcelCellOf(const QString& Text);

struct TExcelSheet {
    QStringList Lines;            // one sheet row per line, one cell per tab-separated text
    QList<double> ColumnWidths;   // widths of columns A, B, ... in Excel's character units
    int CentreFirstRow = 0;       // sheet rows (from 1) whose cells A..S are centred; 0: none
    int CentreLastRow = 0;
    QList<int> FilledRows;        // sheet rows (from 1) whose cells A..M get colour index 36
    int FilledLastColumn = 12;    // M
    int CentreLastColumn = 18;    // S
};

class ExcelExport {
public:
    virtual ~ExcelExport() = default;
    // Writes and opens the sheet; false on any failure (the caller shows "输出错误"). A sheet that
    // was written but could not be opened, or that the user chose not to save, is no failure.
    virtual bool exportSheet(const TExcelSheet& Sheet) = 0;

    static ExcelExport& current();
    // Installs a service (not owned); nullptr restores the production one.
    static void setCurrent(ExcelExport* Service);
};

class XlsxExcelExport : public ExcelExport {
public:
    bool exportSheet(const TExcelSheet& Sheet) override;
    // Writes the workbook to FileName (through a temporary file renamed over it); false on failure.
    static bool WriteWorkbook(const TExcelSheet& Sheet, const std::string& FileName);
    // Opens a written file; the desktop's default application unless replaced.
    std::function<bool(const QString& FileName)> Open;
    // The file to write, asked with Proposed (in the documents folder) offered; empty: not saved.
    // A save dialog unless replaced.
    std::function<QString(const QString& Proposed)> ChooseFile;
    // The file a new export proposes: the user's documents folder (created when missing), a
    // name with the date and time.
    static QString ProposedFileName();
};

// Exports through the current service; on failure shows the message "无法输出数据到Excel，可能是系统中
// 未安装Excel。" with the caption "输出错误" and the error icon. True when the sheet was written and opened.
bool ExportSheetOrReport(const TExcelSheet& Sheet);

// The clipboard text of table lines: every line followed by a carriage return and a line feed.
QString TableClipboardText(const QStringList& Lines);
void CopyTextToClipboard(const QString& Text);
