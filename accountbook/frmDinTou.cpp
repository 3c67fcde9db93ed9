/*
 * Builds and runs the two-page plan dialog of an account. The list page shows each stored plan
 * with its purchase count, first and last purchase dates and average cost, all derived from the
 * trade file. The edit page offers an add group and a modify group built from the same control
 * layout. Accepting a group reads and checks its controls, shows which records the plan's
 * back-filled purchases would touch, stores the plan through one read-modify-write of the plan
 * file, and requests the fund's yearly history files. Each arriving year file is handed back to
 * the window thread, which writes the accepted plan's due purchases and rebuilds the list.
 */
#include "frmDinTou.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "MessageService.h"
#include "frmHONGLI.h"
#include "uAccountFiles.h"
#include "base/uCommonFuncs.h"
#include "base/uFormat.h"
#include "uFundEntry.h"
#include "uLsjzF10DataItem.h"
#include "uPlanPurchases.h"
#include "interfaces/uPublicInterface.h"
#include "uQuendalServices.h"
#include "base/uTimeUtils.h"

namespace {
// Colour of the modify and delete link cells in the list.
const QColor LinkColor(0, 0, 255);

void Info(const QString& Text) { MessageService::current().information(Text); }
// Formats Value with a fixed number of decimals through the shared FormatF.
QString F(double Value, int Decimals) { return QString::fromStdString(FormatF(Value, Decimals)); }
// Pads to two digits, e.g. 3 becomes "03", matching the month and day box entries.
QString Two(int Value) { return QString("%1").arg(Value, 2, 10, QChar('0')); }

// Selects the entry with Text, adding it first when the box lacks it (a stored plan may lie
// outside the years the box offers).
void SelectText(QComboBox* Box, const QString& Text) {
    // findText runs again after the add so the index points at the entry just appended, e.g. a
    // stored start year 1998 below the box's first year 2000.
    if (Box->findText(Text) < 0) Box->addItem(Text);
    Box->setCurrentIndex(Box->findText(Text));
}

// A number typed into an edit; the message names the text when it is not a number.
bool ReadNumber(const QLineEdit* Edit, double& Value) {
    bool ok = false;
    Value = Edit->text().trimmed().toDouble(&ok);
    // isfinite also turns away any text that parses to infinity or NaN, so ok alone is not enough.
    if (ok && std::isfinite(Value)) return true;
    Info("“" + Edit->text().trimmed() + "”不是有效的数字。");
    return false;
}
}  // namespace

TAddDinTou::TAddDinTou(QWidget* Owner) : QDialog(Owner) {
    setObjectName("AddDinTou");
    setWindowTitle("基金定投");
    auto* layout = new QVBoxLayout(this);
    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName("RzPageControl1");
    layout->addWidget(RzPageControl1);

    // Thirteen columns: the last two, unlabeled, hold the modify and delete link texts at
    // colModify and colDelete.
    TLInfo = new QTreeWidget;
    TLInfo->setObjectName("TLInfo");
    SetupSmallList(TLInfo);
    TLInfo->setHeaderLabels({"基金代码", "基金名称", "定投金额", "费率", "分红方式", "已投", "开始月份", "结束月份", "首次日期",
                             "最后日期", "平均成本", "", ""});
    TLInfo->header()->setDefaultAlignment(Qt::AlignCenter);
    RzPageControl1->addTab(TLInfo, "定投状态");

    auto* page = new QWidget;
    auto* pageLayout = new QHBoxLayout(page);
    a = MakeGroup("添加新定投记录", "a");
    m = MakeGroup("修改当前定投记录", "m");
    pageLayout->addWidget(a.Box);
    pageLayout->addWidget(m.Box);
    RzPageControl1->addTab(page, "添加修改");
    // Plans are matched by fund code, so the modify group's fund entry stays disabled; only the
    // add group's entry gets the key filter.
    m.CodeNameEdit->setEnabled(false);
    a.CodeNameEdit->installEventFilter(this);

    connect(a.OK, &QPushButton::clicked, this, &TAddDinTou::aDinTouOKClick);
    connect(m.OK, &QPushButton::clicked, this, &TAddDinTou::mDinTouOKClick);
    connect(a.Cancel, &QPushButton::clicked, this, &TAddDinTou::DinTouCancelClick);
    connect(m.Cancel, &QPushButton::clicked, this, &TAddDinTou::DinTouCancelClick);
    connect(RzPageControl1, &QTabWidget::currentChanged, this, &TAddDinTou::RzPageControl1Change);
    connect(TLInfo, &QTreeWidget::itemClicked, this, &TAddDinTou::TLInfoClick);

    ChooseCode = [](TAddDinTou& Dialog, const QString& KeyText) {
        // The wizard is anchored to the add group's fund entry and seeded with the key text that
        // started it.
        return ChooseFundByWizard(&Dialog, Dialog.a.CodeNameEdit, QPoint(30, 70), KeyText);
    };
    TodayDate = [] { return TodayInt(); };

    // FormCreate: the window's own history item; its event fires on a download worker.
    LsjzItem = std::make_shared<TLsjzF10DataItem>();
    LsjzItem->OnYearReady = [this](Quendal::TF10DataItem&) {
        // The call is queued with this as its context object, so Qt drops it if the window is
        // destroyed before the queue runs.
        QMetaObject::invokeMethod(this, [this] { NotifyUpdateData(); }, Qt::QueuedConnection);
    };
    resize(842, 472);
}

TAddDinTou::~TAddDinTou() {
    // Detach comes before reset: other owners of the shared item could keep it alive, so dropping
    // this reference alone would not stop its events.
    if (LsjzItem) LsjzItem->Detach();
    LsjzItem.reset();
}

// Lays one group out on a five-column grid, one row per field; each widget's object name is the
// prefix plus its field name, e.g. aAmount and mAmount.
TAddDinTou::TPlanGroup TAddDinTou::MakeGroup(const QString& Title, const QString& Prefix) {
    TPlanGroup g;
    g.Box = new QGroupBox(Title);
    g.Box->setObjectName(Prefix + "Group");
    auto* grid = new QGridLayout(g.Box);
    auto named = [&Prefix](QWidget* w, const char* Name) {
        w->setObjectName(Prefix + Name);
        return w;
    };
    // Each helper below fills the current row and then advances this counter.
    int row = 0;
    grid->addWidget(new QLabel("基金名称"), row, 0);
    g.CodeNameEdit = new QLineEdit(CodeHint);
    grid->addWidget(named(g.CodeNameEdit, "CodeNameEdit"), row++, 1, 1, 4);

    // A box of two choices on a row of its own.
    auto choices = [&](const char* Title, QRadioButton*& First, const char* FirstName, const char* FirstText,
                       QRadioButton*& Second, const char* SecondName, const char* SecondText) {
        auto* box = new QGroupBox(Title);
        auto* boxLayout = new QHBoxLayout(box);
        First = new QRadioButton(FirstText);
        Second = new QRadioButton(SecondText);
        boxLayout->addWidget(named(First, FirstName));
        boxLayout->addWidget(named(Second, SecondName));
        grid->addWidget(box, row++, 0, 1, 5);
    };
    choices("费用类型", g.RadioWaiKou, "RadioWaiKou", "外扣法", g.RadioNeiKou, "RadioNeiKou", "内扣法");
    choices("收费模式", g.RadioQianDuan, "RadioQianDuan", "前端收费", g.RadioHouDuan, "RadioHouDuan", "后端收费");

    // The years run to twenty years ahead, so that a plan may start this year or later.
    const int lastYear = QDate::currentDate().year() + 20;
    // Each year box lists 2000 through lastYear; an Initial outside that range leaves the first
    // entry selected.
    auto years = [lastYear](const char* Initial) {
        auto* box = new QComboBox;
        for (int y = 2000; y <= lastYear; ++y) box->addItem(QString::number(y));
        box->setCurrentText(Initial);
        return box;
    };
    auto numbers = [](int Last) {
        auto* box = new QComboBox;
        // Entries run 01 to Last, e.g. 01 to 12 for months and 01 to 31 for days, so toInt on the
        // chosen text gives the number.
        for (int i = 1; i <= Last; ++i) box->addItem(Two(i));
        return box;
    };
    auto monthRow = [&](const char* Caption, QComboBox*& Year, QComboBox*& Month, const char* YearName,
                        const char* MonthName, const char* Initial) {
        grid->addWidget(new QLabel(Caption), row, 0);
        Year = years(Initial);
        grid->addWidget(named(Year, YearName), row, 1);
        grid->addWidget(new QLabel("年"), row, 2);
        Month = numbers(12);
        grid->addWidget(named(Month, MonthName), row, 3);
        grid->addWidget(new QLabel("月"), row++, 4);
    };
    // The initial years 2007 and 2008 are only a starting selection; OpenAccount does not reset
    // them.
    monthRow("起始日期", g.StartYear, g.StartMonth, "StartYear", "StartMonth", "2007");
    monthRow("终止日期", g.EndYear, g.EndMonth, "EndYear", "EndMonth", "2008");
    grid->addWidget(new QLabel("月定投日"), row, 0);
    g.Day = numbers(31);
    grid->addWidget(named(g.Day, "Day"), row++, 1);

    auto editRow = [&](const char* Caption, QLineEdit*& Edit, const char* Name, const QString& Initial,
                       const char* Unit) {
        grid->addWidget(new QLabel(Caption), row, 0);
        Edit = new QLineEdit(Initial);
        grid->addWidget(named(Edit, Name), row, 1, 1, 3);
        grid->addWidget(new QLabel(Unit), row++, 4);
    };
    editRow("定投金额", g.Amount, "Amount", "", "元");
    editRow("申购费率", g.Fee, "Fee", "1.0", "(%)");
    editRow("赎回费率", g.RedeemFee, "RedeemFee", "0.5", "(%)");
    grid->addWidget(new QLabel("分红方式"), row, 0);
    g.FH = new QComboBox;
    g.FH->addItems({"红利再投", "现金红利"});
    grid->addWidget(named(g.FH, "FH"), row++, 1, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    g.OK = new QPushButton("确定(&C)");
    g.Cancel = new QPushButton("取消(&C)");
    buttons->addWidget(named(g.OK, "DinTouOK"));
    buttons->addWidget(named(g.Cancel, "DinTouCancel"));
    grid->addLayout(buttons, row, 0, 1, 5);
    return g;
}

void TAddDinTou::OpenAccount(const std::string& Prefix) {
    AccountPrefix = Prefix;
    // No row is painted as selected until one is clicked.
    SelectionShown = false;
    // Only the add group's radio choices get defaults; the modify group's are set from the plan
    // when its modify link is clicked.
    a.RadioWaiKou->setChecked(true);
    a.RadioQianDuan->setChecked(true);
    a.Box->setEnabled(true);
    m.Box->setEnabled(false);
    // A failed trade load stops here and leaves the list unbuilt.
    if (!LoadTradesOrSay(AccountPrefix, Header, Trades)) return;
    RefreshPlanList();
}

// Reloads the trades, recomputes each plan's count, first and last dates and average cost from
// them, then rebuilds the rows from the plan file's contents.
void TAddDinTou::RefreshPlanList() {
    // The trades as the file holds them now (a purchase another window recorded counts too), and
    // the derived fields written into the plans as the plan file holds them now.
    if (!LoadTradesOrSay(AccountPrefix, Header, Trades)) return;
    // Oldest first, so the first matching trade gives FirstDate and the last one gives LastDate.
    SortTrades(Trades, static_cast<int>(Trades.size()) - 1, tkDateOldest);
    std::vector<double> averages;
    TArrDinTouRecord plans;
    const TUpdateResult result = UpdatePlans(
        AccountPrefix,
        [&](TArrDinTouRecord& Stored) {
            // Cleared so that its entries line up index by index with Stored.
            averages.clear();
            bool changed = false;
            for (TDinTouRecord& p : Stored) {
                int count = 0;
                int32_t first = p.FirstDate, last = p.LastDate;
                double amount = 0, shares = 0;
                for (const TAllRecord& t : Trades) {
                    if (t.Code != p.Code || t.TradeType != p.TradeType) continue;
                    // A plan with no matching trade keeps its stored dates, since first and last
                    // start from them.
                    if (count == 0) first = t.TradeDate;
                    last = t.TradeDate;
                    ++count;
                    amount += t.PlanAmount;
                    shares += t.Shares;
                }
                changed = changed || count != p.PurchaseCount || first != p.FirstDate || last != p.LastDate;
                p.PurchaseCount = count;
                p.FirstDate = first;
                p.LastDate = last;
                // Average cost is planned amount over shares: purchases of 1000 and 1000 buying
                // 500 and 400 shares give 2000 / 900 ≈ 2.2222; zero shares give 0, shown as "-".
                averages.push_back(shares > 0 ? amount / shares : 0);
            }
            // The derived fields are written back only when they changed; opening the window
            // rewrites nothing.
            return changed;
        },
        &plans);
    // Without a readable plan file the list is left as it was; a failed write is reported, but the
    // list is still rebuilt from what UpdatePlans handed back.
    if (result == TUpdateResult::Unreadable || result == TUpdateResult::Busy) {
        MessageService::current().error("定投记录文件无法读取。");
        return;
    }
    if (result == TUpdateResult::WriteFailed) MessageService::current().error("定投记录无法写入文件。");
    Plans = std::move(plans);
    // Pads with zeros when fewer averages were computed than there are plans, so averages[i] below
    // stays in range.
    averages.resize(Plans.size(), 0);

    TLInfo->clear();
    auto dateText = [](int32_t Date) {
        const std::string t = DateToCnText(IntToDate(Date));
        return QString::fromStdString(t.empty() ? "-" : t);
    };
    auto monthText = [](int32_t Month) {
        // Month is yyyymm: 202103 gives 2021.03, rounded to 2021, and the month part is 202103 -
        // 202100 = 3.
        const int year = static_cast<int>(RoundHalfEven(Month / 100.0));
        return QString("%1年%2月").arg(year).arg(Month - 100 * year);
    };
    for (size_t i = 0; i < Plans.size(); ++i) {
        const TDinTouRecord& p = Plans[i];
        const QStringList cells{QString::fromStdString(p.Code),
                                QString::fromStdString(p.Name),
                                F(p.Amount, 2),
                                F(p.FeeRate, 2) + "%",
                                p.DividendMode == 1 ? "红利再投" : p.DividendMode == 2 ? "现金红利" : "",
                                QString("%1期").arg(p.PurchaseCount),
                                monthText(p.StartMonth),
                                monthText(p.EndMonth),
                                dateText(p.FirstDate),
                                dateText(p.LastDate),
                                averages[i] != 0 ? F(averages[i], 4) : "-",
                                "修改",
                                "删除"};
        auto* item = new QTreeWidgetItem(TLInfo, cells);
        for (int c = 0; c < ColumnCount; ++c) item->setTextAlignment(c, Qt::AlignCenter);
        // Only the last two columns are drawn as underlined links; TLInfoChangeNode acts on clicks
        // in them.
        for (int c : {int(colModify), int(colDelete)}) {
            QFont font = item->font(c);
            font.setUnderline(true);
            item->setFont(c, font);
            item->setForeground(c, LinkColor);
        }
    }
    FitSmallListColumns(TLInfo);
    PaintRows();
}

void TAddDinTou::PaintRows() { PaintSmallListRows(TLInfo, SelectionShown); }

bool TAddDinTou::ChangePlans(const std::function<bool(TArrDinTouRecord&)>& Change) {
    TArrDinTouRecord after;
    const TUpdateResult result = UpdatePlans(AccountPrefix, Change, &after);
    // Unchanged still replaces Plans with the file's current contents but returns false; every
    // other result keeps Plans and reports the failure.
    if (result == TUpdateResult::Written || result == TUpdateResult::Unchanged) {
        Plans = std::move(after);
        return result == TUpdateResult::Written;
    }
    MessageService::current().error("定投记录无法写入文件。");
    return false;
}

bool TAddDinTou::StorePlan(const TDinTouRecord& Plan, int Mode) {
    // The plans as the file holds them now: a plan stored meanwhile by another window is kept.
    bool exists = false, stored = false;
    const bool written = ChangePlans([&](TArrDinTouRecord& Stored) {
        auto found = std::find_if(Stored.begin(), Stored.end(), [&Plan](const TDinTouRecord& p) { return p.Code == Plan.Code; });
        // Adding a fund that already has a plan is refused and reported below; modifying a plan
        // removed meanwhile by another window stores nothing and says nothing.
        if (found != Stored.end() && Mode == 0) {
            exists = true;
            return false;
        }
        if (found == Stored.end() && Mode == 1) return false;
        // The months the plan has bought stay bought, whatever its new day: they are settled from
        // the plan as it was stored and the purchases the trade file holds.
        const TDinTouRecord settled = WithSettledMonths(Plan, found != Stored.end() ? &*found : nullptr, Trades);
        if (found != Stored.end())
            *found = settled;
        else
            Stored.push_back(settled);
        // AcceptedPlan holds the settled plan exactly as written, for OKClick's downloads and for
        // NotifyUpdateData.
        AcceptedPlan = settled;
        return stored = true;
    });
    if (exists) {
        Info("该定投设置记录已经存在!");
        return false;
    }
    // The list page returns after every attempt except a refused duplicate.
    RzPageControl1->setCurrentIndex(0);
    // Setting stored is not enough: the change must also have reached the file.
    return stored && written;
}

bool TAddDinTou::ReadPlan(const TPlanGroup& Group, TDinTouRecord& Plan) {
    if (Group.Fee->text().trimmed().isEmpty()) {
        Info("申购费率项不可为空!");
        return false;
    }
    if (Group.Amount->text().trimmed().isEmpty()) {
        Info("定投金额项不可为空!");
        return false;
    }
    // Only a fund chosen through the fund entry names a plan.
    if (!IsSixDigitCode(EditCode)) {
        Info("基金代码项不可为空!");
        return false;
    }
    double amount = 0, fee = 0, redeemFee = 0;
    if (!ReadNumber(Group.Amount, amount) || !ReadNumber(Group.Fee, fee) || !ReadNumber(Group.RedeemFee, redeemFee))
        return false;
    // A plan that buys nothing or pays the fee back would write nonsense purchases.
    if (amount <= 0 || fee < 0 || fee >= 100 || redeemFee < 0 || redeemFee >= 100) {
        Info("定投金额、申购费率、赎回费率等项中有不合法数字存在，请检查!");
        return false;
    }
    // Reset first, so no field of an earlier plan carries over into the count or the dates.
    Plan = TDinTouRecord{};
    Plan.Code = EditCode;
    Plan.Name = EditName;
    Plan.TradeType = ttPlanPurchase;
    // FeeMode and DeductMode are 1 for the first choice of each radio box (RadioQianDuan,
    // RadioWaiKou) and 2 otherwise.
    Plan.FeeMode = Group.RadioQianDuan->isChecked() ? 1 : 2;
    Plan.DeductMode = Group.RadioWaiKou->isChecked() ? 1 : 2;
    // Months are stored as yyyymm, e.g. 2021 and 03 give 202103, so the EndMonth < StartMonth
    // check below compares in calendar order.
    Plan.StartMonth = Group.StartYear->currentText().toInt() * 100 + Group.StartMonth->currentText().toInt();
    Plan.EndMonth = Group.EndYear->currentText().toInt() * 100 + Group.EndMonth->currentText().toInt();
    Plan.DayOfMonth = Group.Day->currentText().toInt();
    Plan.Amount = amount;
    Plan.FeeRate = fee;
    Plan.RedeemFeeRate = redeemFee;
    Plan.DividendMode = Group.FH->currentText() == "红利再投" ? 1 : 2;
    // A plan that ends before it starts would be stored and never buy.
    if (Plan.EndMonth < Plan.StartMonth) {
        Info("终止日期不可早于起始日期!");
        return false;
    }
    return true;
}

void TAddDinTou::OKClick(const TPlanGroup& Group, int Mode) {
    TDinTouRecord plan;
    if (!ReadPlan(Group, plan)) return;
    // The trades and the plans as the files hold them now.
    if (!LoadTradesOrSay(AccountPrefix, Header, Trades)) return;
    {
        AccountHeader planHeader;
        TArrDinTouRecord stored;
        try {
            // A plan file that cannot be read leaves stored empty, so the preview settles the plan
            // as a new one.
            LoadPlans(AccountPrefix, planHeader, stored);
        } catch (const std::exception&) {
        }
        const auto found = std::find_if(stored.begin(), stored.end(), [&plan](const TDinTouRecord& p) { return p.Code == plan.Code; });
        // The purchases the plan will record join the fund's history from its first month not
        // bought yet: the user hears which dividend and split records they touch before the plan
        // is stored.
        const TDinTouRecord settled =
            WithSettledMonths(plan, Mode == 1 && found != stored.end() ? &*found : nullptr, Trades);
        TFundBonus bonus;
        const TFundBonus* table = LoadSavedBonusTable(bonus) ? &bonus : nullptr;
        const QString verb = Mode == 0 ? "添加" : "修改";
        // Declining the confirmation returns before anything is stored or accepted.
        if (!ConfirmAffectedRecords(PlanTouchedRecords(Trades, settled, TodayDate(), table), verb,
                                    verb + "定投设置后补记的定投交易记录"))
            return;
    }
    AcceptedMode = Mode;
    // On success the generation works on the plan as stored (AcceptedPlan): what the form shows
    // later never changes it.
    const std::optional<TDinTouRecord> earlier = AcceptedPlan;
    if (StorePlan(plan, Mode)) {
        const TDinTouRecord& stored = *AcceptedPlan;
        const int32_t today = TodayDate();
        // Downloads start only when PlanDueDates finds due dates as of today.
        if (!PlanDueDates(stored, today).empty()) {
            // Years run from the start year to one past the end year, capped at the current year:
            // start 2021, end 2022 and today 20240515 give last = min(2023, 2024) = 2023, so 2021
            // to 2023 are requested.
            const int last = std::min(PlanYear(stored.EndMonth) + 1, today / 10000);
            for (int year = PlanYear(stored.StartMonth); year <= last; ++year) {
                const std::string url = QuendalServerUrl(TLsjzF10DataItem::YearPath(stored.Code, year));
                // A year with no server address is skipped.
                if (!url.empty() && LsjzItem)
                    LsjzItem->Request(stored.Code, url, TLsjzF10DataItem::YearFileName(stored.Code, year));
            }
        }
    } else {
        AcceptedPlan = earlier;
    }
    // The list is rebuilt after success and failure alike.
    RefreshPlanList();
}

// The add group stores with Mode 0 and the modify group with Mode 1.
void TAddDinTou::aDinTouOKClick() { OKClick(a, 0); }
void TAddDinTou::mDinTouOKClick() { OKClick(m, 1); }
// Cancel discards nothing: it only returns to the list page and leaves the group's edits in place.
void TAddDinTou::DinTouCancelClick() { RzPageControl1->setCurrentIndex(0); }

void TAddDinTou::RzPageControl1Change(int Index) {
    // Entering the edit page by its tab enables only the add group.
    if (Index != 1) return;
    a.Box->setEnabled(true);
    m.Box->setEnabled(false);
}

void TAddDinTou::NotifyUpdateData() {
    // There is nothing to generate until a plan has been accepted in this window.
    if (!AcceptedPlan) return;
    TPlanRunResult run;
    try {
        // Only the accepted plan runs here, not every plan of the account.
        run = AddDuePlanPurchasesToFile(AccountPrefix, {*AcceptedPlan}, TodayDate(), true, Header, Trades);
    } catch (const std::exception& e) {
        MessageService::current().error(AccountFileErrorText(e));
        return;
    }
    if (!run.Written) MessageService::current().error("交易记录无法写入文件。");
    // The list is rebuilt only when purchases were added.
    if (!run.Added.empty()) RefreshPlanList();
}

void TAddDinTou::TLInfoClick(QTreeWidgetItem* Item, int Column) {
    // ClickPending lets TLInfoChangeNode act only when a click reached it through this handler.
    ClickPending = true;
    TLInfoChangeNode(Item, Column);
}

void TAddDinTou::TLInfoChangeNode(QTreeWidgetItem* Item, int Column) {
    if (!ClickPending || !Item) return;
    ClickPending = false;
    SelectionShown = true;
    TLInfo->setCurrentItem(Item);
    PaintRows();
    // The code and name come from the row's first two cells.
    const std::string code = Item->text(0).trimmed().toStdString();
    const std::string name = Item->text(1).trimmed().toStdString();
    if (Column == colModify) {
        const auto found = std::find_if(Plans.begin(), Plans.end(), [&code](const TDinTouRecord& p) { return p.Code == code; });
        if (found == Plans.end()) return;
        const TDinTouRecord p = *found;
        // The page switch runs first because it fires RzPageControl1Change, which enables the add
        // group; the next two lines then reverse that.
        RzPageControl1->setCurrentIndex(1);
        a.Box->setEnabled(false);
        m.Box->setEnabled(true);
        // These tell ReadPlan which fund the modify group stores.
        EditCode = code;
        EditName = name;
        m.CodeNameEdit->setText(QString::fromStdString(name + "（" + code + "）"));
        // 202103 gives year "2021" and month Two(3) = "03"; SelectText adds a year the box lacks.
        SelectText(m.StartYear, QString::number(p.StartMonth / 100));
        SelectText(m.StartMonth, Two(p.StartMonth % 100));
        SelectText(m.EndYear, QString::number(p.EndMonth / 100));
        SelectText(m.EndMonth, Two(p.EndMonth % 100));
        SelectText(m.Day, Two(p.DayOfMonth));
        // Up to 15 significant digits without fixed decimals, e.g. 1234.5 shows as "1234.5".
        m.Amount->setText(QString::number(p.Amount, 'g', 15));
        m.Fee->setText(QString::number(p.FeeRate, 'g', 15));
        m.RedeemFee->setText(QString::number(p.RedeemFeeRate, 'g', 15));
        // Index 0 is the first FH entry, matching DividendMode 1.
        m.FH->setCurrentIndex(p.DividendMode == 1 ? 0 : 1);
        (p.FeeMode == 1 ? m.RadioQianDuan : m.RadioHouDuan)->setChecked(true);
        (p.DeductMode == 1 ? m.RadioWaiKou : m.RadioNeiKou)->setChecked(true);
    } else if (Column == colDelete) {
        if (!MessageService::current().question("提示", "确定删除该条定投记录?")) return;
        // The erase count decides the write: a fund already gone from the file removes nothing,
        // and the file is left alone.
        ChangePlans([&code](TArrDinTouRecord& Stored) { return std::erase_if(Stored, [&code](const TDinTouRecord& p) { return p.Code == code; }) > 0; });
        // Rebuilt even when the change failed, so the list shows what the file holds.
        RefreshPlanList();
    }
}

bool TAddDinTou::eventFilter(QObject* Watched, QEvent* Event) {
    // Events on the add group's fund entry that FundEntryEvent handles are consumed; all others
    // take the default path.
    if (Watched == a.CodeNameEdit && FundEntryEvent(Event, a.CodeNameEdit, [this](int Key) { aCodeNameEditKeyDown(Key); }))
        return true;
    return QDialog::eventFilter(Watched, Event);
}

void TAddDinTou::aCodeNameEditKeyDown(int Key) {
    // The entry is cleared before the wizard opens; a key that yields no text opens nothing and
    // leaves it empty.
    a.CodeNameEdit->clear();
    const QString text = FundEntryKeyText(Key);
    if (!text.isEmpty() && ChooseCode) TakeChosenCode(ChooseCode(*this, text));
}

// Hands the chosen code to TakeChosenFund together with the add entry and EditCode and EditName,
// the fields ReadPlan later reads.
void TAddDinTou::TakeChosenCode(const QString& Code) { TakeChosenFund(Code, a.CodeNameEdit, EditCode, EditName); }

void ShowRegularPlans(QWidget* Owner, const std::string& Prefix) {
    // A fresh dialog per call, on the stack: it is opened on the account before exec blocks, and
    // its destructor detaches the history item after the window closes.
    TAddDinTou window(Owner);
    window.OpenAccount(Prefix);
    window.exec();
}

void InstallPlanAndBonusWindows() {
    AccountWindows().RegularPlans = &ShowRegularPlans;
    AccountWindows().FindMissingDividends = [](QWidget* Owner, const std::string& Prefix) {
        return FindMissingDividendsWindow(Owner, Prefix);
    };
}
