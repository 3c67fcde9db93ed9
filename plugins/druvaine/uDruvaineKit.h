#pragma once
// Pieces both Druvaine dialogs share: the window messages that carry a data item's events over
// to the dialog's thread, Windows colour values, the data server host, and the no-data picture.
#include <QColor>
#include <QEvent>
#include <QPixmap>

#include <cstdint>
#include <memory>
#include <string>

#include "uWinColor.h"

class QObject;

// The data item's events arrive on download workers; each only posts one of these to the dialog,
// which reads the item on its own thread when the event is delivered.
constexpr QEvent::Type MsgDataChanged = QEvent::Type(1124);       // a year's (or the file's) data
constexpr QEvent::Type MsgDateListChanged = QEvent::Type(1125);   // the date list
constexpr QEvent::Type MsgTrendChanged = QEvent::Type(1126);      // the trend

// Posts an event of Type to Target (any thread).
void PostDialogMessage(QObject* Target, QEvent::Type Type);

// The data server: [Server] Host of System/config.ini, without a trailing '/'.
std::string DruvaineServerHost();

// The no-data picture shown over an empty table.
QPixmap NoDataPicture();

class TDownCenter;

// Lets a dialog's data item go without leaving the download center to a worker: stops the
// center's downloads (running transfers are aborted), waits for a completion still running
// (it holds the item), and only then drops the item here, on the window thread, so that the
// center ends here too and joins its workers. Detach has been called by the caller.
void ReleaseDataItem(std::shared_ptr<void> Item, TDownCenter* Center);
