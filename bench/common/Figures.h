// Small helpers shared by the benchmarks: order statistics of samples, running
// this same executable again as a child and reading what it prints, and the
// summary lines that scripts/bench.sh gathers into one table.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

// The q-quantile (0..1) of the samples, by linear interpolation.
inline double Quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const double pos = q * double(v.size() - 1);
    const size_t i = size_t(pos);
    const double frac = pos - double(i);
    return i + 1 < v.size() ? v[i] * (1 - frac) + v[i + 1] * frac : v[i];
}

inline double Median(const std::vector<double>& v) { return Quantile(v, 0.5); }

struct Summary {
    double median, p25, p75, min, max;
    size_t n;
};

inline Summary Summarise(const std::vector<double>& v)
{
    return {Median(v), Quantile(v, 0.25), Quantile(v, 0.75), Quantile(v, 0.0), Quantile(v, 1.0), v.size()};
}

// "median (p25–p75)" with the given unit and decimals.
inline std::string Describe(const Summary& s, const char* unit, int decimals)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "%.*f %s (IQR %.*f–%.*f, n=%zu)", decimals, s.median, unit, decimals, s.p25,
                  decimals, s.p75, s.n);
    return buf;
}

// One row of the summary table: scripts/bench.sh collects the lines that start
// with "TABLE|".
inline void TableRow(const std::string& what, const std::string& measured, const std::string& plain, double ratio,
                     double goal)
{
    std::printf("TABLE|%s|%s|%s|%.3f ×|≤ %.2f ×|%s\n", what.c_str(), measured.c_str(), plain.c_str(), ratio, goal,
                ratio <= goal ? "met" : "missed");
    std::fflush(stdout);
}

// Runs this executable again with `args` and returns what it printed on its
// standard output. Exits the benchmark when the child fails.
inline std::string RunSelf(const std::vector<std::string>& args)
{
    std::vector<std::string> all{"/proc/self/exe"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ) != 0) {
        std::perror("posix_spawn");
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "child %s failed (status %d)\n", args.empty() ? "" : args[0].c_str(), status);
        std::exit(2);
    }
    return out;
}

// The numbers on the line of `text` that starts with `key` followed by a space.
inline std::vector<double> ReadSamples(const std::string& text, const std::string& key)
{
    std::vector<double> v;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(pos, key.size() + 1, key + " ") == 0) {
            const char* p = text.c_str() + pos + key.size() + 1;
            const char* stop = text.c_str() + end;
            while (p < stop) {
                char* next = nullptr;
                const double d = std::strtod(p, &next);
                if (next == p)
                    break;
                v.push_back(d);
                p = next;
            }
        }
        pos = end + 1;
    }
    return v;
}

} // namespace bench
