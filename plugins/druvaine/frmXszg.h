#pragma once
// TXszgForm: the sales-agency dialog of one fund. It shows the saved sales-agency file at once,
// asks the data server for a fresh copy and shows that when it arrives: a text line with the
// founding date and the latest total shares above the list of selling institutions.
#include <QDialog>

#include <memory>
#include <string>

#include "records/uFundXszgFile.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
namespace Druvaine {
class TFundF10DataItem;
}

class TXszgForm : public QDialog {
    Q_OBJECT
public:
    explicit TXszgForm(QWidget* Owner = nullptr);
    ~TXszgForm() override;

    // Stores the code and name, shows the saved file and requests the file from the server.
    void InitForm(const std::string& Code, const std::string& Name);
    // Reads the saved file of the code into the list and the text line (window thread only).
    void LoadXszgFile();
    // Path of the saved file ("" when the code is not six digits).
    std::string XszgFileName() const;
    // The text line for a record: founding date and latest shares, or "暂无本基金本类资料".
    static QString RefreshHintText(const TFundBasicInfo& Info);

    QLabel* pnlRefreshHint = nullptr;
    QLabel* bandFounder = nullptr;
    QTreeWidget* TLInfo = nullptr;

    bool SelectionMarked() const { return FSelectionMark; }

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FormCreate();
    void FormDestroy();
    void TLInfoChangeNode(QTreeWidgetItem* Current);
    void ApplySelectionColour();

    std::shared_ptr<Druvaine::TFundF10DataItem> FItem;
    std::string FCode;
    std::string FName;
    bool FSelectionMark = false;
};
