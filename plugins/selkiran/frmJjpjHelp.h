#pragma once
// TJjpjHelp, the help window of the screening dialog: a fixed text on the Morningstar and Lipper
// rating scales and how the screening reads a grade, with a close button.
#include <QDialog>

#include <vector>

class QTextEdit;
class QPushButton;

class TJjpjHelp : public QDialog {
    Q_OBJECT
public:
    explicit TJjpjHelp(QWidget* parent = nullptr);
    void RzBitBtn6Click();

    QTextEdit* RzRichEdit1 = nullptr;
    QPushButton* RzBitBtn6 = nullptr;

    // The fixed help text, one entry per line.
    static const std::vector<const char*>& HelpLines();
};
