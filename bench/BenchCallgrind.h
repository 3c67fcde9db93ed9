#pragma once
// The instructions callgrind counted in one process it ran: Command is the whole command line
// (valgrind --tool=callgrind ... program arguments, with its own output redirected); its error
// output, where valgrind reports "Collected : N", goes to a log of its own. -1 on failure.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace bench {

inline double CallgrindCount(const std::string& Command) {
    const std::string log =
        (std::filesystem::temp_directory_path() / ("tirrowan_bench_callgrind_" + std::to_string(::getpid()) + ".log")).string();
    const std::string command = Command + " 2>'" + log + "'";
    double count = -1;
    if (std::system(command.c_str()) == 0) {
        if (FILE* f = std::fopen(log.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, f))
                if (const char* p = std::strstr(line, "Collected :")) count = std::strtod(p + 11, nullptr);
            std::fclose(f);
        }
    }
    std::remove(log.c_str());
    return count;
}

}  // namespace bench
