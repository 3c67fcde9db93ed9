/*
 * Registers page 30, a latest-net-value frame that shows only the watched funds. ShownRecords
 * rereads the watched-funds file at each fill and keeps the records whose code is listed in it.
 * DeleteRow asks for confirmation, removes the row's code from the file and posts WM_F10_DATA so
 * the table fills again from the changed file. The add button runs AddToAttClick, which adds the
 * fund picked through the search, clears the search and refreshes.
 */
#include "market/uFrameFundMYFUND.h"

#include <QLineEdit>
#include <QPushButton>

#include <unordered_set>

#include "MessageService.h"
#include "uLocalFileMessages.h"
#include "records/uAttention.h"
#include "kit/uBandedHeader.h"
#include "kit/uPageRegistry.h"

namespace {
TPageRegistrar reg(30, MakePageEntry<TFundMYFUNDFrame>());

QString FirstLine(const QString& Title) {
    // The band captions follow the title in the first line of the clipboard and Excel outputs.
    return Title + QStringLiteral("\t\t\t       当日净值  \t\t      前一日净值\t");
}

TMarketDesign MYFUNDDesign() {
    TMarketDesign d = NetValueTableDesign(true);
    d.ObjectName = QStringLiteral("FundMYFUNDFrame");
    d.Title = QStringLiteral("我所关注的基金");
    d.FrameWidth = 835;
    d.CodeSearch = false;
    d.AddButton = true;
    d.Label2Centred = true;
    // The \r in the text breaks the hint into two lines.
    d.Label1 = QStringLiteral("提示：如果基金当日的净值显示为零表明尚未更新净值或者当日该基金没有公布净值而并非表明其净值为零。着色行为您所关注\r"
                              "的基金信息。");
    d.PaintWatched = false;
    d.AddOnDblClick = false;
    d.BoardConfirm = QStringLiteral("您确定要将我所关注的基金数据复制到剪贴板中？");
    d.BoardDone = QStringLiteral("我所关注的基金净值排名数据已经复制到剪贴板中，你现在可以粘贴至其它地方！");
    d.ExcelConfirm = QStringLiteral("您确定要将我所关注的基金数据导出至EXCEL表中？");
    d.BoardLine1 = FirstLine(QStringLiteral("Tirrowan我所关注的基金净值数据表\t"));
    d.ExcelLine1 = FirstLine(QStringLiteral("Tirrowan我所关注的基金净值数据Excel表\t"));
    d.ExcelWidths = {4, 4, 10, 14, 12, 12, 12, 12, 8, 8, 8, 12};
    d.FillWatchedRows = false;
    return d;
}
}  // namespace

TFundMYFUNDFrame::TFundMYFUNDFrame(QWidget* Owner) : TFundSSJJJZFrame(Owner, MYFUNDDesign(), false) {
    // The band header's sections can be resized by the user.
    TLInfo->Bands()->setSectionResizeMode(QHeaderView::Interactive);
    connect(AddToAtt, &QPushButton::clicked, this, [this] { AddToAttClick(); });
}

std::optional<std::vector<int>> TFundMYFUNDFrame::ShownRecords() {
    // Read at every fill: the file is shared with the other writers of the watched funds. A file
    // that cannot be read shows no rows, and is said once however often the table fills.
    TAttentionFile file;
    try {
        LoadAttentionFile(AttentionFileName(), file);
    } catch (const std::exception& e) {
        SayLocalFileError(AttentionFileName(), e);
        return std::nullopt;
    }
    std::unordered_set<std::string> watched;
    // The set removes duplicates, so a code listed twice in the file still shows its rows once.
    for (const TMySelfFund& r : file.Records) watched.insert(r.Code());
    std::vector<int> rows;
    // Rows keep the table's record order, not the file's order.
    for (int i = 0; i < RecordCount(); ++i)
        if (watched.count(RecordCode(i))) rows.push_back(i);
    return rows;
}

void TFundMYFUNDFrame::DeleteRow(int Row) {
    if (!MessageService::current().question(QStringLiteral("提示"), QStringLiteral("真的要进行删除?"))) return;
    // The code is read from the cell shown in the design's code column.
    const std::string code = CellText(Row, Design().CodeColumn).toStdString();
    try {
        // Read-modify-write under the file's lock, so a fund another program adds at the same
        // time is not lost; a file that no longer exists has nothing to delete.
        UpdateAttentionFile(AttentionFileName(), [&](TAttentionFile& File, bool Exists) {
            if (!Exists) return false;
            std::vector<TMySelfFund> kept;
            // Every record with that code is dropped, duplicates included.
            for (const TMySelfFund& r : File.Records)
                if (r.Code() != code) kept.push_back(r);
            File.Records = std::move(kept);
            return true;
        });
    } catch (const std::exception& e) {
        SayLocalFileError(AttentionFileName(), e);
        return;
    }
    // Posting the message refills the table, and ShownRecords then rereads the changed file.
    PostF10Message(WM_F10_DATA);
}

void TFundMYFUNDFrame::AddToAttClick() {
    try {
        // A failure is reported, but the search is still cleared and the page refreshed.
        AddToAttentionList(SeekCode, SeekName, MessageService::infoCallback());
    } catch (const std::exception& e) {
        SayLocalFileError(AttentionFileName(), e);
    }
    // edtSeek can be null, so it is checked before clearing.
    if (edtSeek) edtSeek->clear();
    SeekCode.clear();
    SeekName.clear();
    Refresh();
}
