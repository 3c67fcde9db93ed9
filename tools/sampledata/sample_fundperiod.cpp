// Sample files of the report-period holdings pages: for each sample fund a date list and one
// file per report period (sponsors, holdings, holding changes, industry portfolio, asset
// allocation, company cross-holdings).
#include <string>

#include "SampleFundFiles.h"
#include "records/uFundPeriodFiles.h"

namespace {

using namespace samplefund;
using namespace F10Period;

struct SampleStock {
    const char* Code;
    const char* Name;
};
// The report ends of a history shown in a period's file: the period itself and the quarter ends
// (or half-year ends) before it, newest first; never a date after the period.
uint32_t EndBefore(uint32_t End, int Months) {
    int y = int(End / 10000), m = int(End / 100 % 100) - Months;
    while (m <= 0) {
        m += 12;
        --y;
    }
    static const int last[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return uint32_t(y * 10000 + m * 100 + last[m - 1]);
}
uint32_t Back(uint32_t Period, int Steps, int Months = 3) {
    for (int i = 0; i < Steps; ++i) Period = EndBefore(Period, Months);
    return Period;
}

const SampleStock kStocks[] = {
    {"600036", "招商银行"}, {"600000", "浦发银行"}, {"000002", "万科A"}, {"600519", "贵州茅台"}, {"601318", "中国平安"},
};

void FQRBody(TByteWriter& w, const SampleFund& f, uint32_t period, int index) {
    w.U32(1);
    w.U32(period);
    w.U16(2);
    const char* names[] = {"示例证券股份有限公司", "示例信托投资有限公司"};
    for (int k = 0; k < 2; ++k) {
        w.Text(names[k], 100);
        w.Text(k ? "陈二" : "刘一", 20);
        w.F64(1500.0 - 500.0 * k + index);
        w.F32(0.5f - 0.2f * k);
        w.F64(0);
        w.U32(0);
        w.Block(std::string(names[k]) + "是本基金的发起人之一。");
    }
}

void TZMXBody(TByteWriter& w, const SampleFund& f, uint32_t period, int index) {
    w.U32(1);
    w.U32(period);
    w.U16(5);
    for (int k = 0; k < 5; ++k) {
        w.Text(kStocks[k].Code, 6);
        w.Text(kStocks[k].Name, 10);
        w.F64(9.0 - k - 0.1 * index);
        w.U16(5);
        for (int h = 0; h < 5; ++h) {
            w.I32(int32_t(Back(period, h)));
            w.Zeros(4);
            w.F64(2000.0 - 100.0 * h - 50.0 * k);
            w.F64(0.8 - 0.05 * h);
        }
    }
    w.U16(5);
    for (int k = 0; k < 5; ++k) {
        w.Text(kStocks[k].Name, 10);
        w.Text(kStocks[k].Code, 12);
        w.F64(30000.0 - 2000.0 * k + 100.0 * index);
        w.F64(9.0 - k - 0.1 * index);
        w.F64(2000.0 - 50.0 * k);
        w.F64(0.8 - 0.1 * k);
        w.F64(0.2 - 0.02 * k);
    }
}

void CCTZBody(TByteWriter& w, const SampleFund& f, uint32_t period, int index) {
    w.U32(1);
    w.U32(period);
    w.U16(4);
    // A bond first: the page lists the stocks first whatever the file's order.
    w.Text("07国债03", 40);
    w.Text("010703", 6);
    w.U8(1);
    w.Text("新增", 22);
    w.F64(500.0);
    w.F32(100.0f);
    w.Zeros(4);
    w.F64(50000.0);
    w.F32(2.5f);
    w.Zeros(4);
    for (int k = 0; k < 3; ++k) {
        w.Text(kStocks[k].Name, 40);
        w.Text(kStocks[k].Code, 6);
        w.U8(0);
        w.Text(k == 0 ? "增持" : k == 1 ? "减持" : "新进", 22);
        w.F64(k == 1 ? -120.5 : 250.0 + index);
        w.F32(k == 1 ? -15.5f : 30.0f);
        w.Zeros(4);
        w.F64(k == 1 ? -1800.0 : 3500.0);
        w.F32(k == 1 ? -0.6f : 1.2f);
        w.Zeros(4);
    }
}

const char* kIndustries[] = {"金融保险业", "房地产业", "食品饮料", "信息技术业", "采掘业"};

void HYTZBody(TByteWriter& w, const SampleFund& f, uint32_t period, int index) {
    w.U32(1);
    w.U32(period);
    w.U16(5);
    for (int k = 0; k < 5; ++k) {
        w.Text(kIndustries[k], 50);
        w.Zeros(1);
        w.F32(float(20.0 - 3.0 * k - index));
    }
    w.U16(5);
    for (int k = 0; k < 5; ++k) {
        w.Text(kIndustries[k], 50);
        w.F64(60000.0 - 9000.0 * k);
        w.F32(float(20.0 - 3.0 * k - index));
        w.Text(k % 2 ? "减持" : "增持", 20);
        w.F32(k % 2 ? -1.5f : 2.0f);
        w.F64(k % 2 ? -3000.0 : 4500.0);
        w.U16(3);
        for (int p = 0; p < 3; ++p) {
            w.I32(int32_t(Back(period, p)));
            w.F32(float(20.0 - 3.0 * k - p));
        }
        w.U16(3);
        for (int p = 0; p < 3; ++p) {
            w.I32(int32_t(Back(period, p)));
            w.F32(float(20.0 - 3.0 * k - p));
            w.F32(float(1.2 - 0.05 * p));
        }
    }
}

void ZCTZBody(TByteWriter& w, const SampleFund& f, uint32_t period, int index) {
    w.U32(1);
    w.U32(period);
    w.F64(300000.0 - 10000.0 * index);
    w.F64(12000.0);
    w.U16(3);
    for (int p = 0; p < 3; ++p) {
        w.I32(int32_t(Back(period, p)));
        w.Zeros(4);
        w.F64(300000.0 - 10000.0 * p);
        w.F64(5200.0 - 400.0 * p);
    }
    const char* rows[] = {"股票", "国债及现金", "除国债以外债券", "其他资产", "国债", "现金", "金融债"};
    const double shares[] = {70.0, 20.0, 6.0, 4.0, 12.0, 8.0, 6.0};
    w.U16(7);
    for (int k = 0; k < 7; ++k) {
        w.Text(rows[k], 50);
        w.F64(300000.0 * shares[k] / 100.0);
        w.F32(float(shares[k]));
        w.Text(k == 0 ? "增持" : "", 20);
        w.F32(k == 0 ? 1.5f : 0.0f);
        w.F64(k == 0 ? 4500.0 : 0.0);
        w.U16(3);
        for (int p = 0; p < 3; ++p) {
            w.I32(int32_t(Back(period, p)));
            w.F32(float(shares[k] - p));
        }
        w.U16(3);
        for (int p = 0; p < 3; ++p) {
            w.I32(int32_t(Back(period, p)));
            w.F32(float(shares[k] - p));
            w.F64(5200.0 - 400.0 * p);
        }
    }
}

void GSCCBody(TByteWriter& w, const SampleFund& f, uint32_t period, int index) {
    w.U32(1);
    w.U32(period);
    w.Text("示例基金管理有限公司", 100);
    w.U16(3);
    for (int k = 0; k < 3; ++k) {
        w.Text(kStocks[k].Name, 50);
        w.F64(5000.0 - 1000.0 * k);
        w.F32(float(1.5 - 0.3 * k));
        w.F64(k == 1 ? -200.0 : 300.0);
        w.F32(k == 1 ? -4.0f : 6.5f);
        w.U16(uint16_t(SampleFunds().size()));
        for (const auto& g : SampleFunds()) {
            w.Text(g.Name, 50);
            w.Zeros(5);
            w.F64(1500.0 - 100.0 * k);
            w.F32(0.5f);
            w.Zeros(4);
            w.F64(100.0);
            w.F32(7.0f);
            w.Zeros(4);
        }
        w.U16(6);
        for (int p = 0; p < 6; ++p) {
            w.I32(int32_t(Back(period, p, 6)));
            w.Zeros(4);
            w.F64(5000.0 - 300.0 * p);
        }
    }
}

SampleRegistrar reg("fund holdings pages", 31, [](SampleContext& ctx) {
    WritePeriodPage(ctx, "FQR", FQRGroup, FQRKind, FQRBody);
    WritePeriodPage(ctx, "TZMX", TZMXGroup, TZMXKind, TZMXBody);
    WritePeriodPage(ctx, "CCTZ", CCTZGroup, CCTZKind, CCTZBody);
    WritePeriodPage(ctx, "HYTZ", HYTZGroup, HYTZKind, HYTZBody);
    WritePeriodPage(ctx, "ZCTZ", ZCTZGroup, ZCTZKind, ZCTZBody);
    WritePeriodPage(ctx, "GSCC", GSCCGroup, GSCCKind, GSCCBody);
});

}  // namespace
