/*
 * Shows a dialog holding a fixed help text in a read-only, non-wrapping text edit, with a close
 * button at the bottom right. HelpLines keeps the text as UTF-8 literals, one entry per line. The
 * constructor decodes the entries, joins them with newlines and then measures the same strings
 * with the edit's font. It widens the window until the longest line fits beside the vertical
 * scroll bar.
 */
#include "frmJjpjHelp.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QStyle>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

// The function-local static is built on the first call and lives until the program ends, so the
// returned reference stays valid. The entries are UTF-8 and are decoded at 71.
const std::vector<const char*>& TJjpjHelp::HelpLines() {
    static const std::vector<const char*> lines = {
        "",
        "     特别说明：晨星的评级分五个星级，其中五星为最优，但理柏评级",
        "中一级为最优级，请在使用时注意这个区别，在选基平台中级数的选择是",
        "采用泛义选择法，通俗地说比如你选择晨星的三星，那么除了三星的基金",
        "在内，优于三星的五星和四星级基金也会被选择，对于理柏评级中的条",
        "件，如果你选择三级，那么除了三级的基金在内，优于三级的一级（优）",
        "和二级基金也会被选择。   ",
        "",
        "     晨星基金评级每月进行一次，于每月初公布截至上月末的评级结果。",
        "晨星的评级按基金的历史业绩分为一年、二年、三年、五年和十年等多",
        "个期间分别评定，星级越高表示该基金在同类基金中经风险调整后的收",
        "益越好。",
        "",
        "     由于国内的开放式基金成立时间普遍较短，目前晨星对国内基金只给",
        "出一年期的评级。",
        "",
        "     理柏基金评级的目的，是帮助投资者根据自己的投资目标和风险承受",
        "能力，在众多基金中挑选出适合自己的基金，也可作为投资者检查已持",
        "有基金表现的参考。",
        "",
        "     理柏基金评级包括四项指标：总回报、稳定回报、保本能力和费用。",
        "总回报评为“优”（Leader）的基金，在同类基金中取得了最高的总回报；",
        "稳定回报评为“优”的基金，在同类基金中经风险调整后的回报最高、表",
        "现最为稳定；保本能力评为“优”的基金，在同类基金中下跌的风险最小，",
        "最能保住本金；费用评为“优”的基金，在同类基金中费用最低，或与同",
        "类基金相比费用处于最低之列。",
        "",
        "     参加理柏评级的基金为股票型、债券型和混合型的开放式基金，且须",
        "有满一年的价格记录。每项指标在同类基金中按表现评出1至5的分数，",
        "表现最好的前20%的基金得1分，即评为“优”，其后每20%依次为2分、",
        "3分、4分和5分。",
        "",
        "     本平台的选基结果仅依据晨星与理柏的评级数据和基金以往的收益率",
        "筛选得出，仅供参考，并不构成买入或卖出任何基金的建议。基金以往",
        "的业绩并不代表其未来的表现，投资者据此投资，责任自负。",
        "",
        "",
        "",
        "",
    };
    return lines;
}

TJjpjHelp::TJjpjHelp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("JjpjHelp"));
    setWindowTitle(QStringLiteral("选基平台使用帮助"));
    // Only the title, system menu and close button hints are set, so the window gets no minimize
    // or maximize button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    RzRichEdit1 = new QTextEdit(this);
    RzRichEdit1->setObjectName(QStringLiteral("RzRichEdit1"));
    RzRichEdit1->setReadOnly(true);
    RzRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RzRichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    QFont f = RzRichEdit1->font();
    // The same f is measured at 87, so the computed width matches the font the edit actually draws
    // with.
    f.setPixelSize(16);
    RzRichEdit1->setFont(f);
    QStringList text;
    for (const char* line : HelpLines()) text << QString::fromUtf8(line);
    // Each entry becomes one paragraph, and the empty entries at the end leave blank lines below
    // the text.
    RzRichEdit1->setPlainText(text.join(QLatin1Char('\n')));

    RzBitBtn6 = new QPushButton(QStringLiteral("关闭(&C)"), this);
    RzBitBtn6->setObjectName(QStringLiteral("RzBitBtn6"));
    connect(RzBitBtn6, &QPushButton::clicked, this, &TJjpjHelp::RzBitBtn6Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(RzBitBtn6);
    auto* root = new QVBoxLayout(this);
    root->addWidget(RzRichEdit1);
    root->addLayout(buttons);
    // The form's client area, widened where this machine's font draws the longest stored line
    // wider than its width: the text has a vertical scroll bar only, never a sideways one.
    RzRichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics fm(f);
    int widest = 0;
    for (const QString& line : text) widest = std::max(widest, fm.horizontalAdvance(line));
    const QMargins m = root->contentsMargins();
    // Example: a widest line of 500 px, a document margin of 4, a frame of 1, a 16 px scroll bar
    // and layout margins of 11 give 500+8+2+16+22+2 = 550.
    const int need = widest + 2 * int(RzRichEdit1->document()->documentMargin()) + 2 * RzRichEdit1->frameWidth() +
                     style()->pixelMetric(QStyle::PM_ScrollBarExtent) + m.left() + m.right() + 2;
    // With 550 from the example above, the minimum of 559 wins. The height is always 380.
    resize(std::max(559, need), 380);
}

// Connected to the button's clicked signal at 76. This goes through QWidget::close, as the
// title-bar close button does.
void TJjpjHelp::RzBitBtn6Click() { close(); }
