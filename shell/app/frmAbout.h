#pragma once
// TAboutFrm: the about box of "关于本系统": logo, product title, maker, years of issue, a link to
// the maker's web site (opened through the URL opener, http/https only) and the close button,
// which is also the Esc key.
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

class TAboutFrm : public QDialog {
    Q_OBJECT
public:
    // SiteUrl: the maker's web site ([Server] WebHost); "" leaves the link inert.
    explicit TAboutFrm(const std::string& SiteUrl, QWidget* Owner = nullptr);

    void ButtonCloseClick();
    void LinkClick();

    QLabel* Image1 = nullptr;
    QLabel* LabelTitle = nullptr;
    QLabel* LabelCompany = nullptr;
    QLabel* LabelNotice = nullptr;
    QLabel* LabelLink = nullptr;
    QPushButton* ButtonClose = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    std::string FSiteUrl;
};
