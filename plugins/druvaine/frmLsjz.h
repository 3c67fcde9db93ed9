#pragma once
// TLsjzForm: the historical net-value dialog of one fund: the net-value history view (TLsjzView:
// the trend chart, the year list, the year's table beside its bars, the exports) below a title
// bar whose button starts Marrowick, the maker's news program, for the fund.
//
// The data item's events run on download workers and only post messages 1124, 1125 and 1126 to
// the dialog; every read of the item happens in the message methods on the dialog's thread.
#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uLsjzView.h"

class QLabel;
class QPushButton;
class TDruvaineLSJJJZDataItem;

// The view's controls are the dialog's under their form names (TLsjzControls).
class TLsjzForm : public QDialog, public TLsjzControls {
    Q_OBJECT
public:
    explicit TLsjzForm(QWidget* Owner = nullptr);
    ~TLsjzForm() override;

    // Stores code and name, sets the captions and hands the code to the data item, which loads
    // the saved date list and trend and downloads fresh ones.
    void InitForm(const std::string& Code, const std::string& Name);

    // Message methods (window thread).
    void FillYearList() { View->FillYearList(); }    // 1125
    void FillValueTable();                            // 1124
    void UpdateTrend() { View->UpdateTrend(); }      // 1126

    void ComboDateListChange() { View->ComboDateListChange(); }
    void SelectYear(int Year) { View->SelectYear(Year); }
    void SetTrendKind(int Kind) { View->SetTrendKind(Kind); }
    void ShowNavBars(bool Unit) { View->ShowNavBars(Unit); }
    void DataExportToExcelClick() { View->DataExportToExcelClick(); }
    void DataExportToBoardClick() { View->DataExportToBoardClick(); }
    void RzBitBtn1Click();
    void Label2Click() { View->Label2Click(); }
    void HintHideBtnClick() { View->HintHideBtnClick(); }

    // The bar of a table row in the bar sets (the last row's bar comes first).
    int BarIndexOfRow(int Row) const { return View->BarIndexOfRow(Row); }
    // The lines the clipboard and the spreadsheet receive, Title first.
    QStringList ExportLines(const QString& Title) const { return View->ExportLines(Title); }

    // Starts a program of the suite: absolute path and argument list, never a shell. Replaced by
    // tests; the default starts it detached when the file exists.
    static std::function<void(const std::string& Path, const std::vector<std::string>& Arguments)> StartProgram;

    int TrendKind() const { return View->TrendKind(); }
    int SelectedYear() const { return View->SelectedYear(); }
    float MaxUnitValue() const { return View->MaxUnitValue(); }
    float MaxTotalValue() const { return View->MaxTotalValue(); }
    std::shared_ptr<TDruvaineLSJJJZDataItem> DataItem() const { return FItem; }

    // Controls of the dialog's own, named as in the form.
    QFrame* pnlTop1 = nullptr;
    QPushButton* RzBitBtn1 = nullptr;
    QLabel* pnlNoData = nullptr;
    TLsjzView* View = nullptr;

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void FormCreate();
    void FormDestroy();
    void PlaceNoData();

    std::shared_ptr<TDruvaineLSJJJZDataItem> FItem;
    std::string FCode;
    std::string FName;
};
