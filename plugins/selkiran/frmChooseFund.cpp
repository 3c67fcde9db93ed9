/*
 * Builds and runs the fund-screening dialog. The constructor lays out the returns and ratings
 * condition groups, a progress bar and a result tree whose condition columns start hidden.
 * InitChooseFund fills the combo lists, empties the shared tables and starts the download thread,
 * which writes into FData. ExecuteChooseClick holds FData's lock, turns each checked condition
 * into a rule of FScreening and shows its column, then runs the screening with callbacks that bold
 * the running condition's check box and step the bar. A double click asks for confirmation and
 * adds the fund to the attention list; NextChooseClick puts every condition back to its default.
 */
#include "frmChooseFund.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>

#include <algorithm>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include <stdexcept>

#include "uColumnFit.h"
#include "base/IniFile.h"
#include "MessageService.h"
#include "frmJjpjHelp.h"
#include "records/uAttention.h"
#include "uChooseResultModel.h"
#include "uLocalFileMessages.h"
#include "base/uCommonFuncs.h"
#include "uWindowOnScreen.h"

const char* const ChooseNoDataMessage =
    "无选基数据，或者正在取数据的过程中，请稍候，并请确保您的网络畅通以便从服务器获取最新的基金数据！!";

QString ChooseConfirmText(const QString& Name, const QString& Code) {
    return QStringLiteral("您确定要将") + Name + QLatin1Char('(') + Code + QStringLiteral(")加入<我所关注基金>列表中？");
}

// The signal fires only for a left-button release inside the label, so a press dragged off the
// label and released outside it does nothing.
void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

namespace {

// Number of setValue steps Animate takes each time a condition ends; it also becomes the bar's
// maximum.
constexpr int ProgressSteps = 2000;

// A condition's column title on short lines, so that its column need be no wider than its
// figures (a growth rate, a star count or a level): "理柏(整体)稳定回报" becomes "理柏", "整体",
// "稳定", "回报" (the period on a line of its own needs no brackets to stand apart);
// "理柏(整体)总  回  报" becomes "理柏", "整体", "总回报"; "最近一周增长率" becomes "最近一周",
// "增长率". With all 23 conditions in use the table then fits a 1280 px screen; on one line each
// title took 110 px.
QString TitleOnLines(const char* ColumnTitle) {
    QString t = QString::fromUtf8(ColumnTitle);
    t.remove(QLatin1Char(' '));   // the spaces only spread a short title over a one-line column
    const qsizetype open = t.indexOf(QLatin1Char('('));
    const qsizetype close = t.indexOf(QLatin1Char(')'));
    // The bracket form needs text before '(', a non-empty bracket and text after ')'; a title
    // starting with '(' falls through. A remainder of four or more characters is cut at its
    // middle, so one of five characters goes out as two plus three.
    if (open > 0 && close > open + 1 && close + 1 < t.size()) {
        QString rest = t.mid(close + 1);
        if (rest.size() >= 4) rest.insert(rest.size() / 2, QLatin1Char('\n'));
        return t.left(open) + QLatin1Char('\n') + t.mid(open + 1, close - open - 1) + QLatin1Char('\n') + rest;
    }
    const QString growth = QStringLiteral("增长率");
    // The length check keeps a title that is only "增长率" from gaining an empty first line.
    if (t.endsWith(growth) && t.size() > growth.size()) return t.chopped(growth.size()) + QLatin1Char('\n') + growth;
    return t;
}

// The result grid's cells: a selected row is yellow, no focus rectangle, thin grid lines.
class TChooseCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The focus state is cleared and the selected state swapped for a yellow background, so the
    // style draws a selected cell as an unselected one filled yellow; grey lines on each cell's
    // bottom and right edges then make up the grid.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        opt.state &= ~QStyle::State_HasFocus;
        if (opt.state & QStyle::State_Selected) {
            opt.state &= ~QStyle::State_Selected;
            opt.backgroundBrush = QColor(255, 255, 0);
        }
        const QWidget* w = opt.widget;
        // Without a widget nothing but the two grid lines is drawn for the cell.
        QStyle* style = w ? w->style() : nullptr;
        if (style) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        painter->save();
        painter->setPen(QColor(192, 192, 192));
        painter->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
        painter->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
        painter->restore();
    }
};

// Editable so that a default text can be shown without being a list item; NoInsert keeps typed
// text out of the list.
QComboBox* MakeCombo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setFixedHeight(20);
    return c;
}

// Appends a list of texts and keeps the text the combo shows (adding to an empty editable combo
// would otherwise show its first item).
void AppendKeepingText(QComboBox* combo, const std::vector<std::string>& texts) {
    const QString keep = combo->currentText();
    for (const std::string& t : texts) combo->addItem(QString::fromStdString(t));
    combo->setEditText(keep);
}

// The condition kind picks the rank list and default rank; for grades, the first rating condition
// takes the Morningstar default and every later one the Lipper default.
const std::vector<std::string>& RankTexts(int N) { return IsReturnsCondition(N) ? ReturnsRankTexts() : RatingRankTexts(); }
const char* DefaultRank(int N) { return IsReturnsCondition(N) ? DefaultReturnsRank : DefaultRatingRank; }
const char* DefaultGrade(int N) { return N == FirstRatingCondition ? DefaultMorningGrade : DefaultLipperGrade; }

}  // namespace

// FData is made here and later shared with the download thread, which fills its two tables.
TChooseFund::TChooseFund(QWidget* parent) : QDialog(parent), FData(std::make_shared<TChooseFundData>()) {
    setObjectName(QStringLiteral("ChooseFund"));
    setWindowTitle(QStringLiteral("为您精选优质基金助一臂之力（选基数据由晨星国际与理柏中国提供）"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The form's 9-point type: 46 controls and the grid share a client area of 553 x 524.
    QFont formFont = font();
    formFont.setPixelSize(12);
    setFont(formFont);

    auto* conditions = new QGroupBox(QStringLiteral("基金选择条件集合"), this);
    conditions->setObjectName(QStringLiteral("GroupBox1"));
    auto* condLayout = new QVBoxLayout(conditions);
    condLayout->setContentsMargins(4, 2, 4, 2);
    condLayout->setSpacing(2);
    condLayout->addWidget(BuildReturnsGroup());
    condLayout->addWidget(BuildRatingsGroup());

    auto* state = new QGroupBox(QStringLiteral("执行选择状态显示"), this);
    state->setObjectName(QStringLiteral("GroupBox4"));
    ProgressBar1 = new QProgressBar(state);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(14);
    auto* stateLayout = new QVBoxLayout(state);
    stateLayout->setContentsMargins(4, 2, 4, 2);
    stateLayout->addWidget(ProgressBar1);

    auto* results = new QGroupBox(
        QStringLiteral("双击鼠标所在行,即可将所选择的基金加入<我所关注的基金>中（仅供参考，据此投资，责任自负）"), this);
    results->setObjectName(QStringLiteral("GroupBox5"));
    FModel = new TChooseResultModel(this);
    TLInfo_Choose = new QTreeView(results);
    TLInfo_Choose->setObjectName(QStringLiteral("TLInfo_Choose"));
    TLInfo_Choose->setModel(FModel);
    TLInfo_Choose->setRootIsDecorated(false);
    TLInfo_Choose->setUniformRowHeights(true);
    TLInfo_Choose->setItemsExpandable(false);
    TLInfo_Choose->setAllColumnsShowFocus(true);
    TLInfo_Choose->setSelectionBehavior(QAbstractItemView::SelectRows);
    TLInfo_Choose->setSelectionMode(QAbstractItemView::SingleSelection);
    TLInfo_Choose->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TLInfo_Choose->setFrameShape(QFrame::Box);
    TLInfo_Choose->setMinimumHeight(130);

    TLInfo_Choose->setItemDelegate(new TChooseCellDelegate(TLInfo_Choose));
    TLInfo_Choose->header()->setDefaultAlignment(Qt::AlignCenter);
    TLInfo_Choose->header()->setStretchLastSection(false);
    // The condition columns stay hidden until their condition is first used, and start at the
    // least width: the fit makes each as wide as its title's lines and its figures need.
    StartColumnsAtTheirFigures(TLInfo_Choose);
    TLInfo_Choose->setColumnWidth(0, 60);
    TLInfo_Choose->setColumnWidth(1, 110);
    // Column N + 1 belongs to condition N; columns 0 and 1 hold the code and name read by the
    // double-click handler.
    for (int c = 2; c < TChooseResultModel::ColumnCount; ++c) TLInfo_Choose->setColumnHidden(c, true);
    KeepColumnsFitted(TLInfo_Choose);
    // The clicked index is ignored; the handler reads the current selection instead.
    connect(TLInfo_Choose, &QTreeView::doubleClicked, this, [this](const QModelIndex&) { TLInfo_ChooseDblClick(); });
    auto* resultsLayout = new QVBoxLayout(results);
    resultsLayout->setContentsMargins(4, 2, 4, 4);
    resultsLayout->addWidget(TLInfo_Choose);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(2);
    root->addWidget(conditions);
    root->addWidget(state);
    // Stretch factor 1 gives any extra height to the result group.
    root->addWidget(results, 1);

    // Form state: default texts, empty lists until FillChoiceCombos.
    for (int n = 1; n <= ChooseConditionCount; ++n) {
        FRanks[static_cast<size_t>(n)]->setEditText(QString::fromUtf8(DefaultRank(n)));
        if (QComboBox* g = FGrades[static_cast<size_t>(n)]) g->setEditText(QString::fromUtf8(DefaultGrade(n)));
    }
    resize(553, 524);
    // Growing with its result columns, the dialog stays whole on its screen.
    KeepWholeOnScreen(this);
}

QGroupBox* TChooseFund::BuildReturnsGroup() {
    auto* box = new QGroupBox(QStringLiteral("基金收益率类条件"));
    box->setObjectName(QStringLiteral("GroupBox2"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    for (int n = 1; n <= 6; ++n) {
        const TChooseConditionInfo& info = ChooseCondition(n);
        auto* check = new QCheckBox(QString::fromUtf8(info.Caption), box);
        check->setObjectName(QString::fromUtf8(info.CheckName));
        check->setFixedHeight(20);
        QComboBox* rank = MakeCombo(box, info.RankName);
        rank->setFixedWidth(84);
        FChecks[static_cast<size_t>(n)] = check;
        FRanks[static_cast<size_t>(n)] = rank;
        const int line = (n - 1) / 2, col = ((n - 1) % 2) * 2;
        grid->addWidget(check, line, col);
        grid->addWidget(rank, line, col + 1);
    }
    auto* frame = new QFrame(box);
    frame->setObjectName(QStringLiteral("Panel1"));
    frame->setFrameShape(QFrame::StyledPanel);
    pnlTop = new TClickLabel(
        QStringLiteral("如果您是刚刚使用本功能，对相关参数还不了解，那么点本处可获得详细的说明。"), frame);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setTextFormat(Qt::PlainText);
    pnlTop->setWordWrap(true);
    pnlTop->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    pnlTop->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    pnlTop->setCursor(Qt::PointingHandCursor);
    connect(pnlTop, &TClickLabel::clicked, this, &TChooseFund::pnlTopClick);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(3, 1, 3, 1);
    frameLayout->addWidget(pnlTop);
    // The help frame spans the three condition lines in column 4, which takes all extra width.
    grid->addWidget(frame, 0, 4, 3, 1);
    grid->setColumnStretch(4, 1);
    return box;
}

QGroupBox* TChooseFund::BuildRatingsGroup() {
    auto* box = new QGroupBox(QStringLiteral("基金标准评级类条件"));
    box->setObjectName(QStringLiteral("GroupBox3"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    for (int n = FirstRatingCondition; n <= ChooseConditionCount; ++n) {
        const TChooseConditionInfo& info = ChooseCondition(n);
        auto* check = new QCheckBox(QString::fromUtf8(info.Caption), box);
        check->setObjectName(QString::fromUtf8(info.CheckName));
        check->setFixedHeight(20);
        QComboBox* grade = MakeCombo(box, info.GradeName);
        grade->setFixedWidth(58);
        QComboBox* rank = MakeCombo(box, info.RankName);
        rank->setFixedWidth(74);
        FChecks[static_cast<size_t>(n)] = check;
        FGrades[static_cast<size_t>(n)] = grade;
        FRanks[static_cast<size_t>(n)] = rank;
        const int k = n - FirstRatingCondition, line = k / 2, col = (k % 2) * 3;
        grid->addWidget(check, line, col);
        grid->addWidget(grade, line, col + 1);
        grid->addWidget(rank, line, col + 2);
    }
    ExecuteChoose = new QPushButton(QStringLiteral("执行选基"), box);
    ExecuteChoose->setObjectName(QStringLiteral("ExecuteChoose"));
    NextChoose = new QPushButton(QStringLiteral("清除重选"), box);
    NextChoose->setObjectName(QStringLiteral("NextChoose"));
    ExecuteChoose->setFixedHeight(22);
    NextChoose->setFixedHeight(22);
    connect(ExecuteChoose, &QPushButton::clicked, this, &TChooseFund::ExecuteChooseClick);
    connect(NextChoose, &QPushButton::clicked, this, &TChooseFund::NextChooseClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ExecuteChoose);
    buttons->addWidget(NextChoose);
    // The buttons share the last condition's line, in the three columns starting at 3.
    const int lastLine = (ChooseConditionCount - FirstRatingCondition) / 2;
    grid->addLayout(buttons, lastLine, 3, 1, 3);
    // Room the dialog gains when its results widen it goes to an empty column at the right: each
    // condition's combos stay beside its box.
    grid->setColumnStretch(6, 1);
    return box;
}

TChooseFund::~TChooseFund() {
    // The transfer is aborted and the thread joined before anything it could reach goes away.
    if (FThread) FThread->Stop();
}

// Only one thread writes FData at a time: the previous thread is stopped before the new one is
// made with the same FData and started.
void TChooseFund::InitChooseFund() {
    FillChoiceCombos();
    {
        std::lock_guard<std::mutex> g(FData->Lock);
        FData->ReturnsData = TFundSSJJCPData{};
        FData->RatingsData = TFundSSJJPJData{};
    }
    if (FThread) FThread->Stop();
    const std::string host = TrimText(TIniFile(SystemFolder() + "config.ini").ReadString("Server", "Host"));
    FThread = std::make_unique<Selkiran::THttpThread>(FData, host, AccountFolder());
    FThread->Start();
}

void TChooseFund::FillChoiceCombos() {
    for (int n = 1; n <= ChooseConditionCount; ++n) {
        AppendKeepingText(FRanks[static_cast<size_t>(n)], RankTexts(n));
        if (QComboBox* g = FGrades[static_cast<size_t>(n)])
            AppendKeepingText(g, n == FirstRatingCondition ? MorningGradeTexts() : LipperGradeTexts());
    }
    // Condition columns are hidden again; ReadCondition shows each one the next time its condition
    // is used.
    for (int c = 2; c < TChooseResultModel::ColumnCount; ++c) TLInfo_Choose->setColumnHidden(c, true);
}

// The lists are cleared here and only the default texts kept, so FillChoiceCombos has to follow to
// refill them, as NextChooseClick does.
void TChooseFund::ResetConditions() {
    for (int n = 1; n <= ChooseConditionCount; ++n) {
        QComboBox* rank = FRanks[static_cast<size_t>(n)];
        QComboBox* grade = FGrades[static_cast<size_t>(n)];
        FChecks[static_cast<size_t>(n)]->setChecked(false);
        rank->clear();
        rank->setEditText(QString::fromUtf8(DefaultRank(n)));
        if (grade) {
            grade->clear();
            grade->setEditText(QString::fromUtf8(DefaultGrade(n)));
        }
    }
    ProgressBar1->setValue(0);
    FModel->clearRows();
    FScreening.Deactivate();
}

void TChooseFund::NextChooseClick() {
    // The button is off while the conditions are reset and refilled, so a second click cannot
    // start over in the middle.
    NextChoose->setEnabled(false);
    ResetConditions();
    FillChoiceCombos();
    NextChoose->setEnabled(true);
}

// Text that is no valid grade or rank is replaced by the condition's default before it is parsed,
// so GradeOf and RankOf see only valid text; a returns condition passes grade 0. Its column is
// then titled, shown and the result height fitted.
void TChooseFund::ReadCondition(int N) {
    int grade = 0;
    if (QComboBox* g = FGrades[static_cast<size_t>(N)]) {
        if (!IsGradeText(g->currentText().toStdString())) g->setEditText(QString::fromUtf8(DefaultGrade(N)));
        grade = GradeOf(g->currentText().toStdString());
    }
    QComboBox* rank = FRanks[static_cast<size_t>(N)];
    if (!IsRankText(rank->currentText().toStdString())) rank->setEditText(QString::fromUtf8(DefaultRank(N)));
    FScreening.Activate(N, grade, RankOf(rank->currentText().toStdString()));
    FModel->setColumnTitle(N + 1, TitleOnLines(ChooseCondition(N).ColumnTitle));
    TLInfo_Choose->setColumnHidden(N + 1, false);
    KeepResultRows();
}

void TChooseFund::KeepResultRows() {
    // The condition columns' titles take up to four lines: the results keep room for eight rows
    // below the header whatever its height (the dialog grows with it), not the design's three.
    const int row = std::max(TLInfo_Choose->sizeHintForRow(0), TLInfo_Choose->fontMetrics().height() + 4);
    TLInfo_Choose->setMinimumHeight(std::max(130, TLInfo_Choose->header()->sizeHint().height() + 8 * row + 2 * TLInfo_Choose->frameWidth()));
}

void TChooseFund::Animate() {
    // The visible pacing of a run; the bar repaints itself as far as its width shows a change.
    ProgressBar1->setRange(0, ProgressSteps);
    // After the first run the range stays at 0..ProgressSteps and the bar stays full until
    // ResetConditions sets it back to 0.
    for (int i = 1; i <= ProgressSteps; ++i) ProgressBar1->setValue(i);
    ProgressBar1->repaint();
}

void TChooseFund::ExecuteChooseClick() {
    // The download thread hands its records over under this lock; holding it for the whole run
    // keeps both tables complete and in one piece while they are sorted and read.
    std::unique_lock<std::mutex> lock(FData->Lock);
    // Both tables must hold records; the lock is released before the message box so the download
    // thread is not held up while the user reads it.
    if (FData->ReturnsData.Count == 0 || FData->RatingsData.Count == 0) {
        lock.unlock();
        MessageService::current().message(QStringLiteral("提示"), QString::fromUtf8(ChooseNoDataMessage),
                                          MessageService::Icon::Information);
        return;
    }
    // The button stays off for the whole run, which happens on the window thread with the lock
    // held.
    ExecuteChoose->setEnabled(false);
    for (int n = 1; n <= ChooseConditionCount; ++n)
        if (FChecks[static_cast<size_t>(n)]->isChecked()) ReadCondition(n);
    TLInfo_Choose->repaint();

    FScreening.OnConditionBegin = [this](int n) {
        // A number beyond the check boxes still gets its begin and end calls; it only has no box
        // to bold, while the end call still animates the bar.
        if (n > ChooseConditionCount) return;
        QCheckBox* c = FChecks[static_cast<size_t>(n)];
        QFont f = c->font();
        f.setBold(true);
        c->setFont(f);
        c->repaint();
    };
    FScreening.OnConditionEnd = [this](int n) {
        Animate();
        if (n > ChooseConditionCount) return;
        QCheckBox* c = FChecks[static_cast<size_t>(n)];
        QFont f = c->font();
        f.setBold(false);
        c->setFont(f);
        c->repaint();
    };
    // The model's rows are replaced only when Run succeeds; otherwise the earlier results stay in
    // view.
    if (FScreening.Run(FData->ReturnsData, FData->RatingsData)) {
        FModel->setRows(FScreening.Results);
        TLInfo_Choose->repaint();
    }
    ExecuteChoose->setEnabled(true);
}

void TChooseFund::TLInfo_ChooseDblClick() {
    // Single selection normally yields one row; the smallest selected row index is taken in any
    // case.
    const QModelIndexList rows = TLInfo_Choose->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    int row = rows.first().row();
    for (const QModelIndex& i : rows) row = std::min(row, i.row());
    const QString code = TChooseResultModel::cellText(FModel->row(row), 0);
    const QString name = TChooseResultModel::cellText(FModel->row(row), 1);
    if (!MessageService::current().question(QStringLiteral("提示"), ChooseConfirmText(name, code))) return;
    // A code shorter than six characters is dropped after the question, without a message.
    if (code.size() < 6) return;
    // A failure to write the attention list is reported against its file name instead of leaving
    // the handler as an exception.
    try {
        AddToAttentionList(code.toStdString(), name.toStdString(), MessageService::infoCallback());
    } catch (const std::exception& e) {
        SayLocalFileError(AttentionFileName(), e);
    }
}

// The help dialog is modal and has no parent; it is destroyed when exec returns.
void TChooseFund::pnlTopClick() {
    TJjpjHelp help(nullptr);
    help.exec();
}
