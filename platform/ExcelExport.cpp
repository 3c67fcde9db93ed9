#include "ExcelExport.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryFile>
#include <QUrl>

#include <xlsxwriter.h>

#include "MessageService.h"

#include <cstdio>

namespace {
ExcelExport* gCurrent = nullptr;
// Excel's colour index 36 in the default palette.
constexpr lxw_color_t FillColour = 0xFFFF99;
}

ExcelExport& ExcelExport::current() {
    static XlsxExcelExport production;
    return gCurrent ? *gCurrent : production;
}

void ExcelExport::setCurrent(ExcelExport* Service) {
    gCurrent = Service;
}

bool XlsxExcelExport::WriteWorkbook(const TExcelSheet& Sheet, const std::string& FileName) {
    const std::string part = FileName + ".part";
    lxw_workbook* wb = workbook_new(part.c_str());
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
        std::remove(part.c_str());
        return false;
    }
    for (int c = 0; c < Sheet.ColumnWidths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), Sheet.ColumnWidths[c], nullptr);
    auto isCentred = [&](int row1) { return row1 >= Sheet.CentreFirstRow && row1 <= Sheet.CentreLastRow && Sheet.CentreFirstRow > 0; };
    auto isFilled = [&](int row1) { return Sheet.FilledRows.contains(row1); };
    const int rows = std::max<int>(int(Sheet.Lines.size()), Sheet.CentreLastRow);
    for (int r = 0; r < rows; ++r) {
        const int row1 = r + 1;
        QStringList cells = r < Sheet.Lines.size() ? Sheet.Lines[r].split(QLatin1Char('\t')) : QStringList();
        // A line ends with a tab, which makes no cell of its own.
        if (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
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
            if (text.isEmpty()) {
                if (fmt) worksheet_write_blank(ws, lxw_row_t(r), lxw_col_t(c), fmt);
            } else {
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), text.constData(), fmt);
            }
        }
    }
    if (workbook_close(wb) != LXW_NO_ERROR) {
        std::remove(part.c_str());
        return false;
    }
    if (std::rename(part.c_str(), FileName.c_str()) != 0) {
        std::remove(part.c_str());
        return false;
    }
    return true;
}

bool XlsxExcelExport::exportSheet(const TExcelSheet& Sheet) {
    QTemporaryFile reserve(QDir::tempPath() + QStringLiteral("/F10Export-XXXXXX.xlsx"));
    reserve.setAutoRemove(false);
    if (!reserve.open()) return false;
    const QString name = reserve.fileName();
    reserve.close();
    if (!WriteWorkbook(Sheet, name.toStdString())) {
        QFile::remove(name);
        return false;
    }
    if (Open) return Open(name);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(name));
}

bool ExportSheetOrReport(const TExcelSheet& Sheet) {
    bool ok = false;
    try {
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
    for (const QString& line : Lines) text += line + QStringLiteral("\r\n");
    return text;
}

void CopyTextToClipboard(const QString& Text) {
    if (QClipboard* cb = QGuiApplication::clipboard()) cb->setText(Text);
}
