#pragma once
// The one message for a local file (System/Attention.our, a settings file) that a window could not
// use. It names the file, says why in Chinese and that the file was left as it was:
//   damaged bytes (EF10DataError: they do not unpack, or declare more than any payload holds);
//   a file that cannot be opened or read now (EFileReadError);
//   a lock that cannot be had (EFileLockError), a write that failed (EFileWriteError);
//   anything else.
// The readers' own texts are for logs and tools; they never reach a window.
// A file that could not be read is said once: until the file changes on disk, every later reader
// that meets it (the next fill of a table, another page, a command) says nothing more, so one
// damaged file is one message however many readers it has. A change the user asked for that could
// not be written is said each time.
#include <QString>

#include <exception>
#include <string>

QString LocalFileErrorText(const std::string& FileName, const std::exception& Error);

// Shows LocalFileErrorText through MessageService::current().error, unless the file could not be
// read and was said so in its present state already. True when it was said now.
bool SayLocalFileError(const std::string& FileName, const std::exception& Error);
