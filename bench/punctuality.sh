#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How punctual the real program is and how often it wakes when it has nothing to do, beside a
# reference that sleeps to each minute with clock_nanosleep and forks the same command.
#
# On one Xvfb display it runs, for MINUTES minutes (default 10):
#   - the reference (bench/punctuality/minute_reference.c);
#   - for TimeUpdateInterval=5 and =60, a program with a private item due every minute, and an idle
#     program with no schedule at all.
# Each due item and the reference start bench/punctuality/stamp.c, which notes CLOCK_REALTIME first
# thing. Printed: each starter's lateness after the minute (median and maximum, milliseconds), and
# for the idle programs a minute: the voluntary context switches of all their threads (from
# /proc/PID/task/*/status) and the wake-ups, that is the times the program left its sleep (the
# switches looked at every 50 ms; a run of busy looks is one wake-up, since a wake-up that talks to
# the X server waits for its replies several times). The load average before and after is printed
# too: the machine may be shared. Not part of CI.
#
#   bench/punctuality.sh [MINUTES]
#
# Environment: BUILD (build), MARVEND (the program; default BUILD/src/ui/marvend), CLI (marvend-cli),
# DISPLAY_NUMBER (52).
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-10}
build=${BUILD:-build}
marvend=$(realpath "${MARVEND:-$build/src/ui/marvend}")
cli=$(realpath "${CLI:-$build/src/cli/marvend-cli}")
display=:${DISPLAY_NUMBER:-52}

work=$(mktemp -d /tmp/marvend-punctuality-XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -Wall -o "$work/stamp" bench/punctuality/stamp.c
cc -O2 -Wall -o "$work/minute_reference" bench/punctuality/minute_reference.c
stamps="$work/stamps"

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1

# start_program NAME INTERVAL [SCHEDULE]: a program with its own configuration and runtime
# directories, so that the copies do not find each other.
start_program() {
    local name=$1 interval=$2 schedule=${3:-}
    local home="$work/$name"
    mkdir -p -m 700 "$home"
    printf '[Settings]\nTimeUpdateInterval=%s\n[Options]\nLoadOnStartup=NO\n' "$interval" \
        >"$home/MARVEND.INI"
    # shellcheck disable=SC2086
    env -u FAKETIME DISPLAY="$display" MARVEND_HOME="$home" XDG_RUNTIME_DIR="$home" \
        "$marvend" $schedule >"$home/out.log" 2>&1 &
    pids+=($!)
    echo $! >"$home/pid"
}

for interval in 5 60; do
    schedule="$work/busy$interval.MVD"
    "$cli" new "$schedule" --private >/dev/null
    "$cli" add "$schedule" --date "$(date +%m/%d/%y)" --time 00:00 --repeat 1 --until 23:59 \
        --weekly Sun,Mon,Tue,Wed,Thu,Fri,Sat \
        --command "$work/stamp $stamps marvend-interval-$interval" >/dev/null
    start_program "busy$interval" "$interval" "$schedule"
    start_program "idle$interval" "$interval"
done
"$work/minute_reference" "$work/stamp" "$stamps" reference &
pids+=($!)

# Measured from two seconds into the next minute, once every program has settled.
sleep $((62 - $(date +%s) % 60))
begin=$(date +%s)
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
python3 - "$((minutes * 60))" "idle5=$(cat "$work/idle5/pid")" "idle60=$(cat "$work/idle60/pid")" <<'PYTHON'
import glob, sys, time

seconds = float(sys.argv[1])
programs = dict(argument.split("=") for argument in sys.argv[2:])

def switches(pid):
    total = 0
    for status in glob.glob(f"/proc/{pid}/task/*/status"):
        try:
            with open(status) as lines:
                for line in lines:
                    if line.startswith("voluntary_ctxt_switches"):
                        total += int(line.split()[1])
        except OSError:
            pass  # a thread that just ended
    return total

first = {name: switches(pid) for name, pid in programs.items()}
last = dict(first)
busy = {name: False for name in programs}
wakeups = {name: 0 for name in programs}
start = time.monotonic()
while time.monotonic() - start < seconds:
    time.sleep(0.05)
    for name, pid in programs.items():
        now = switches(pid)
        if now != last[name] and not busy[name]:
            wakeups[name] += 1
        busy[name] = now != last[name]
        last[name] = now
elapsed_minutes = (time.monotonic() - start) / 60
for name in programs:
    print(f"{name:8} idle, a minute: {wakeups[name] / elapsed_minutes:5.1f} wake-ups, "
          f"{(last[name] - first[name]) / elapsed_minutes:5.1f} voluntary context switches")
PYTHON
end=$(date +%s)
echo "load average before: $load_before  after: $(cut -d' ' -f1-3 /proc/loadavg)  ($(nproc) cores)"
echo "lateness after the minute, milliseconds:"
sort -k1,1 -k2,2n "$stamps" | awk -v begin="$begin" -v end="$end" '
    $2 >= begin && $2 < end {
        late = ($2 - int($2 / 60) * 60) * 1000
        n[$1]++
        values[$1, n[$1]] = late
    }
    END {
        for (label in n) {
            count = n[label]
            # Insertion sort: a few dozen values.
            for (i = 2; i <= count; i++) {
                v = values[label, i]
                for (j = i - 1; j >= 1 && values[label, j] > v; j--) {
                    values[label, j + 1] = values[label, j]
                }
                values[label, j + 1] = v
            }
            median = count % 2 ? values[label, (count + 1) / 2] \
                               : (values[label, count / 2] + values[label, count / 2 + 1]) / 2
            printf "  %-22s median %8.2f  max %8.2f  (%d minutes)\n", label, median,
                   values[label, count], count
        }
    }' | sort
