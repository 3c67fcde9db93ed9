#pragma once
// TChooseFund, the modal fund-screening dialog of Selkiran: 23 conditions on the period returns
// and the Morningstar and Lipper ratings of all funds, each with its top N and, for a rating,
// the lowest grade that passes; "执行选基" runs the screening (uChooseFundLogic) over the two
// tables that the dialog's download thread (uChooseFundDown) fetches when the dialog opens; a
// double click on a result row adds the fund to the watched funds (System/Attention.our).
//
// The download thread belongs to the dialog: the destructor aborts its transfer and joins it, so
// nothing of the plug-in runs on once the dialog is freed.
#include <QDialog>
#include <QLabel>

#include <array>
#include <memory>
#include <string>

#include "uChooseFundDown.h"
#include "uChooseFundLogic.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QTreeView;
class TChooseResultModel;

// A label that reports a mouse click (the help link).
class TClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TChooseFund : public QDialog {
    Q_OBJECT
public:
    explicit TChooseFund(QWidget* parent = nullptr);
    ~TChooseFund() override;

    // Fills the combo lists, empties the data and starts the download thread; returns at once.
    void InitChooseFund();

    void FillChoiceCombos();
    void ResetConditions();
    void ExecuteChooseClick();
    void NextChooseClick();
    void TLInfo_ChooseDblClick();
    void pnlTopClick();

    // Controls of condition N (1..23); GradeBox is null for a returns condition.
    QCheckBox* CheckBox(int N) const { return FChecks[static_cast<size_t>(N)]; }
    QComboBox* RankBox(int N) const { return FRanks[static_cast<size_t>(N)]; }
    QComboBox* GradeBox(int N) const { return FGrades[static_cast<size_t>(N)]; }

    QPushButton* ExecuteChoose = nullptr;
    QPushButton* NextChoose = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTreeView* TLInfo_Choose = nullptr;
    TClickLabel* pnlTop = nullptr;

    TChooseResultModel* ResultModel() const { return FModel; }
    TChooseFundScreening& Screening() { return FScreening; }
    const std::shared_ptr<TChooseFundData>& Data() const { return FData; }
    Selkiran::THttpThread* DownThread() const { return FThread.get(); }

private:
    QGroupBox* BuildReturnsGroup();
    QGroupBox* BuildRatingsGroup();
    void ReadCondition(int N);
    void Animate();
    // The results' least height: eight rows below their header as it is now.
    void KeepResultRows();

    std::array<QCheckBox*, ChooseConditionCount + 1> FChecks{};
    std::array<QComboBox*, ChooseConditionCount + 1> FRanks{};
    std::array<QComboBox*, ChooseConditionCount + 1> FGrades{};
    TChooseResultModel* FModel = nullptr;
    TChooseFundScreening FScreening;
    std::shared_ptr<TChooseFundData> FData;
    std::unique_ptr<Selkiran::THttpThread> FThread;
};

// Text of the no-data message and of the confirmation (tests compare them).
extern const char* const ChooseNoDataMessage;
QString ChooseConfirmText(const QString& Name, const QString& Code);
