/*
 * Builds the ratings page (page 29). It has code, name, radar and Morningstar columns, then four
 * Lipper spans of four grade columns each under their own bands, then the type and status columns.
 * PJDesign sets the layout, hints and exports. ValueRaw and ValueText both map a grade column to a
 * span and a grade by dividing its offset from colFirstGrade by pjGradeCount. TakeDates keeps the
 * record's two rating months, and TopText turns them into the line above the table in place of the
 * update time.
 */
#include "market/uFrameFundSSJJPJ.h"

#include "kit/uPageFormat.h"
#include "kit/uBandedHeader.h"
#include "kit/uPageRegistry.h"

namespace {
TPageRegistrar reg(29, MakePageEntry<TFundSSJJPJFrame>());

const Qt::Alignment C = Qt::AlignCenter;
const char* const kSpans[pjSpanCount] = {"理柏(整体)", "理柏(一年)", "理柏(二年)", "理柏(三年)"};
const char* const kGrades[pjGradeCount] = {"ZHB", "WDHB", "BBNL", "FY"};

TMarketDesign PJDesign() {
    TMarketDesign d;
    d.ObjectName = QStringLiteral("FundSSJJPJFrame");
    d.Title = QStringLiteral(" 基金国际标准评级排名 ");
    d.FrameWidth = 960;
    d.Label2 = QStringLiteral("ZHB代表\"总回报\"；WDHB代表\"稳定回报\"；BBNL代表\"保本能力\"；FY代表\"费用\"，各指标的意义见主菜单“选基平台”中说明。\r") +
               WatchHintText();
    d.Label2WindowText = true;
    d.Label1 = QStringLiteral("提示：可根据排序类别选择查看不同的评级类别下基金的等级排名，排序为从高到低。着色行为您所关注的基金信息。");
    d.Columns = {{QStringLiteral("代码"), -1, 58, C},
                 {QStringLiteral("基金简称"), -1, 96, C},
                 {QStringLiteral("雷达"), -1, 34, C},
                 {QStringLiteral("晨星评级"), -1, 60, C}};
    const int gradeWidths[pjGradeCount] = {30, 38, 36, 24};
    d.BandCaptions.resize(4 + pjSpanCount);
    for (int s = 0; s < pjSpanCount; ++s) {
        d.BandCaptions[size_t(4 + s)] = QString::fromUtf8(kSpans[s]);
        // Each span's four columns share band 4 + s, so the form merges them into one band under
        // that span's caption.
        for (int g = 0; g < pjGradeCount; ++g) d.Columns.push_back({QString::fromLatin1(kGrades[g]), 4 + s, gradeWidths[g], C});
    }
    d.AddStatusColumns(QStringLiteral("购买状态"), QStringLiteral("赎回状态"), 64, 48);
    // No row-number column; the radar column (2) takes the search link's role.
    d.RowNoColumn = -1;
    d.CodeColumn = 0;
    d.NameColumn = 1;
    d.SearchColumn = 2;
    d.EmptyHeight = 115;
    d.BoardConfirm = QStringLiteral("您确定要将评级数据复制到剪贴板中？");
    d.BoardDone = QStringLiteral("基金评级数据已经复制到剪贴板中，你现在可以粘贴至其它地方！");
    d.ExcelConfirm = QStringLiteral("您确定要将评级数据导出至EXCEL表中？");
    QString line = QStringLiteral("Tirrowan基金评级数据Excel表\t");
    for (int s = 0; s < pjSpanCount; ++s) {
        // The title's tab and these two tabs put span 0's caption in export field 3, its first
        // grade column once radar is left out. Two tabs after each caption and two before the next
        // move each caption four fields on, to 7, 11 and 15.
        line += QStringLiteral("\t\t        ") + QString::fromUtf8(kSpans[s]) + QStringLiteral("评级          ");
        line += s + 1 < pjSpanCount ? QStringLiteral("\t\t") : QStringLiteral("\t");
    }
    d.BoardLine1 = line;
    d.ExcelLine1 = line;
    d.Headers = {QStringLiteral("基金代码"), QStringLiteral("基金简称"), QStringLiteral("晨星评级")};
    for (int s = 0; s < pjSpanCount; ++s)
        d.Headers << QStringLiteral("总回报") << QStringLiteral("稳定回报") << QStringLiteral("保本能力") << QStringLiteral("费用");
    d.Headers << QStringLiteral("基金类型") << QStringLiteral("购买状态") << QStringLiteral("赎回状态");
    // Column 2 (radar) is left out: 22 exported columns, matching the 22 headings and the 22 sheet
    // widths below.
    d.ExportColumns = {0, 1};
    for (int c = 3; c <= 22; ++c) d.ExportColumns.push_back(c);
    d.ExcelWidths = {8.43, 14, 10};   // A keeps the sheet's default width
    for (int s = 0; s < pjSpanCount; ++s) d.ExcelWidths << 6 << 8 << 8 << 4;
    d.ExcelWidths << 12 << 8 << 8;
    d.FilledLastColumn = 21;   // V
    d.CentreLastColumn = 21;
    return d;
}
}  // namespace

QString StarText(int32_t Stars) {
    if (Stars == 0) return QStringLiteral("-");
    // For example, 3 gives three U+2605 stars, while 7 or -1 fall through to the number.
    if (Stars >= 1 && Stars <= 5) return QString(Stars, QChar(0x2605));
    return QString::number(Stars);
}

TFundSSJJPJFrame::TFundSSJJPJFrame(QWidget* Owner) : TMarketRecordFrame(Owner, PJDesign(), true) {
    // Lets the user drag the section widths of this wide table.
    TLInfo->Bands()->setSectionResizeMode(QHeaderView::Interactive);
}

void TFundSSJJPJFrame::TakeDates(const TRecord& Record, THead& Head) const {
    // Here the two dates are the rating months, which TopText shows.
    Head.Date1 = Record.StarDate;
    Head.Date2 = Record.LipperDate;
}

QString TFundSSJJPJFrame::TopText(const THead& Head) const {
    return QStringLiteral("当前晨星的评级月份是：") + PageText::Date(int32_t(Head.Date1)) + QStringLiteral("；理柏的评级月份是：") +
           PageText::Date(int32_t(Head.Date2));
}

QVariant TFundSSJJPJFrame::ValueRaw(int Record, int Column) const {
    const TFundSSJJPJ_Fund& f = Fund(Record);
    if (Column == colStar) return f.Star;
    if (Column >= colFirstGrade && Column < colEndGrades)
        return f.Grade[(Column - colFirstGrade) / pjGradeCount][(Column - colFirstGrade) % pjGradeCount];
    return {};
}

QString TFundSSJJPJFrame::ValueText(int Record, int Column) const {
    const TFundSSJJPJ_Fund& f = Fund(Record);
    if (Column == colStar) return StarText(f.Star);
    if (Column >= colFirstGrade && Column < colEndGrades) {
        const int level = f.Grade[(Column - colFirstGrade) / pjGradeCount][(Column - colFirstGrade) % pjGradeCount];
        // Only a level of 0 shows "-"; any other level, negatives included, shows as its number.
        return level == 0 ? QStringLiteral("-") : QString::number(level);
    }
    return {};
}
