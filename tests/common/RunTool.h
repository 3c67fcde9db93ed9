#pragma once
// Runs a command line (through /bin/sh, for tests only) and captures its exit code and
// combined output.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct ToolResult {
    int exitCode;
    std::string out;
};

inline ToolResult RunTool(const std::string& cmdline) {
    std::string cmd = cmdline + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, ""};
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
