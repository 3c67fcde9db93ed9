#pragma once
// TZCPZ: the asset allocation of an account, "资产配置": the holdings valued at the latest net
// values with each one's share of the whole, by market value or by shares, largest first, and a
// pie of the ten largest with one slice "其它  " for the rest.
#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "uDefTypes.h"

class QChartView;
class QLabel;
class QPieSeries;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class TZCPZ : public QDialog {
    Q_OBJECT
public:
    explicit TZCPZ(QWidget* Owner = nullptr);

    void Entry(const std::string& Prefix);
    void RadioShiZhiClick();
    void RadioFenErClick();
    void TLInfoClick(QTreeWidgetItem* Item, int Column);

    // Percentages (in AccNav) of the holdings by market value or by shares, sorted largest first;
    // false when the total is not above 0 (nothing to divide).
    static bool Allocate(TArrCCMXRecord& Holdings, bool ByShares);
    // The pie's slices: the ten largest (label: name and two spaces) and "其它  " for the rest when
    // they add up to less than 100.
    struct TSlice {
        QString Label;
        double Percent;
        QColor Colour;
    };
    static std::vector<TSlice> Slices(const TArrCCMXRecord& Holdings);

    enum Column { colName, colCode, colRadar, colNav, colShares, colMarketValue, colPercent, ColumnCount };

    std::string AccountPrefix;
    TArrCCMXRecord Holdings;
    QChartView* chrJZZB;
    QPieSeries* StockPie;
    QLabel* pnlHint;
    QTreeWidget* TLInfo;
    QRadioButton* RadioShiZhi;
    QRadioButton* RadioFenEr;
    QWidget* pnlRadio;

    std::function<void(const std::string& Code, const std::string& Name)> ShowNetValue;
    std::function<void(const std::string& Code, const std::string& Name)> ShowSales;
    std::function<void(const std::string& Code, const std::string& Name)> SearchWeb;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Show(bool ByShares);
    void FormResize();
};
