#pragma once
// Small helpers the account book's windows share: the data server's address (System/config.ini,
// [Server] Host), the help page, and the hooks through which the main window opens the other
// windows of the account book. A hook that is not set opens nothing.
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "uDefTypes.h"

class QWidget;

// Host of System/config.ini [Server] (trimmed, no trailing '/'), e.g. "http://127.0.0.1:8610".
std::string QuendalServerHost();
// Host + Path ("" when no host is configured).
std::string QuendalServerUrl(const std::string& Path);
// Opens the help page of the data server in the browser (only an http or https address).
void OpenQuendalHelp();

// The windows of an account that live in their own units. Each takes the account's file prefix,
// shows itself modally and is freed by the caller; the trade list also takes a fund-name filter
// ("所有基金": all funds). FindMissingDividends runs the automatic dividend and split search and
// shows its window when it found records; it returns what it found (Failed: it could not search
// and has said why).
enum class TDividendSearch { Added, NothingNew, Failed };
struct TAccountWindows {
    std::function<void(QWidget* Owner, const std::string& Prefix, const QString& FundFilter)> TradeList;
    std::function<void(QWidget* Owner, const std::string& Prefix)> HoldingsDetail;
    std::function<void(QWidget* Owner, const std::string& Prefix)> HistoricalProfit;
    std::function<void(QWidget* Owner, const std::string& Prefix)> AssetAllocation;
    std::function<void(QWidget* Owner, const std::string& Prefix)> FollowedFunds;
    std::function<void(QWidget* Owner, const std::string& Prefix)> RegularPlans;
    std::function<TDividendSearch(QWidget* Owner, const std::string& Prefix)> FindMissingDividends;
};
TAccountWindows& AccountWindows();

// The message for an account-book file that could not be opened, in Chinese whatever the error:
// damaged bytes (a file that does not unpack, or whose stored count is more than it holds) are
// named as damage, a file that could not be read as such; nothing was opened or changed.
QString AccountFileErrorText(const std::exception& Error);

// Reads the account's trade file into Header and Trades; a file that cannot be read is said
// (AccountFileErrorText) and leaves both as they were: false.
bool LoadTradesOrSay(const std::string& Prefix, AccountHeader& Header, TArrAllRecord& Trades);

struct TAffectedRecord;
// Asks the user, before a trade is added, changed or deleted (Verb: "添加", "修改", "删除"), about
// the dividend and split records the change touches: which are counted again from the dividend
// table and which stay as they are, and why (no table saved says so). What names the trades that
// touch them ("本次" + What + "影响到…"; empty: Verb + "的交易记录"). True (go on) on Yes, or at
// once when the change touches none.
bool ConfirmAffectedRecords(const std::vector<TAffectedRecord>& Affected, const QString& Verb,
                            const QString& What = QString());
// Tells the user, in one message after the fact, which dividend and split records a change made
// without a question touched (Lead says what made it) and what became of them: the records kept
// with figures the table cannot confirm, and why. Nothing when Affected is empty.
void TellAffectedRecords(const std::vector<TAffectedRecord>& Affected, const QString& Lead);
// The lead of that message for the records that waited for a dividend table and were counted again.
inline constexpr const char* WaitingRecordsLead = "已取得分红表，先前因没有分红表而暂时保留原值的记录现已处理";

enum class TUpdateResult;
// The message for a read-modify-write of the trade file that wrote nothing ("" when it was written
// or asked for nothing).
QString TradeWriteFailureText(TUpdateResult Result);

// The change notice of the account files: every write of an account's trade, plan or followed-funds
// file (UpdateTrades and kin) is told here on the window thread, with the account's prefix, so that
// every window that shows the account reloads what it shows. The first use installs the listener.
// Writes of other processes (a second Quendal on the same account, a restore) are seen through a
// watch on the folder of every account watched (QFileSystemWatcher): when the .rec, .din or .our of
// a watched account is another file than before (inode, size, modification time), Written is told
// for it as for a write of this process.
class QFileSystemWatcher;
class TAccountNotice : public QObject {
    Q_OBJECT
public:
    TAccountNotice();
    // Watches the files of the account Prefix from now on (again: nothing changes).
    void Watch(const std::string& Prefix);
signals:
    void Written(const QString& Prefix);

private:
    void FolderChanged(const QString& Folder);
    // Remembers what the account's files are now; true when that differs from what was remembered.
    bool Changed(const std::string& Prefix);
    QFileSystemWatcher* FWatcher = nullptr;
    std::map<std::string, std::string> FSeen;   // prefix -> its files' identities
};
TAccountNotice& AccountNotice();
// Runs Reload (on Receiver's thread, once for a burst of writes) after each write of Prefix's files,
// by this process or by another; Prefix is watched from the first turn of the event loop on.
void ReloadOnAccountWrites(QObject* Receiver, const std::function<std::string()>& Prefix, std::function<void()> Reload);
