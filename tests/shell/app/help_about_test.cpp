// The help topics form and the about box.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "ShellFixture.h"
#include "frmAbout.h"
#include "frmHelpTopic.h"

namespace {

// Same conversion as in the dialog tests: UTF-8 literals become QStrings for comparison.
QString Q(const char* s) { return QString::fromUtf8(s); }

// The form must list eight topics, select topic 0 at first, show read-only text at pixel size 16,
// and follow every pick with its text.
TEST(HelpTopicTest, EightTopicsTopicZeroFirstAndEachPickShowsItsText) {
    THelpTopic form;
    EXPECT_EQ(form.windowTitle(), Q("基金投资帮助说明"));
    EXPECT_EQ(form.size(), QSize(449, 350));
    ASSERT_EQ(form.RzComboBox1->count(), 8);
    EXPECT_EQ(form.RzComboBox1->itemText(0), Q("如何记录申购？"));
    EXPECT_EQ(form.RzComboBox1->itemText(7), Q("为何有两种费用计算方法？"));
    EXPECT_EQ(form.RzComboBox1->currentText(), Q(HelpTopics()[0].Title));
    EXPECT_EQ(form.RzRichEdit1->toPlainText(), Q(HelpTopics()[0].Text));
    EXPECT_TRUE(form.RzRichEdit1->isReadOnly());
    EXPECT_EQ(form.RzRichEdit1->font().pixelSize(), 16);
    EXPECT_EQ(form.RzBitBtn6->text(), Q("关闭(&C)"));
    // Every text is distinct and none is empty.
    for (int i = 0; i < HelpTopicCount; ++i) {
        form.RzComboBox1->setCurrentIndex(i);
        EXPECT_EQ(form.RzRichEdit1->toPlainText(), Q(HelpTopics()[i].Text)) << i;
        // Each text is compared only with the earlier ones, so every pair is checked exactly once.
        for (int j = 0; j < i; ++j) EXPECT_STRNE(HelpTopics()[i].Text, HelpTopics()[j].Text);
    }
}

TEST(HelpTopicTest, TypedTitleShowsItsTextAndOtherTextChangesNothing) {
    THelpTopic form;
    form.show();
    // Only an exact title match, typed into the combo's edit box, selects a topic. Here it selects
    // index 3.
    form.RzComboBox1->lineEdit()->setText(Q("什么叫认购？"));
    form.RzComboBox1Change();
    EXPECT_EQ(form.RzRichEdit1->toPlainText(), Q(HelpTopics()[3].Text));
    // A title missing its last character, empty text, a trailing space and an unrelated word all
    // leave topic 3's text in place.
    const char* others[] = {"什么叫认购", "", "如何记录申购？ ", "random"};
    for (const char* t : others) {
        form.RzComboBox1->lineEdit()->setText(Q(t));
        form.RzComboBox1Change();
        EXPECT_EQ(form.RzRichEdit1->toPlainText(), Q(HelpTopics()[3].Text)) << t;
    }
    form.RzBitBtn6->click();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ShellTest, AboutBoxFromTheHelpMenu) {
    StartWindow();
    int shown = 0;
    Window->ShowModal = [&](QDialog& d) {
        ++shown;
        auto& about = dynamic_cast<TAboutFrm&>(d);
        // Unlike the backup dialog, the about box is opened with no parent.
        EXPECT_EQ(about.parent(), nullptr);
        EXPECT_EQ(about.windowTitle(), Q("关于本软件"));
        EXPECT_EQ(about.size(), QSize(394, 149));
        EXPECT_EQ(about.LabelTitle->text(), Q("Tirrowan基金投资分析系统BETA版"));
        EXPECT_EQ(about.ButtonClose->text(), Q("关闭"));
        EXPECT_FALSE(about.LabelCompany->text().isEmpty());
        EXPECT_FALSE(about.LabelNotice->text().isEmpty());
        EXPECT_FALSE(about.Image1->pixmap().isNull());
        // The link opens the maker's site below WebHost.
        about.show();
        // The click is recorded by the fixture's Urls list instead of opening a browser.
        QTest::mouseClick(about.LabelLink, Qt::LeftButton);
        EXPECT_EQ(Urls.opened, QList<QUrl>{QUrl("http://web.example:8620/")});
        // Esc closes it, like the close button.
        QTest::keyClick(&about, Qt::Key_Escape);
        EXPECT_FALSE(about.isVisible());
        about.show();
        about.ButtonClose->click();
        EXPECT_FALSE(about.isVisible());
        return 0;
    };
    Trigger("AboutMenu");
    EXPECT_EQ(shown, 1);
}

TEST_F(ShellTest, AboutBoxLinkWithoutAHostOpensNothing) {
    // With an empty host, neither a click nor a direct LinkClick call opens anything.
    TAboutFrm about("");
    about.show();
    QTest::mouseClick(about.LabelLink, Qt::LeftButton);
    about.LinkClick();
    EXPECT_TRUE(Urls.opened.isEmpty());
}

}  // namespace
