/*
 * Starts the screening plug-in through RunPlugin, and the first calculator program found on the
 * search path, telling the user through MessageService when no calculator can be started.
 */
#include "uLaunchers.h"

#include <QStandardPaths>
#include <QString>

#include "MessageService.h"
#include "ProcessControl.h"
#include "uPluginLauncher.h"

void ShowChooseFundPlugin(const std::string& Code, const std::string& Name) {
    // The screening dialog reads neither text; kind 1 as every host passes it.
    RunPlugin("Selkiran", 1, Code.c_str(), Name.c_str());
}

const std::vector<std::string>& CalculatorPrograms() {
    static const std::vector<std::string> programs = {
        "gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "qalculate-qt", "xcalc",
    };
    return programs;
}

std::string FindCalculator() {
    // The list order decides: the first name findExecutable resolves wins, so with kcalc and xcalc
    // both installed, kcalc is started.
    for (const auto& name : CalculatorPrograms()) {
        const QString path = QStandardPaths::findExecutable(QString::fromStdString(name));
        if (!path.isEmpty()) return path.toStdString();
    }
    return "";
}

void LaunchCalculator() {
    const std::string calculator = FindCalculator();
    if (calculator.empty() || !ProcessControl::current().startProgram(calculator, {}))
        MessageService::current().information(QString::fromUtf8(NoCalculatorText));
}
