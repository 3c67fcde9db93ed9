#pragma once
// The shell's launchers: the screening plug-in (Selkiran's ShowMainFrm, modal, the library loaded
// for the one call) and the desktop calculator (the first one installed, else none).
#include <string>
#include <vector>

// Shows the screening dialog; a missing plug-in shows nothing, a plug-in without its entry is
// reported through the application's error report.
void ShowChooseFundPlugin(const std::string& Code, const std::string& Name);

// Calculator programs looked for, in order, on the search path.
const std::vector<std::string>& CalculatorPrograms();
// Absolute path of the first calculator installed; "" when there is none.
std::string FindCalculator();
constexpr const char* NoCalculatorText = "未找到计算器程序";
// Starts the first calculator installed; on a machine without one, or when it cannot be started,
// says so (NoCalculatorText).
void LaunchCalculator();
