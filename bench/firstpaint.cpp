// SPDX-License-Identifier: GPL-3.0-or-later

// Measures, from outside, how long programs take from process start until
// their first top-level window is first drawn, and their peak resident
// memory once it is drawn. It needs a running X server with a window manager
// and carries no knowledge of the programs it starts.
//
// Method: the tool listens for windows created on the root window and puts
// an XDamage monitor on each at once, before its owner can map it (mapping
// goes through the window manager first). The first damage report on a
// window whose _NET_WM_PID is the started process marks the first paint;
// the clock runs from just before the process is spawned. After a short
// settling time VmHWM is read from /proc, then the process is terminated.
//
// Usage: firstpaint [--runs N] [--settle-ms MS] [--timeout-ms MS] [--verbose]
//                   NAME=PROGRAM ...
// The programs are run in turns (one run of each per round, the starting
// program rotating), so that slow drifts of the machine hit all alike. The
// first program is the subject; the others are the floors it is compared to.

#include "statistics.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Program
{
    std::string name;
    std::string path;
    std::vector<double> startupMs;
    std::vector<double> cpuMs;
    std::vector<double> peakKib;
};

struct Options
{
    int runs = 30;
    int settleMs = 300;
    int timeoutMs = 10000;
    bool verbose = false;
    std::vector<Program> programs;
};

struct RunResult
{
    double startupMs = 0;
    double cpuMs = 0;
    double peakKib = 0;
};

class XSession
{
public:
    XSession()
    {
        m_conn = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_conn))
            throw std::runtime_error("cannot connect to the X server (DISPLAY?)");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;

        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(m_conn, &xcb_damage_id);
        if (!ext || !ext->present)
            throw std::runtime_error("the X server has no DAMAGE extension");
        m_damageEvent = ext->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(
            m_conn, xcb_damage_query_version(m_conn, 1, 1), nullptr));

        m_pidAtom = internAtom("_NET_WM_PID");

        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_conn, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_conn);
    }

    ~XSession() { xcb_disconnect(m_conn); }

    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Starts the program and waits for the first paint of a window it owns.
    std::optional<RunResult> run(const std::string &path, const Options &opt)
    {
        drain();
        m_damages.clear();

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char *argv[] = {const_cast<char *>(path.c_str()), nullptr};

        pid_t pid = 0;
        const Clock::time_point start = Clock::now();
        const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            std::fprintf(
                stderr, "firstpaint: cannot start %s: %s\n", path.c_str(), std::strerror(rc));
            return std::nullopt;
        }

        std::optional<Clock::time_point> painted = waitForPaint(pid, start, opt.timeoutMs);
        std::optional<RunResult> result;
        if (painted) {
            RunResult r;
            r.cpuMs = readCpuMs(pid);
            settle(opt.settleMs);
            r.startupMs = std::chrono::duration<double, std::milli>(*painted - start).count();
            r.peakKib = readPeakKib(pid);
            result = r;
        } else {
            std::fprintf(stderr, "firstpaint: %s showed no painted window in time\n", path.c_str());
        }
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        // Let the window manager unmanage the window before the next run.
        settle(50);
        return result;
    }

private:
    xcb_atom_t internAtom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_conn,
            xcb_intern_atom(m_conn, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    std::optional<pid_t> windowPid(xcb_window_t window)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(m_conn,
            xcb_get_property(m_conn, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        std::optional<pid_t> pid;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
            pid = static_cast<pid_t>(*static_cast<uint32_t *>(xcb_get_property_value(reply)));
        free(reply);
        return pid;
    }

    // Returns true when the event was the first paint of the program's window.
    bool handle(xcb_generic_event_t *event, pid_t pid)
    {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto *create = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (create->parent == m_root && !m_damages.count(create->window)) {
                const xcb_damage_damage_t damage = xcb_generate_id(m_conn);
                xcb_damage_create(
                    m_conn, damage, create->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(m_conn);
                m_damages[create->window] = damage;
            }
        } else if (type == m_damageEvent) {
            auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            if (windowPid(notify->drawable) == pid)
                return true;
            // Someone else's window, e.g. the window manager's frame.
            xcb_damage_destroy(m_conn, notify->damage);
            m_damages.erase(notify->drawable);
            xcb_flush(m_conn);
        }
        return false;
    }

    std::optional<Clock::time_point> waitForPaint(pid_t pid, Clock::time_point start, int timeoutMs)
    {
        const Clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs);
        pollfd pfd {xcb_get_file_descriptor(m_conn), POLLIN, 0};
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_conn)) {
                const Clock::time_point seen = Clock::now();
                const bool painted = handle(event, pid);
                free(event);
                if (painted)
                    return seen;
            }
            if (xcb_connection_has_error(m_conn))
                return std::nullopt;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                return std::nullopt; // Ended without a window.
            poll(&pfd, 1, 20);
        }
        return std::nullopt;
    }

    // Keeps reading (and dropping) events for a while.
    void settle(int ms)
    {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
        pollfd pfd {xcb_get_file_descriptor(m_conn), POLLIN, 0};
        for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) {
            drain();
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
            poll(&pfd, 1, static_cast<int>(left.count()) + 1);
        }
        drain();
    }

    void drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_conn))
            free(event);
    }

    // CPU time of all threads so far, from the scheduler's own accounting
    // (microsecond resolution, unlike the 10 ms ticks of /proc/<pid>/stat).
    static double readCpuMs(pid_t pid)
    {
        double total = 0;
        const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
        std::error_code ec;
        for (const auto &task : std::filesystem::directory_iterator(tasks, ec)) {
            std::ifstream sched(task.path() / "sched");
            std::string line;
            while (std::getline(sched, line)) {
                if (line.rfind("se.sum_exec_runtime", 0) == 0) {
                    total += std::atof(line.substr(line.find(':') + 1).c_str());
                    break;
                }
            }
        }
        return total;
    }

    static double readPeakKib(pid_t pid)
    {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string key;
        while (status >> key) {
            if (key == "VmHWM:") {
                double kib = 0;
                status >> kib;
                return kib;
            }
            status.ignore(1 << 12, '\n');
        }
        return 0;
    }

    xcb_connection_t *m_conn = nullptr;
    xcb_window_t m_root = 0;
    uint8_t m_damageEvent = 0;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    std::map<xcb_window_t, xcb_damage_damage_t> m_damages;
};

Options parseOptions(int argc, char *argv[])
{
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() {
            if (i + 1 >= argc)
                throw std::runtime_error("missing value after " + arg);
            return std::atoi(argv[++i]);
        };
        if (arg == "--runs")
            opt.runs = value();
        else if (arg == "--settle-ms")
            opt.settleMs = value();
        else if (arg == "--timeout-ms")
            opt.timeoutMs = value();
        else if (arg == "--verbose")
            opt.verbose = true;
        else if (const size_t eq = arg.find('='); eq != std::string::npos && eq > 0)
            opt.programs.push_back({arg.substr(0, eq), arg.substr(eq + 1), {}, {}, {}});
        else
            throw std::runtime_error("unexpected argument " + arg);
    }
    if (opt.programs.empty() || opt.runs < 1)
        throw std::runtime_error("usage: firstpaint [--runs N] [--settle-ms MS] "
                                 "[--timeout-ms MS] [--verbose] NAME=PROGRAM ...");
    return opt;
}

int measure(Options &opt)
{
    XSession x;
    const size_t count = opt.programs.size();
    // One untimed run of each first, so that every program starts from warm
    // file caches.
    for (Program &p : opt.programs)
        x.run(p.path, opt);

    // Paired ratios: subject over each floor within the same round.
    std::vector<std::vector<double>> startupRatios(count), cpuRatios(count), peakDiffs(count);
    int failures = 0;
    for (int round = 0; round < opt.runs; ++round) {
        std::vector<std::optional<RunResult>> results(count);
        for (size_t k = 0; k < count; ++k) {
            const size_t index = (round + k) % count;
            Program &p = opt.programs[index];
            results[index] = x.run(p.path, opt);
            if (!results[index]) {
                ++failures;
                continue;
            }
            p.startupMs.push_back(results[index]->startupMs);
            p.cpuMs.push_back(results[index]->cpuMs);
            p.peakKib.push_back(results[index]->peakKib);
            if (opt.verbose)
                std::fprintf(stderr, "run %d %s %.2f ms, cpu %.2f ms, %.0f KiB\n", round,
                    p.name.c_str(), results[index]->startupMs, results[index]->cpuMs,
                    results[index]->peakKib);
        }
        for (size_t k = 1; k < count; ++k) {
            if (results[0] && results[k]) {
                startupRatios[k].push_back(results[0]->startupMs / results[k]->startupMs);
                cpuRatios[k].push_back(results[0]->cpuMs / results[k]->cpuMs);
                peakDiffs[k].push_back(results[0]->peakKib - results[k]->peakKib);
            }
        }
    }

    for (const Program &p : opt.programs) {
        std::printf("startup_ms %s median %.2f q1 %.2f q3 %.2f n %zu\n", p.name.c_str(),
            median(p.startupMs), quantile(p.startupMs, 0.25), quantile(p.startupMs, 0.75),
            p.startupMs.size());
        std::printf("cpu_ms %s median %.2f q1 %.2f q3 %.2f n %zu\n", p.name.c_str(),
            median(p.cpuMs), quantile(p.cpuMs, 0.25), quantile(p.cpuMs, 0.75), p.cpuMs.size());
        std::printf("peak_kib %s median %.0f min %.0f max %.0f n %zu\n", p.name.c_str(),
            median(p.peakKib), quantile(p.peakKib, 0), quantile(p.peakKib, 1), p.peakKib.size());
    }
    for (size_t k = 1; k < count; ++k) {
        const std::string pair = opt.programs[0].name + "/" + opt.programs[k].name;
        std::printf("startup_ratio %s median %.3f q1 %.3f q3 %.3f n %zu\n", pair.c_str(),
            median(startupRatios[k]), quantile(startupRatios[k], 0.25),
            quantile(startupRatios[k], 0.75), startupRatios[k].size());
        std::printf("cpu_ratio %s median %.3f q1 %.3f q3 %.3f n %zu\n", pair.c_str(),
            median(cpuRatios[k]), quantile(cpuRatios[k], 0.25), quantile(cpuRatios[k], 0.75),
            cpuRatios[k].size());
        std::printf("peak_diff_kib %s median %.0f n %zu\n", pair.c_str(), median(peakDiffs[k]),
            peakDiffs[k].size());
    }
    if (failures)
        std::printf("failed_runs %d\n", failures);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    try {
        Options opt = parseOptions(argc, argv);
        return measure(opt);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "firstpaint: %s\n", e.what());
        return 2;
    }
}
