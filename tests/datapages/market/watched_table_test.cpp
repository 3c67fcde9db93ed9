// The watched-funds table: rows of the watched funds only, in category order; delete under the
// file's lock; the add button; a damaged watched-funds file.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include "base/AtomicFile.h"
#include "MarketFixture.h"
#include "records/uAttention.h"
#include "market/uFrameFundMYFUND.h"
#include "kit/uPageColors.h"

namespace {

// The funds are listed out of code order, 000005 first, so the watched rows' order is set by the
// frame and not by the codes.
TFundSSJJJZData Table() {
    TFundSSJJJZData d;
    d.Lead = 1;
    d.TodayDate = 20070615;
    d.PrevDate = 20070614;
    d.Funds = {NetFund("000005", "五号", 1.5f, 0.1f, 7.1f), NetFund("000001", "一号", 1.1f, -0.1f, -8.3f),
               NetFund("000004", "四号", 1.4f, 0, 0), NetFund("000003", "三号", 1.3f, 0.01f, 0.8f)};
    return d;
}

void Watch3() {
    // The callback does nothing; only the file written by AddToAttentionList matters to the tests.
    for (const char* c : {"000001", "000009", "000003"}) AddToAttentionList(c, std::string("名") + c, [](const std::string&, const std::string&) {});
}

using WatchedTableTest = MarketTest;

TEST_F(WatchedTableTest, ShowsTheWatchedFundsInCategoryOrder) {
    Watch3();
    TFundMYFUNDFrame f;
    Watch(f);
    Fill(f, Table(), 1000);
    ASSERT_EQ(f.RowCount(), 2);   // 000009 is not in the table
    // Column 0 numbers the rows from 1; the code sits in column 2.
    EXPECT_EQ(f.CellText(0, 0), "1");
    EXPECT_EQ(f.CellText(0, 2), "000001");
    EXPECT_EQ(f.CellText(1, 0), "2");
    EXPECT_EQ(f.CellText(1, 2), "000003");
    EXPECT_EQ(f.CellText(0, 10), QStringLiteral("删除"));
    EXPECT_EQ(f.CellText(0, 11), QStringLiteral("股票型"));
    const TCellLook del = f.Delegate->LookOf(f.Model->index(0, 10), false);
    EXPECT_EQ(del.Foreground, WinColor(PageColor::Red));
    EXPECT_TRUE(del.Underline);
    // Unlike the ranking tables, this table paints no watched row yellow.
    EXPECT_NE(f.Delegate->LookOf(f.Model->index(0, 5), false).Background, WinColor(PageColor::Yellow));
    EXPECT_TRUE(f.pnlNoData->isHidden());
    // The item loads no watched list for this table.
    EXPECT_FALSE(f.Item()->LoadWatched);

    Messages.answer = true;
    f.DataExportToBoardClick();
    const QStringList lines = ClipboardLines(QGuiApplication::clipboard()->text());
    ASSERT_EQ(lines.size(), 4);
    // Fourteen tabs on every line after the title.
    for (int i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].count('\t'), 14) << i;
    // The header leaves the delete column empty; each fund line has "删除" there.
    EXPECT_EQ(lines[1].split('\t')[10], QString());
    EXPECT_EQ(lines[2].split('\t')[10], QStringLiteral("删除"));
    f.DataExportToExcelClick();
    ASSERT_EQ(Excel.Sheets.size(), 1u);
    // No sheet row is filled, and the sheet has 12 column widths.
    EXPECT_TRUE(Excel.Sheets[0].FilledRows.isEmpty());
    EXPECT_EQ(Excel.Sheets[0].ColumnWidths.size(), 12);
}

TEST_F(WatchedTableTest, WithoutTheFileNoRowsAndNoPanel) {
    TFundMYFUNDFrame f;
    Fill(f, Table(), 1000);
    // No watched-funds file: no rows, and no no-data panel either.
    EXPECT_EQ(f.RowCount(), 0);
    EXPECT_TRUE(f.pnlNoData->isHidden());
    EXPECT_EQ(PanelFault(f, 103), "");
}

TEST_F(WatchedTableTest, DeleteRewritesTheFileAndRefills) {
    for (const char* c : {"000001", "000004", "000003"}) AddToAttentionList(c, std::string("名") + c, [](const std::string&, const std::string&) {});
    TFundMYFUNDFrame f;
    Watch(f);
    Fill(f, Table(), 1000);
    ASSERT_EQ(f.RowCount(), 3);   // 000001, 000004, 000003 in category order
    const auto before = ReadBytes(AttentionFileName());
    // "No" leaves the file untouched.
    Messages.answer = false;
    // Row 1 is 000004, between 000001 and 000003.
    f.TLInfo->setCurrentIndex(f.Model->index(1, 10));
    f.TLInfoClick();
    EXPECT_EQ(Messages.entries.back().text, QStringLiteral("真的要进行删除?"));
    EXPECT_EQ(ReadBytes(AttentionFileName()), before);
    Messages.answer = true;
    // The same cell is still current; this time the answer is yes, so 000004 is removed and two
    // records remain.
    f.TLInfoClick();
    TAttentionFile file;
    ASSERT_TRUE(LoadAttentionFile(AttentionFileName(), file));
    EXPECT_EQ(file.StoredCount, 2);
    ASSERT_EQ(file.Records.size(), 2u);
    EXPECT_EQ(file.Records[0].Code(), "000001");
    EXPECT_EQ(file.Records[1].Code(), "000003");
    // The frame posted its data message: the table fills again from the file.
    QCoreApplication::sendPostedEvents(&f);
    ASSERT_EQ(f.RowCount(), 2);
    EXPECT_EQ(f.CellText(1, 2), "000003");
    // A delete click opens nothing.
    EXPECT_TRUE(Actions.empty());
}

TEST_F(WatchedTableTest, DeleteRemovesEveryRecordOfTheCode) {
    // Two records of one code, written by hand through the same read-modify-write.
    UpdateAttentionFile(AttentionFileName(), [](TAttentionFile& File, bool) {
        // 000001 appears twice, with different names, around 000003.
        File.Records = {TMySelfFund::Make("000001", "a"), TMySelfFund::Make("000003", "b"), TMySelfFund::Make("000001", "c")};
        return true;
    });
    TFundMYFUNDFrame f;
    Fill(f, Table(), 1000);
    ASSERT_EQ(f.RowCount(), 2);
    Messages.answer = true;
    // Row 0 is 000001; one delete drops both of its records.
    f.TLInfo->setCurrentIndex(f.Model->index(0, 10));
    f.TLInfoClick();
    TAttentionFile file;
    ASSERT_TRUE(LoadAttentionFile(AttentionFileName(), file));
    ASSERT_EQ(file.Records.size(), 1u);
    EXPECT_EQ(file.Records[0].Code(), "000003");
}

TEST_F(WatchedTableTest, DamagedFileIsReportedAndNothingWritten) {
    const std::vector<uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Nine arbitrary bytes that LoadAttentionFile cannot read as a watched-funds file.
    ASSERT_TRUE(WriteFileAtomic(AttentionFileName(), junk));
    TFundMYFUNDFrame f;
    Fill(f, Table(), 1000);
    EXPECT_EQ(f.RowCount(), 0);
    ASSERT_FALSE(Messages.entries.isEmpty());
    // The damage shows as an error message, and the table has no rows.
    EXPECT_EQ(Messages.entries.back().icon, MessageService::Icon::Error);
}

TEST_F(WatchedTableTest, AddButtonAppendsTheChosenFund) {
    TFundMYFUNDFrame f;
    Fill(f, Table(), 1000);
    // SeekCode and SeekName stand for a fund chosen through the search box; the add clears both
    // and the box.
    f.SeekCode = "000004";
    f.SeekName = "四号";
    f.edtSeek->setText("000004");
    f.AddToAttClick();
    EXPECT_TRUE(f.edtSeek->text().isEmpty());
    EXPECT_TRUE(f.SeekCode.empty());
    TAttentionFile file;
    ASSERT_TRUE(LoadAttentionFile(AttentionFileName(), file));
    ASSERT_EQ(file.Records.size(), 1u);
    EXPECT_EQ(file.Records[0].Name(), "四号");
    // The refill now finds 000004 in the table.
    Fill(f, Table(), 1000);
    ASSERT_EQ(f.RowCount(), 1);
    // Nothing chosen: nothing added.
    f.AddToAttClick();
    ASSERT_TRUE(LoadAttentionFile(AttentionFileName(), file));
    EXPECT_EQ(file.Records.size(), 1u);
    // Delivers events posted by the adds so that none stay queued after the test.
    QCoreApplication::sendPostedEvents();
}

}  // namespace
