#pragma once
// The intraday estimate chart: the estimated net value of each trading minute as a percentage line
// against the previous net value, for one fund (with its minute list beside the chart) or up to ten
// funds compared, drawn on an image over a fixed grid of the trading day. The window reads
// Estimate.F10 itself and reloads every ten seconds once a load has succeeded. A vertical
// cross-hair, moved by the mouse or the keys Esc, Home, End, Left and Right, shows each fund's value
// and percentage at the chosen minute in the legend; it is painted over the finished chart, so
// moving it never redraws the chart.
#include <QColor>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <array>
#include <string>

#include "records/uEstimateFiles.h"

class QLabel;
class QTimer;
class QTreeWidget;
class TFundFenShi;

// The image the chart is drawn on, with the cross-hair painted over it.
class TChartImage : public QWidget {
    Q_OBJECT
public:
    explicit TChartImage(TFundFenShi* Owner);
    QImage& Image() { return FImage; }
    int CrossX = -1;   // where the cross-hair stands (-1: none)
    int CrossTop = 0, CrossBottom = 0;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseMoveEvent(QMouseEvent* E) override;

private:
    TFundFenShi* FOwner;
    QImage FImage;
};

class TFundFenShi : public QDialog {
    Q_OBJECT
public:
    enum class TCrossHairAction { Esc, Home, End, Left, Right };

    explicit TFundFenShi(QWidget* Owner = nullptr);

    void LoadAndDraw(const TBFundEstimateData& Selection, int Mode);
    void FillMinuteList();
    void DrawChart(int Highlight);
    void CrossHairKey(TCrossHairAction Action);
    void SelectMinute(int Index);
    void XToMinute(int X);
    int MinuteToX(int Slot) const;
    // x of the point of minute index K, y of a percentage.
    int MinuteX(int K) const;
    int PercentY(double P) const;
    void ResetLegendColours();
    void HoverLegend(int Fund);

    // State read by tests.
    int Mode() const { return FMode; }
    const TBFundEstimateData& Selection() const { return FSelection; }
    int SelectedMinute() const { return FSelected; }
    bool CrossHairShown() const { return FShown; }
    int NewX() const { return FNewX; }
    int PrevX() const { return FPrevX; }
    double Range() const { return FRange; }
    int GridLeft() const { return FLeft; }
    int GridRight() const { return FRight; }
    int GridTop() const { return FTop; }
    int GridBottom() const { return FBottom; }
    int MiddleLine() const { return FMiddle; }
    int RowStep() const { return FRowStep; }
    TChartImage* Chart() const { return pnlChart; }
    QLabel* Legend(int Index) const { return FLegend[size_t(Index)]; }
    QTimer* Timer() const { return Timer1; }

    static QColor SeriesColour(int Position);

    // The labels of the percentage axis as drawn: text, left x and baseline, colour.
    struct TAxisLabel {
        QString Text;
        int Left = 0;
        int Baseline = 0;
        QColor Colour;
    };
    QList<TAxisLabel> PercentAxisLabels(const QFontMetrics& Metrics) const;
    // Their texts, top to bottom after the middle one (none while the range is 0).
    QStringList PercentAxisTexts() const;
    static QString PercentText(double Value);

    friend class TChartImage;

protected:
    void keyPressEvent(QKeyEvent* E) override;
    bool eventFilter(QObject* Watched, QEvent* E) override;

private:
    void FormKeyDown(int Key);
    void Timer1Timer();
    void pnlChartMouseDown();
    void pnlChartMouseMove(int X);
    void DrawGrid(QPainter& P);
    void DrawDottedLine(QPainter& P, int X1, int Y1, int X2, int Y2);
    void DrawAllSeries(QPainter& P, int Highlight);
    void UpdateRange(const TBEstimate_Lists& Series);
    // The scale of every chosen fund: largest, smallest, range.
    void UpdateRanges();
    void DrawPercentAxis(QPainter& P);
    void DrawSeriesLine(QPainter& P, const TBEstimate_Lists& Series, const QColor& Colour);
    void DrawCrossHair();
    // The two legend labels of every chosen fund, with its value and change at Minute.
    void ShowLegend(int Minute);
    void Layout();

    QWidget* pnlLeft;
    QTreeWidget* TLInfo;
    TChartImage* pnlChart;
    std::array<QLabel*, 20> FLegend{};
    QTimer* Timer1;

    int FMode = 0;
    // How much wider than its design the minute list is (its figures in a wider font).
    int FShift = 0;
    TAFundEstimateData FData;
    TBFundEstimateData FSelection;
    std::string FCodeText, FNameText;
    // Layout (image coordinates).
    int FTop = 0, FLeft = 44, FRight = 0, FLabelLine = 0, FGridWidth = 0, FColStep = 0, FRowStep = 0, FBottom = 0,
        FMiddle = 0, FTextHeight = 0;
    double FMax = 0, FMin = 0, FMid = 0, FRange = 0;
    int FSelected = -1, FPrevX = -1, FNewX = -1;
    bool FShown = false, FTracking = true;
};
