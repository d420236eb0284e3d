// SPDX-License-Identifier: GPL-3.0-or-later

// Measures, from outside, how long a typed digit takes to reach the screen:
// from the moment a real key is sent through the X server until the last
// repaint of the field it edits, the other field of its row and both
// totals. It needs a running X server with a window manager, XTest and
// DAMAGE, and knows only the window's layout (shared by the converter and
// its floor), not the programs.
//
// Method: the program is started and its window found as bench/firstpaint
// finds it (an XDamage monitor on every new top-level window, the first
// damage on a window whose _NET_WM_PID is the started process). Once the
// window has been quiet for a while, the first clock field is clicked
// through XTest, End and four times Left put the caret on the first hour
// digit, and digits are typed, four per round trip ("0830", then back with
// Left and "1745", and so on), so that every key changes the row and the
// totals. For each digit the clock starts just before the key press is
// sent (press and release go together); every damage report on the window
// that overlaps one of the four fields moves the end, until no such report
// has come for the settle time. The time of the last one is the figure.
// Keys after which any of the four fields got no damage are counted as
// incomplete. The first round trip of every start is not measured.
//
// Usage: keypaint [--rounds N] [--keys N] [--settle-ms MS] [--timeout-ms MS]
//                 [--verbose] NAME=PROGRAM ...
// Every round starts each program once (the starting program rotating) and
// types --keys digits into it. The first program is the subject; the ratio
// to each floor is the median over the rounds of the ratio of the two
// programs' medians within the round.

#include "statistics.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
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

struct Rect
{
    int x, y, w, h;

    bool overlaps(const xcb_rectangle_t &r) const
    {
        return r.x < x + w && x < r.x + r.width && r.y < y + h && y < r.y + r.height;
    }
};

// The converter's layout in window coordinates (the group box at 8,8; the
// fields 60 x 21): the first row's clock and industrial fields, then the
// two totals.
constexpr std::array<Rect, 4> watched {{
    {32, 48, 60, 21},
    {125, 48, 60, 21},
    {32, 326, 60, 21},
    {125, 326, 60, 21},
}};
const Rect &typedField = watched[0];

// Each string overwrites the digits of the one before, cell by cell.
constexpr std::array<const char *, 2> digitRuns {"0830", "1745"};

// Longer than a caret blink's half period (QStyleHints::cursorFlashTime
// is a whole period, 1000 ms by default).
constexpr int blinkWaitMs = 700;

// Keysyms of the keys sent besides the digits.
constexpr xcb_keysym_t keysymLeft = 0xff51;
constexpr xcb_keysym_t keysymEnd = 0xff57;

struct Program
{
    std::string name;
    std::string path;
    std::vector<double> lastMs; // key to the last paint
    std::vector<double> firstMs; // key to the first paint
    int incomplete = 0;
};

struct Options
{
    int rounds = 10;
    int keys = 24;
    int settleMs = 100;
    int timeoutMs = 10000;
    bool verbose = false;
    std::vector<Program> programs;
};

struct KeyResult
{
    double firstMs = 0;
    double lastMs = 0;
    bool complete = false;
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

        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_conn, &xcb_damage_id);
        if (!damage || !damage->present)
            throw std::runtime_error("the X server has no DAMAGE extension");
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(
            m_conn, xcb_damage_query_version(m_conn, 1, 1), nullptr));

        const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(m_conn, &xcb_test_id);
        if (!xtest || !xtest->present)
            throw std::runtime_error("the X server has no XTEST extension");

        m_pidAtom = internAtom("_NET_WM_PID");
        readKeyboardMapping();

        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_conn, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_conn);
    }

    ~XSession() { xcb_disconnect(m_conn); }

    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Starts the program, types into its first clock field and returns the
    // measured keys, the first round trip left out.
    std::optional<std::vector<KeyResult>> run(const std::string &path, const Options &opt)
    {
        drain();
        forgetWindows();

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char *argv[] = {const_cast<char *>(path.c_str()), nullptr};
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            std::fprintf(
                stderr, "keypaint: cannot start %s: %s\n", path.c_str(), std::strerror(rc));
            return std::nullopt;
        }

        std::optional<std::vector<KeyResult>> results;
        if (waitForWindow(pid, opt.timeoutMs)) {
            // Start-up paints, the window manager's mapping and activation.
            waitQuiet(300);
            results = type(opt);
        } else {
            std::fprintf(stderr, "keypaint: %s showed no painted window in time\n", path.c_str());
        }
        forgetWindows();
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        // Let the window manager unmanage the window before the next run.
        waitQuiet(50);
        return results;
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

    void readKeyboardMapping()
    {
        const xcb_setup_t *setup = xcb_get_setup(m_conn);
        const uint8_t first = setup->min_keycode;
        const int count = setup->max_keycode - first + 1;
        xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(
            m_conn, xcb_get_keyboard_mapping(m_conn, first, static_cast<uint8_t>(count)), nullptr);
        if (!reply)
            throw std::runtime_error("cannot read the keyboard mapping");
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int perCode = reply->keysyms_per_keycode;
        // The unshifted keysym of each keycode; the first keycode wins.
        for (int i = count - 1; i >= 0; --i) {
            if (perCode > 0 && syms[i * perCode] != 0)
                m_keycodes[syms[i * perCode]] = static_cast<xcb_keycode_t>(first + i);
        }
        free(reply);
        for (xcb_keysym_t sym = '0'; sym <= '9'; ++sym)
            keycodeOf(sym);
        keycodeOf(keysymLeft);
        keycodeOf(keysymEnd);
    }

    xcb_keycode_t keycodeOf(xcb_keysym_t sym) const
    {
        const auto it = m_keycodes.find(sym);
        if (it == m_keycodes.end())
            throw std::runtime_error("no key for keysym " + std::to_string(sym));
        return it->second;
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

    void forgetWindows()
    {
        for (const auto &[window, damage] : m_damages)
            xcb_damage_destroy(m_conn, damage);
        m_damages.clear();
        m_window = XCB_NONE;
        xcb_flush(m_conn);
        drain();
    }

    // Every new top-level window gets a monitor that reports each damaged
    // rectangle; the program's window is the first of them painted by it.
    // Returns the damaged area when the event was a paint of that window.
    std::optional<xcb_rectangle_t> handle(xcb_generic_event_t *event, pid_t pid)
    {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto *create = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (m_window == XCB_NONE && create->parent == m_root &&
                !m_damages.count(create->window)) {
                const xcb_damage_damage_t damage = xcb_generate_id(m_conn);
                xcb_damage_create(
                    m_conn, damage, create->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                xcb_flush(m_conn);
                m_damages[create->window] = damage;
            }
        } else if (type == m_damageEvent) {
            auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
            if (notify->drawable == m_window)
                return notify->area;
            if (m_window == XCB_NONE && m_damages.count(notify->drawable)) {
                if (windowPid(notify->drawable) == pid) {
                    m_window = notify->drawable;
                    return notify->area;
                }
                // Someone else's window, e.g. the window manager's frame.
                xcb_damage_destroy(m_conn, notify->damage);
                m_damages.erase(notify->drawable);
                xcb_flush(m_conn);
            }
        }
        return std::nullopt;
    }

    bool waitForWindow(pid_t pid, int timeoutMs)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        pollfd pfd {xcb_get_file_descriptor(m_conn), POLLIN, 0};
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_conn)) {
                handle(event, pid);
                free(event);
                if (m_window != XCB_NONE)
                    return true;
            }
            if (xcb_connection_has_error(m_conn))
                return false;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                return false; // Ended without a window.
            poll(&pfd, 1, 20);
        }
        return false;
    }

    // Reads events until the window has had no damage for `quietMs` (before
    // the first damage: for `firstMs`), and at most `timeoutMs` in all.
    // `onPaint` sees each damaged rectangle of the window with the time it
    // was read.
    template<typename OnPaint> void watch(int firstMs, int quietMs, int timeoutMs, OnPaint onPaint)
    {
        const Clock::time_point start = Clock::now();
        const Clock::time_point limit = start + std::chrono::milliseconds(timeoutMs);
        Clock::time_point quietUntil = start + std::chrono::milliseconds(firstMs);
        pollfd pfd {xcb_get_file_descriptor(m_conn), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_conn)) {
                const Clock::time_point seen = Clock::now();
                if (const std::optional<xcb_rectangle_t> area = handle(event, 0)) {
                    quietUntil = seen + std::chrono::milliseconds(quietMs);
                    onPaint(*area, seen);
                }
                free(event);
            }
            const Clock::time_point now = Clock::now();
            const Clock::time_point until = std::min(quietUntil, limit);
            if (now >= until || xcb_connection_has_error(m_conn))
                return;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
            poll(&pfd, 1, static_cast<int>(left.count()) + 1);
        }
    }

    void waitQuiet(int quietMs)
    {
        const auto anyPaint = [](const xcb_rectangle_t &, Clock::time_point) {
            // Only the quiet after it matters.
        };
        watch(quietMs, quietMs, 5000, anyPaint);
    }

    void sendKey(xcb_keysym_t sym)
    {
        const xcb_keycode_t code = keycodeOf(sym);
        xcb_test_fake_input(m_conn, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_conn, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_conn);
    }

    void click(int16_t x, int16_t y)
    {
        xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
            m_conn, xcb_translate_coordinates(m_conn, m_window, m_root, x, y), nullptr);
        if (!reply)
            return;
        xcb_test_fake_input(
            m_conn, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, reply->dst_x, reply->dst_y, 0);
        xcb_test_fake_input(m_conn, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_conn, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_conn);
        free(reply);
    }

    // A key whose effect is not measured, followed by a quiet spell.
    void moveKey(xcb_keysym_t sym, const Options &opt)
    {
        sendKey(sym);
        waitQuiet(opt.settleMs);
    }

    KeyResult measureKey(xcb_keysym_t sym, const Options &opt)
    {
        // The caret of the focused field blinks every half second, and not
        // every field starts its blink anew on a key. Sent right after a
        // blink, the key has its settle time to itself.
        const auto blink = [](const xcb_rectangle_t &, Clock::time_point) {
            // Only that one came matters.
        };
        watch(blinkWaitMs, 2, blinkWaitMs, blink);

        std::array<bool, watched.size()> painted {};
        std::optional<Clock::time_point> first, last;
        const Clock::time_point sent = Clock::now();
        sendKey(sym);
        // The first paint may take long on a loaded machine; after it, the
        // settle time decides. Any paint of the window keeps it unsettled.
        watch(2000, opt.settleMs, 5000, [&](const xcb_rectangle_t &area, Clock::time_point at) {
            if (opt.verbose)
                std::fprintf(stderr, "  key %c: +%.2f ms paint %d,%d %dx%d\n", char(sym),
                    std::chrono::duration<double, std::milli>(at - sent).count(), area.x, area.y,
                    area.width, area.height);
            bool ours = false;
            for (size_t i = 0; i < watched.size(); ++i) {
                if (watched[i].overlaps(area)) {
                    painted[i] = true;
                    ours = true;
                }
            }
            if (!ours)
                return;
            if (!first)
                first = at;
            last = at;
        });
        KeyResult r;
        if (first) {
            r.firstMs = std::chrono::duration<double, std::milli>(*first - sent).count();
            r.lastMs = std::chrono::duration<double, std::milli>(*last - sent).count();
        }
        r.complete = std::all_of(painted.begin(), painted.end(), [](bool p) { return p; });
        return r;
    }

    std::vector<KeyResult> type(const Options &opt)
    {
        // Focus by click, then the caret onto the first hour digit.
        click(static_cast<int16_t>(typedField.x + typedField.w / 2),
            static_cast<int16_t>(typedField.y + typedField.h / 2));
        waitQuiet(opt.settleMs);
        moveKey(keysymEnd, opt);
        for (int i = 0; i < 4; ++i)
            moveKey(keysymLeft, opt);

        std::vector<KeyResult> results;
        const int digitsPerRun = static_cast<int>(std::strlen(digitRuns[0]));
        const int warmUp = digitsPerRun;
        for (int n = 0; n < warmUp + opt.keys; ++n) {
            const int inRun = n % digitsPerRun;
            const char digit = digitRuns[(n / digitsPerRun) % digitRuns.size()][inRun];
            // The quiet spell after a measured key is its settle time.
            const KeyResult r = measureKey(static_cast<xcb_keysym_t>(digit), opt);
            if (n >= warmUp)
                results.push_back(r);
            if (inRun == digitsPerRun - 1) {
                for (int i = 0; i < digitsPerRun; ++i)
                    moveKey(keysymLeft, opt);
            }
        }
        return results;
    }

    void drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_conn))
            free(event);
    }

    xcb_connection_t *m_conn = nullptr;
    xcb_window_t m_root = 0;
    uint8_t m_damageEvent = 0;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    std::map<xcb_keysym_t, xcb_keycode_t> m_keycodes;
    std::map<xcb_window_t, xcb_damage_damage_t> m_damages;
    xcb_window_t m_window = XCB_NONE;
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
        if (arg == "--rounds")
            opt.rounds = value();
        else if (arg == "--keys")
            opt.keys = value();
        else if (arg == "--settle-ms")
            opt.settleMs = value();
        else if (arg == "--timeout-ms")
            opt.timeoutMs = value();
        else if (arg == "--verbose")
            opt.verbose = true;
        else if (const size_t eq = arg.find('='); eq != std::string::npos && eq > 0)
            opt.programs.push_back({arg.substr(0, eq), arg.substr(eq + 1), {}, {}, 0});
        else
            throw std::runtime_error("unexpected argument " + arg);
    }
    if (opt.programs.empty() || opt.rounds < 1 || opt.keys < 1 || opt.settleMs < 1)
        throw std::runtime_error("usage: keypaint [--rounds N] [--keys N] [--settle-ms MS] "
                                 "[--timeout-ms MS] [--verbose] NAME=PROGRAM ...");
    return opt;
}

void print(const char *figure, const std::string &name, const std::vector<double> &values)
{
    std::printf("%s %s median %.2f q1 %.2f q3 %.2f n %zu\n", figure, name.c_str(), median(values),
        quantile(values, 0.25), quantile(values, 0.75), values.size());
}

int measure(Options &opt)
{
    XSession x;
    const size_t count = opt.programs.size();
    std::vector<std::vector<double>> ratios(count);
    int failures = 0;
    for (int round = 0; round < opt.rounds; ++round) {
        std::vector<std::optional<double>> medians(count);
        for (size_t k = 0; k < count; ++k) {
            const size_t index = (round + k) % count;
            Program &p = opt.programs[index];
            const std::optional<std::vector<KeyResult>> keys = x.run(p.path, opt);
            if (!keys) {
                ++failures;
                continue;
            }
            std::vector<double> lastMs;
            for (const KeyResult &key : *keys) {
                if (!key.complete) {
                    ++p.incomplete;
                    continue;
                }
                lastMs.push_back(key.lastMs);
                p.lastMs.push_back(key.lastMs);
                p.firstMs.push_back(key.firstMs);
                if (opt.verbose)
                    std::fprintf(stderr, "round %d %s key %.2f ms (first paint %.2f ms)\n", round,
                        p.name.c_str(), key.lastMs, key.firstMs);
            }
            if (!lastMs.empty())
                medians[index] = median(lastMs);
        }
        for (size_t k = 1; k < count; ++k) {
            if (medians[0] && medians[k] && *medians[k] > 0)
                ratios[k].push_back(*medians[0] / *medians[k]);
        }
    }

    for (const Program &p : opt.programs) {
        print("keypaint_ms", p.name, p.lastMs);
        print("keyfirstpaint_ms", p.name, p.firstMs);
        std::printf("incomplete_keys %s %d\n", p.name.c_str(), p.incomplete);
    }
    for (size_t k = 1; k < count; ++k)
        print("keypaint_ratio", opt.programs[0].name + "/" + opt.programs[k].name, ratios[k]);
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
        std::fprintf(stderr, "keypaint: %s\n", e.what());
        return 2;
    }
}
