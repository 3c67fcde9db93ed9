#pragma once
// The times of a benchmark's iterations, reported as their minimum and median. A mean hides what a
// loaded machine adds to a few iterations; the minimum is what the code costs when nothing else
// runs, the median what a user usually sees.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

class TIterationTimes {
public:
    void Add(double Seconds) { FSeconds.push_back(Seconds); }
    bool Empty() const { return FSeconds.empty(); }
    double Min() const { return FSeconds.empty() ? 0 : *std::min_element(FSeconds.begin(), FSeconds.end()); }
    double Median() const {
        if (FSeconds.empty()) return 0;
        std::vector<double> s = FSeconds;
        std::sort(s.begin(), s.end());
        const size_t n = s.size();
        return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }
    // Counters Name_min and Name_median, the seconds times Scale (1e3: milliseconds, 1e6: microseconds).
    void Report(benchmark::State& State, const std::string& Name, double Scale) const {
        State.counters[Name + "_min"] = Min() * Scale;
        State.counters[Name + "_median"] = Median() * Scale;
    }

private:
    std::vector<double> FSeconds;
};
