#pragma once
// The hosts' side of the plug-in entry: load a plug-in library by its absolute path in the folder
// of the running program, look up ShowMainFrm, call it once (it shows a modal dialog and returns
// when the dialog is closed) and unload the library. Before unloading, whatever Qt still holds of
// the call is settled (uPluginUnload.h); when something of the plug-in would outlive its code
// there, the library stays loaded instead (with a warning saying why). A missing or unloadable library
// is silent; a library without the entry gives the loader's message, shown as the application's
// error report (exceptions must not cross Qt's event handlers, so the launchers report it themselves).
//
//   extern "C" int ShowMainFrm(void* owner, int kind, const char* code, const char* name);
//   owner: always null; kind: Druvaine 1 sales agencies, 2 historical net values; texts UTF-8.
#include <stdexcept>
#include <string>

using TShowMainFrmProc = int (*)(void* Owner, int Kind, const char* Code, const char* Name);

class EPluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int PluginKindSales = 1;
constexpr int PluginKindNetValue = 2;

// Folder the plug-ins are loaded from, with a trailing '/': the folder of the running executable
// (program code is never taken from a data folder). Tests may point it elsewhere.
std::string PluginFolder();
void SetPluginFolder(const std::string& Folder);
// PluginFolder() + "lib" + BaseName + ".so"
std::string PluginFileName(const std::string& BaseName);

// The binding for one call. Returns true when ShowMainFrm was called. Null texts stay null.
// Throws EPluginError when the library has no entry (after unloading it).
bool ShowPluginMainFrm(const std::string& BaseName, int Kind, const char* Code, const char* Name);
// The same, with EPluginError shown through MessageService::current().error instead of thrown.
bool RunPlugin(const std::string& BaseName, int Kind, const char* Code, const char* Name);

// Druvaine's sales-agency dialog (kind 1) and historical net-value dialog (kind 2) for a fund.
void ShowFundSalesForm(const std::string& Code, const std::string& Name);
void ShowFundNetValueForm(const std::string& Code, const std::string& Name);
