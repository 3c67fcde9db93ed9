/*
 * Shows a fixed-size help dialog: a static table of eight title and text pairs, a combo box of the
 * titles and a read-only plain-text viewer. The constructor fills the combo from the table in
 * order and shows topic 0. Each later change of the combo's text is looked up by exact title, and
 * the matching text is shown. HelpTopics exposes the same table to other code.
 */
#include "frmHelpTopic.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
QString Q(const char* Utf8) { return QString::fromUtf8(Utf8); }

// The table's order is the combo's order, so a combo index is also an index into this table.
const THelpTopicDef Topics[HelpTopicCount] = {
    {"如何记录申购？",
     "点击【新增购买基金】后，在【购买方式】中选择【申购基金】，再选择申购日，之后点击【获取净值】，该日净值将在下面的净值框中自动显示,然后填定申购费率，目前国内的申购费率一般为 1.5%，也有部分为2%，填写成本，再点击【计算份额】，之后份额将自动在下框中显示。如果您知道自已的持有份额，您也可以先填写份额，点击【计算成本】来自动计算成本。"},
    {"如何记录认购？",
     "点击【新增购买基金】后，在【购买方式】中选择【认购基金】，再选择认购日，基金的认购期净值都为 1 不需要填写。然后填定认购费率，目前国内的认购费率一般为 1.0%，也有部分为1.2%，填写成本，再点击【计算份额】，之后份额将自动在下框中显示。如果您知道自已的持有份额，您也可以先填写份额，点击【计算成本】来自动计算成本。"},
    {"什么叫申购？", "开放式基金发行结束后，会有一段封闭期,封闭期结束后才可以购买，此时的购买称之为申购。"},
    {"什么叫认购？", "在开放式基金的发行期内购买称之为认购。"},
    {"如何记录基金的赎回？",
     "基金按份额赎回，采用先进先出的原则。赎回份额将不再计入基金持有份额，赎回过程被记录在基金交易明细中。"},
    {"如何计算基金的净收益？",
     "Tirrowan计算用户投资基金的净收益方法为：当日单位净值 * 总份额 - 费用 - 成本。费用的计算方法为：当日单位净值 * 总份额 * 费率（区分前端和后端收费的不同而不同）。开放式基金赎回费率通常为0.5%，但根据前后端模式和持有时间的长短有所不同。"},
    {"什么是前后端收费？",
     "前端收费指的是在购买开放式基金时就支付申购费的付费方式。后端收费指的则是在购买开放式基金时并不支付申购费，等到赎回时才支付的付费方式。后端收费的购买费率和赎回费率一般会随着持有基金时间的增长而递减。具体可登录基金公司网站查询。"},
    {"为何有两种费用计算方法？",
     "对采用前端收费方式的交易，购买手续费的计算公式有两种，一种是 “购买手续率 = 成本金额 / （1+购买费率）* 购买费率”；另一种是 “购买手续率 = 成本金额 * 购买费率”。不同的基金公司采用的公式不同，用户如果用其中一种计算所得份额与实际持有份额不相同，请尝试选用另一种方式。本软件默认选用第一种方式进行计算。"},
};
}  // namespace

const THelpTopicDef* HelpTopics() { return Topics; }

THelpTopic::THelpTopic(QWidget* Owner) : QDialog(Owner) {
    setObjectName("HelpTopic");
    setWindowTitle(Q("基金投资帮助说明"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(449, 350);

    auto* group = new QGroupBox(this);
    group->setObjectName("RzGroupBox1");
    auto* label = new QLabel(Q("可点击选择不同的帮助主题"), group);
    label->setTextFormat(Qt::PlainText);
    RzComboBox1 = new QComboBox(group);
    RzComboBox1->setObjectName("RzComboBox1");
    // Editable with NoInsert: typed text never becomes a new item, and RzComboBox1Change ignores
    // text that matches no title.
    RzComboBox1->setEditable(true);
    RzComboBox1->setInsertPolicy(QComboBox::NoInsert);
    RzRichEdit1 = new QTextEdit(group);
    RzRichEdit1->setObjectName("RzRichEdit1");
    RzRichEdit1->setReadOnly(true);
    // Plain text only; the topics are set with setPlainText.
    RzRichEdit1->setAcceptRichText(false);
    QFont font = RzRichEdit1->font();
    font.setPixelSize(16);
    RzRichEdit1->setFont(font);
    // The & makes C the button's mnemonic, so Alt+C presses it.
    RzBitBtn6 = new QPushButton(Q("关闭(&C)"), group);
    RzBitBtn6->setObjectName("RzBitBtn6");

    auto* inner = new QVBoxLayout(group);
    inner->addWidget(label);
    inner->addWidget(RzComboBox1);
    // Stretch 1 gives all spare height to the text viewer.
    inner->addWidget(RzRichEdit1, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(RzBitBtn6);
    inner->addLayout(row);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->addWidget(group);

    // FormCreate: the eight titles, topic 0 shown.
    for (int i = 0; i < HelpTopicCount; ++i) RzComboBox1->addItem(Q(Topics[i].Title));
    // The combo is filled before the signals are connected below, so these initial changes run no
    // handler, and topic 0's text is set directly.
    RzComboBox1->setCurrentIndex(0);
    RzRichEdit1->setPlainText(Q(Topics[0].Text));

    connect(RzComboBox1, &QComboBox::currentTextChanged, this, &THelpTopic::RzComboBox1Change);
    connect(RzBitBtn6, &QPushButton::clicked, this, &THelpTopic::RzBitBtn6Click);
}

void THelpTopic::RzComboBox1Change() {
    // An exact match is required; partially typed text gives -1.
    const int index = RzComboBox1->findText(RzComboBox1->currentText(), Qt::MatchExactly);
    // The upper bound guards against an index outside the eight-entry table.
    if (index < 0 || index >= HelpTopicCount) return;
    RzRichEdit1->setPlainText(Q(Topics[index].Text));
}

void THelpTopic::RzBitBtn6Click() { close(); }
