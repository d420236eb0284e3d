#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the benchmarks against their floors and prints one line per figure,
# each as a ratio to a floor measured in the same run. Measures, asserts
# nothing. Usage: tools/bench.sh [BUILD_DIR]   (default: build-bench)
#
#   BENCH_RUNS        start-up runs of each program (default 40)
#   BENCH_INSTR_RUNS  start-up runs under callgrind after one warm-up (default 1; they agree
#                     to about 0.1 %)
#   BENCH_KEY_ROUNDS  starts of each program for the key-to-paint figure (default 8)
#   BENCH_KEYS        digits typed and measured per start (default 16)
#
# Start-up and memory are taken from outside, by bench/firstpaint, under a
# private Xvfb with openbox, the environment pinned so that every program
# loads the same plugins: C.UTF-8, xcb, no desktop theme, no session bus
# (and so no accessibility bridge), a fresh HOME. The keystroke runs on the
# offscreen platform in the same pinned environment. Key to paint is taken
# from outside as well, by bench/keypaint on the same kind of desktop: real
# keys through XTest, repaints through DAMAGE.
set -eu

build=${1:-build-bench}
runs=${BENCH_RUNS:-40}
instr_runs=${BENCH_INSTR_RUNS:-1}
key_rounds=${BENCH_KEY_ROUNDS:-8}
keys=${BENCH_KEYS:-16}
program="$build/app/stundenwandler"
floor_controls="$build/bench/floor_controls"
floor_bare="$build/bench/floor_bare"
firstpaint="$build/bench/firstpaint"
keystroke="$build/bench/bench_keystroke"
floor_converter="$build/bench/floor_converter"
keypaint="$build/bench/keypaint"

for f in "$program" "$floor_controls" "$floor_bare" "$firstpaint" "$keystroke" \
    "$floor_converter" "$keypaint"; do
    if [ ! -x "$f" ]; then
        echo "bench: $f is missing; build with -DSTUNDENWANDLER_BENCH=ON first" >&2
        exit 1
    fi
done

desktop="$(dirname "$0")/test_desktop.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"

# Pinned environment for everything measured.
pinned() {
    env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
        LANG=C.UTF-8 DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" "$@"
}

# The programs measured run on a private Xvfb with openbox, one desktop per
# command. The desktop adds DISPLAY and XAUTHORITY to the pinned environment.
on_desktop() {
    pinned QT_QPA_PLATFORM=xcb python3 "$desktop" --size 1280x1024 -- "$@"
}

echo "Stundenwandler benchmarks ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"

# Start-up to the first painted window, and peak memory once it is drawn.
on_desktop "$firstpaint" --runs "$runs" \
    program="$program" controls="$floor_controls" bare="$floor_bare" >"$work/startup.txt"

# Start-up in instructions, which machine load does not change: each program
# runs under callgrind and is ended at its first paint (callgrind writes its
# counts on the way out). Wrapper scripts keep the pid, so _NET_WM_PID still
# names the started process.
mkdir -p "$work/cg"
for side in program controls bare; do
    case $side in
        program) target=$program ;;
        controls) target=$floor_controls ;;
        bare) target=$floor_bare ;;
    esac
    cat >"$work/cg-$side.sh" <<WRAPPER
#!/bin/sh
exec valgrind --tool=callgrind --callgrind-out-file="$work/cg/$side.%p.out" "$(realpath "$target")"
WRAPPER
    chmod +x "$work/cg-$side.sh"
done
on_desktop "$firstpaint" --runs "$instr_runs" \
    --settle-ms 0 --timeout-ms 120000 \
    program="$work/cg-program.sh" controls="$work/cg-controls.sh" bare="$work/cg-bare.sh" \
    >/dev/null
for side in program controls bare; do
    for f in "$work/cg/$side".*.out; do
        [ -e "$f" ] && sed -n "s/^totals: *\([0-9]*\).*/startup_instr $side \1/p" "$f"
    done
done >"$work/startup-instr.txt"

# One keystroke: wall time (QBENCHMARK's own repetition) and instructions.
pinned QT_QPA_PLATFORM=offscreen "$keystroke" -median 7 -iterations 200 \
    -o "$work/keys-wall.csv,csv" >/dev/null 2>&1 || true
pinned QT_QPA_PLATFORM=offscreen "$keystroke" -callgrind -iterations 50 \
    -o "$work/keys-instr.csv,csv" >/dev/null 2>&1 || true

# Key to paint: digits typed through the X server into the first clock field,
# until the last repaint of that field, its row's other field and the totals.
on_desktop "$keypaint" --rounds "$key_rounds" --keys "$keys" \
    program="$program" floor="$floor_converter" >"$work/keypaint.txt"

awk -v runs="$runs" -v key_rounds="$key_rounds" '
    # keypaint: "<figure> <name> median <v> q1 <v> q3 <v> n <v>", "incomplete_keys <name> <n>"
    FILENAME ~ /keypaint/ {
        if ($1 == "incomplete_keys") incomplete[$2] = $3
        else if ($1 == "failed_runs") key_failed = $2
        else { kp[$1, $2] = $4; kq1[$1, $2] = $6; kq3[$1, $2] = $8; kn[$1, $2] = $10 }
        next
    }
    # Callgrind totals, one line per run: keep the smallest (runs agree).
    FILENAME ~ /startup-instr/ {
        if (!(($2) in instr) || $3 < instr[$2]) instr[$2] = $3
        next
    }
    # firstpaint: "<figure> <name> median <v> q1 <v> q3 <v> n <v>"
    /^failed_runs/ { failed = $2; next }
    FILENAME ~ /startup/ { value[$1, $2] = $4; q1[$1, $2] = $6; q3[$1, $2] = $8; next }
    # QtTest csv: "function","tag","metric",per iteration,total,iterations
    FILENAME ~ /keys-/ {
        split($0, f, ",")
        fn = f[1]; gsub(/"/, "", fn)
        kind = FILENAME ~ /instr/ ? "instr" : "wall"
        keys[kind, fn] = f[4] / 2        # two keystrokes per iteration
        next
    }
    function ratio(a, b) { return b > 0 ? sprintf("%.3f", a / b) : "n/a" }
    END {
        p = "program"; c = "controls"; b = "bare"
        printf "startup (wall, to first paint)  program %.1f ms  controls floor %.1f ms  bare %.1f ms  ratio %s x controls (paired IQR %s-%s; fastest quarter %s x; goal <= 1.10), %s x bare  [median of %d runs each]\n",
            value["startup_ms", p], value["startup_ms", c], value["startup_ms", b],
            value["startup_ratio", p "/" c], q1["startup_ratio", p "/" c], q3["startup_ratio", p "/" c],
            ratio(q1["startup_ms", p], q1["startup_ms", c]),
            value["startup_ratio", p "/" b], runs
        printf "startup (cpu, to first paint)   program %.1f ms  controls floor %.1f ms  bare %.1f ms  ratio %s x controls (paired IQR %s-%s), %s x bare\n",
            value["cpu_ms", p], value["cpu_ms", c], value["cpu_ms", b],
            value["cpu_ratio", p "/" c], q1["cpu_ratio", p "/" c], q3["cpu_ratio", p "/" c],
            value["cpu_ratio", p "/" b]
        if ((p in instr) && (c in instr) && (b in instr))
            printf "startup (instructions to paint) program %.1f M  controls floor %.1f M  bare %.1f M  ratio %s x controls, %s x bare  [callgrind]\n",
                instr[p] / 1e6, instr[c] / 1e6, instr[b] / 1e6, ratio(instr[p], instr[c]), ratio(instr[p], instr[b])
        else
            print "startup (instructions to paint) not measured (callgrind runs failed)"
        printf "peak memory (VmHWM after paint) program %.1f MiB  controls floor %.1f MiB  bare %.1f MiB  program - controls %+.2f MiB (goal <= +2), ratio %s x controls, %s x bare\n",
            value["peak_kib", p] / 1024, value["peak_kib", c] / 1024, value["peak_kib", b] / 1024,
            value["peak_diff_kib", p "/" c] / 1024,
            ratio(value["peak_kib", p], value["peak_kib", c]), ratio(value["peak_kib", p], value["peak_kib", b])
        if (("instr", "converterWindow") in keys)
            printf "keystroke (instructions)        program %d  plain QLineEdit %d  ratio %s x (goal <= 3)  [callgrind, per keystroke]\n",
                keys["instr", "converterWindow"], keys["instr", "plainLineEdit"],
                ratio(keys["instr", "converterWindow"], keys["instr", "plainLineEdit"])
        else
            print "keystroke (instructions)        not measured (bench_keystroke -callgrind failed)"
        if (("wall", "converterWindow") in keys)
            printf "keystroke (wall)                program %.1f us  plain QLineEdit %.1f us  ratio %s x  [QBENCHMARK, 200 iterations, median of 7]\n",
                keys["wall", "converterWindow"] * 1000, keys["wall", "plainLineEdit"] * 1000,
                ratio(keys["wall", "converterWindow"], keys["wall", "plainLineEdit"])
        else
            print "keystroke (wall)                not measured (bench_keystroke failed)"
        if (("keypaint_ms", p) in kp)
            printf "key to paint (wall, XTest)      program %.2f ms (IQR %.2f-%.2f)  plain Qt floor %.2f ms (IQR %.2f-%.2f)  ratio %.3f x (paired IQR %.3f-%.3f)  [%d keys each over %d starts]\n",
                kp["keypaint_ms", p], kq1["keypaint_ms", p], kq3["keypaint_ms", p],
                kp["keypaint_ms", "floor"], kq1["keypaint_ms", "floor"], kq3["keypaint_ms", "floor"],
                kp["keypaint_ratio", p "/floor"], kq1["keypaint_ratio", p "/floor"], kq3["keypaint_ratio", p "/floor"],
                kn["keypaint_ms", p], key_rounds
        else
            print "key to paint (wall, XTest)      not measured (keypaint failed)"
        if (failed)
            printf "warning: %d start-up runs showed no painted window and were left out\n", failed
        if (key_failed)
            printf "warning: %d key-to-paint starts showed no painted window and were left out\n", key_failed
        if (incomplete[p] + incomplete["floor"] > 0)
            printf "warning: %d keys of the program, %d of the floor left a field of the row or a total unpainted and were left out\n",
                incomplete[p], incomplete["floor"]
    }
' "$work/startup.txt" "$work/startup-instr.txt" "$work/keys-wall.csv" "$work/keys-instr.csv" \
    "$work/keypaint.txt"
