#pragma once
// The ratings table (page 29, pseudo-code 101040): every fund's Morningstar stars and its sixteen
// Lipper levels (total return, consistent return, preservation, expense; overall and over one,
// two and three years), with its type and purchase and redemption status.
#include "records/uFundMarketFiles.h"
#include "items/uFundMarketDataItems.h"
#include "market/uMarketRecordFrame.h"

// "★" repeated Stars times for 1..5; "-" for 0; any other value as its number.
QString StarText(int32_t Stars);

class TFundSSJJPJFrame : public TMarketRecordFrame<TFundSSJJPJDataItem, TFundSSJJPJ_Fund> {
    Q_OBJECT
public:
    // The stars, then per span its levels (colFirstGrade + span x levels + level).
    enum Column { colStar = 3, colFirstGrade, colEndGrades = colFirstGrade + int(pjSpanCount) * int(pjGradeCount) };

    explicit TFundSSJJPJFrame(QWidget* Owner = nullptr);

protected:
    void TakeDates(const TRecord& Record, THead& Head) const override;
    QString ValueText(int Record, int Column) const override;
    QVariant ValueRaw(int Record, int Column) const override;
    QString TopText(const THead& Head) const override;
};
