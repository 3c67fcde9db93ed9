#pragma once
// THelpTopic: the help form that explains how the account book records purchases, subscriptions
// and redemptions and how it computes fees; a combo box picks one of eight topics.
#include <QDialog>

class QComboBox;
class QPushButton;
class QTextEdit;

// The eight topics in list order: title and text.
struct THelpTopicDef {
    const char* Title;
    const char* Text;
};
const THelpTopicDef* HelpTopics();
constexpr int HelpTopicCount = 8;

class THelpTopic : public QDialog {
    Q_OBJECT
public:
    explicit THelpTopic(QWidget* Owner = nullptr);

    // Shows the text of the topic whose title is the combo box's current text; a text that is not
    // one of the titles changes nothing.
    void RzComboBox1Change();
    void RzBitBtn6Click();

    QComboBox* RzComboBox1 = nullptr;
    QTextEdit* RzRichEdit1 = nullptr;
    QPushButton* RzBitBtn6 = nullptr;
};
