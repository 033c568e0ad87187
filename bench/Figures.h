// What every benchmark program of Lumivera shares: the generated data folder, and the report that
// prints each figure beside its floor. A figure and its floor are measured in the same run; with
// repetitions, the fastest repetition of each stands for it, as the one least disturbed by the other
// work of the machine.
//
// The figures that hold a target are timed in alternating rounds instead (alternate()): each round times
// the work and its floor one right after the other, in turns first, so both meet the same state of the
// machine (its caches, its disk's queue, another program's load), and the median of the rounds' ratios,
// with their spread, stands for the figure. Two runs of the same build then agree far more closely than
// the fastest of a few repetitions of each, measured minutes apart.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace Figures {

// The folder the generated books and photos live in between runs: "data" beside the benchmark
// programs' folder (build/bench/data), or LUMIVERA_BENCH_DATA when set.
inline QString dataFolder() {
    QString folder = qEnvironmentVariable("LUMIVERA_BENCH_DATA");
    if (folder.isEmpty())
        folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../data"));
    QDir().mkpath(folder);
    return QDir::cleanPath(folder);
}

inline QString dataFile(const QString& name) {
    return QDir(dataFolder()).filePath(name);
}

// Passes every run to the console and keeps, for each benchmark, its fastest time per iteration in
// milliseconds and its counters.
class Reporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            const double ms = run.real_accumulated_time / double(run.iterations) * 1e3;
            auto found = m_ms.find(name);
            if (found == m_ms.end() || ms < found->second)
                m_ms[name] = ms;
            for (const auto& [counter, value] : run.counters) {
                auto& kept = m_counters[name + "/" + counter];
                if (kept == 0 || value.value < kept)
                    kept = value.value;
            }
        }
    }

    // The fastest time of a benchmark in ms, or a negative number when it did not run.
    double ms(const std::string& name) const {
        const auto found = m_ms.find(name);
        return found == m_ms.end() ? -1.0 : found->second;
    }
    double counter(const std::string& name, const std::string& counter) const {
        const auto found = m_counters.find(name + "/" + counter);
        return found == m_counters.end() ? -1.0 : found->second;
    }

private:
    std::map<std::string, double> m_ms;
    std::map<std::string, double> m_counters;
};

// Prints "<figure>: 0.041 ms; floor (<floor>) 0.039 ms; ratio 1.05 (target <= 1.2) ok" and returns
// whether the target is met (a figure that did not run counts as met, so a filtered run passes).
inline bool printRatio(const char* figure, double figureValue, const char* floor, double floorValue,
                       double target, const char* unit = "ms") {
    if (figureValue < 0 || floorValue <= 0)
        return true;
    const double ratio = figureValue / floorValue;
    const bool met = ratio <= target;
    std::printf("%s: %.3f %s; floor (%s) %.3f %s; ratio %.2f (target <= %.1f) %s\n", figure, figureValue,
                unit, floor, floorValue, unit, ratio, target, met ? "ok" : "MISSED");
    return met;
}

// The times of a figure and of its floor, one pair per round, in ms.
struct Rounds {
    std::vector<double> work;
    std::vector<double> floor;
};

// The rounds of every alternating figure that ran, by the name it was run under.
inline std::map<std::string, Rounds>& alternated() {
    static std::map<std::string, Rounds> rounds;
    return rounds;
}

// The time a task takes in ms, or a negative number when it failed.
inline double timed(const std::function<bool()>& task) {
    QElapsedTimer clock;
    clock.start();
    const bool done = task();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return done ? ms : -1.0;
}

// Times the work and its floor in `rounds` rounds within one iteration of a benchmark (registered with
// ->Iterations(1)), the floor first in the even rounds and the work first in the odd ones, after one
// round of each that warms the caches and is not kept (unless warmUp is false, for work long enough to
// warm them itself). Each returns its time in ms, or a negative number
// when it failed, which ends the benchmark with an error.
inline void alternate(benchmark::State& state, const std::string& name, int rounds,
                      const std::function<double()>& work, const std::function<double()>& floor,
                      bool warmUp = true) {
    for (auto _ : state) {
        Rounds kept;
        for (int round = warmUp ? -1 : 0; round < rounds; ++round) {
            double workMs = 0;
            double floorMs = 0;
            if (round % 2 == 0) {
                floorMs = floor();
                workMs = floorMs < 0 ? -1.0 : work();
            } else {
                workMs = work();
                floorMs = workMs < 0 ? -1.0 : floor();
            }
            if (workMs < 0 || floorMs < 0) {
                state.SkipWithError("the work or its floor failed");
                return;
            }
            if (round >= 0) {
                kept.work.push_back(workMs);
                kept.floor.push_back(floorMs);
            }
        }
        alternated()[name] = std::move(kept);
    }
}

// The value at the fraction q (0 to 1) of the sorted values, between the two nearest.
inline double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const auto below = std::size_t(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - double(below));
}

// Prints "<figure>: 512.000 ms; floor (<floor>) 401.000 ms; ratio 1.28 (target <= 1.5, median of 9
// rounds, middle half 1.25 to 1.31) ok" for the rounds run under `name`, and returns whether the median
// ratio meets the target (a figure that did not run counts as met, so a filtered run passes). The
// times are the medians of the work's and of the floor's rounds.
inline bool printAlternated(const char* figure, const std::string& name, const char* floor, double target) {
    const auto found = alternated().find(name);
    if (found == alternated().end() || found->second.work.empty())
        return true;
    const Rounds& rounds = found->second;
    std::vector<double> ratios;
    for (std::size_t i = 0; i < rounds.work.size(); ++i)
        ratios.push_back(rounds.work[i] / rounds.floor[i]);
    const double ratio = quantile(ratios, 0.5);
    const bool met = ratio <= target;
    // LUMIVERA_BENCH_ROUNDS=1 shows every round, to see what makes a figure move from run to run.
    if (qEnvironmentVariableIntValue("LUMIVERA_BENCH_ROUNDS") == 1) {
        for (std::size_t i = 0; i < ratios.size(); ++i)
            std::printf("  round %zu: %.3f ms, floor %.3f ms, ratio %.2f\n", i + 1, rounds.work[i],
                        rounds.floor[i], ratios[i]);
    }
    std::printf("%s: %.3f ms; floor (%s) %.3f ms; ratio %.2f (target <= %.1f, median of %zu rounds, middle "
                "half %.2f to %.2f) %s\n",
                figure, quantile(rounds.work, 0.5), floor, quantile(rounds.floor, 0.5), ratio, target,
                ratios.size(), quantile(ratios, 0.25), quantile(ratios, 0.75), met ? "ok" : "MISSED");
    return met;
}

// Runs the registered benchmarks with the given reporter after the usual command-line handling, then
// prints the line that heads the figures.
inline bool run(int& argc, char** argv, Reporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("-- %u cores; ratios compare each figure with its floor measured in the same run --\n",
                std::thread::hardware_concurrency());
    std::fflush(stdout);
    return true;
}

} // namespace Figures
