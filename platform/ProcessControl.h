#pragma once
// Starting and ending the suite's own programs as a small injectable service: production uses
// SystemProcessControl, tests install a recorder. Programs are named by their absolute path in the
// folder of the running executable and started with an argument list, never through a shell.
// Ending a program touches only processes of the same user whose executable is that very file:
// SIGTERM, a short wait, then SIGKILL for what is left.
#include <sys/types.h>

#include <string>
#include <vector>

class ProcessControl {
public:
    virtual ~ProcessControl() = default;
    // Ends every running copy of the program at ExecutablePath (absolute).
    virtual void endProgram(const std::string& ExecutablePath) = 0;
    // Starts the program detached; false when it does not exist or cannot be started.
    virtual bool startProgram(const std::string& ExecutablePath, const std::vector<std::string>& Arguments) = 0;

    static ProcessControl& current();
    // Installs a service (not owned); nullptr restores the system one.
    static void setCurrent(ProcessControl* service);
};

class SystemProcessControl : public ProcessControl {
public:
    void endProgram(const std::string& ExecutablePath) override;
    bool startProgram(const std::string& ExecutablePath, const std::vector<std::string>& Arguments) override;
};

// The absolute path of one of the suite's programs: the folder of the running executable + BaseName.
std::string ProgramFileName(const std::string& BaseName);

// Processes of the current user (this process excepted) whose executable is ExecutablePath.
std::vector<pid_t> FindProgramProcesses(const std::string& ExecutablePath);
// SIGTERM to each of them, up to WaitMs for them to go, then SIGKILL to those still running the
// same file. Returns the number of processes that were signalled.
int EndProgramProcesses(const std::string& ExecutablePath, int WaitMs = 2000);
