#pragma once
// Runs the test process under a comma-decimal locale ("," decimals, "." thousands), as a German
// or French user's machine would: the C library's numeric locale (printf, strtod) and Qt's default
// QLocale both switch. The machine may have no such locale installed, so a small one is compiled
// with localedef from the system's locale sources into a temporary folder that LOCPATH names
// (nothing is installed). Restores the previous locale when it ends.
//
//     TCommaLocale comma;
//     if (!comma.Active()) GTEST_SKIP() << comma.Why();
#include <QLocale>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

class TCommaLocale {
public:
    TCommaLocale() {
        FOldQt = QLocale();
        if (const char* l = std::setlocale(LC_ALL, nullptr)) FOldC = l;
        if (const char* p = std::getenv("LOCPATH")) { FHadLocPath = true; FOldLocPath = p; }
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        if (!FDir.isValid()) { FWhy = "no temporary folder"; return; }
        const std::string source = FDir.path().toStdString() + "/comma.def";
        std::ofstream(source) << kDefinition;
        const std::string out = FDir.path().toStdString() + "/de_DE";
        const std::string cmd = "localedef -c -i '" + source + "' -f ANSI_X3.4-1968 '" + out + "' >/dev/null 2>&1";
        std::system(cmd.c_str());   // warnings give a non-zero status; setlocale tells whether it worked
        ::setenv("LOCPATH", FDir.path().toLocal8Bit().constData(), 1);
        if (!std::setlocale(LC_ALL, "de_DE")) { FWhy = "localedef could not build a comma-decimal locale"; return; }
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        FActive = std::string(buf) == "1,5";
        if (!FActive) FWhy = "the built locale does not use a comma";
    }
    ~TCommaLocale() {
        std::setlocale(LC_ALL, FOldC.c_str());
        if (FHadLocPath) ::setenv("LOCPATH", FOldLocPath.c_str(), 1);
        else ::unsetenv("LOCPATH");
        QLocale::setDefault(FOldQt);
    }
    bool Active() const { return FActive; }
    const std::string& Why() const { return FWhy; }

private:
    static constexpr const char* kDefinition =
        "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
        "LC_COLLATE\ncopy \"POSIX\"\nEND LC_COLLATE\n"
        "LC_MONETARY\ncopy \"POSIX\"\nEND LC_MONETARY\n"
        "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n"
        "LC_TIME\ncopy \"POSIX\"\nEND LC_TIME\n"
        "LC_MESSAGES\ncopy \"POSIX\"\nEND LC_MESSAGES\n"
        "LC_PAPER\ncopy \"i18n\"\nEND LC_PAPER\n"
        "LC_NAME\ncopy \"de_DE\"\nEND LC_NAME\n"
        "LC_ADDRESS\ncopy \"de_DE\"\nEND LC_ADDRESS\n"
        "LC_TELEPHONE\ncopy \"de_DE\"\nEND LC_TELEPHONE\n"
        "LC_MEASUREMENT\ncopy \"i18n\"\nEND LC_MEASUREMENT\n"
        "LC_IDENTIFICATION\ncopy \"de_DE\"\nEND LC_IDENTIFICATION\n";
    QTemporaryDir FDir;
    QLocale FOldQt;
    std::string FOldC = "C";
    std::string FOldLocPath;
    bool FHadLocPath = false;
    bool FActive = false;
    std::string FWhy;
};
