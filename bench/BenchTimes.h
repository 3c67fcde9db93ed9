#pragma once
// The times of a benchmark's iterations, reported as their minimum and median. A mean hides what a
// loaded machine adds to a few iterations; the minimum is what the code costs when nothing else
// runs, the median what a user usually sees.
// TimeInTurns runs two sides once each per iteration, the side that goes first changing every
// iteration, so neither always meets the caches or the load the other left; ReportRatios sets one
// side's times against the other's.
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

// Counters Name_min and Name_median: Over's minimum and median over Under's.
inline void ReportRatios(benchmark::State& State, const std::string& Name, const TIterationTimes& Over, const TIterationTimes& Under) {
    State.counters[Name + "_min"] = Under.Min() > 0 ? Over.Min() / Under.Min() : 0;
    State.counters[Name + "_median"] = Under.Median() > 0 ? Over.Median() / Under.Median() : 0;
}

// Each side returns its run's seconds, or a negative number when the run failed: the iterations
// end there and the result is false. The iteration's time (for a benchmark on manual time) is the
// first side's.
template <class TFirst, class TSecond>
bool TimeInTurns(benchmark::State& State, TFirst&& First, TIterationTimes& FirstTimes, TSecond&& Second, TIterationTimes& SecondTimes) {
    bool firstFirst = true;
    for (auto _ : State) {
        double a, b;
        if (firstFirst) {
            a = First();
            b = a < 0 ? -1 : Second();
        } else {
            b = Second();
            a = b < 0 ? -1 : First();
        }
        firstFirst = !firstFirst;
        if (a < 0 || b < 0) return false;
        State.SetIterationTime(a);
        FirstTimes.Add(a);
        SecondTimes.Add(b);
    }
    return true;
}
