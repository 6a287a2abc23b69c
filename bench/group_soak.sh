#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Soak of the shared group file: WRITERS marvend-cli processes add and delete items on one group
# file with a password while READERS real marvend programs (each with its own MARVEND_HOME, on one
# Xvfb display) follow it with a refresh every minute. Checks at the end:
#   - every add and delete a writer reported as written (exit 0) is in the final file;
#   - no reader ever showed a "File error" box or notice, and every reader is still running;
#   - every reader carries out exactly the final file's items (each item appends its own name to
#     the reader's MARVEND_HOME/fired when it fires, every minute).
# Prints the figures and exits 1 when a check fails.
#
#   bench/group_soak.sh [SECONDS]      writers run for SECONDS (default 180)
#
# Environment: WRITERS (10), READERS (4), SPEED (1; e.g. 20 runs the readers' clocks 20 times
# faster through libfaketime, so a refresh minute passes every 3 seconds), BUILD (build).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-180}
writers=${WRITERS:-10}
readers=${READERS:-4}
speed=${SPEED:-1}
build=${BUILD:-build}
cli=$(realpath "$build/src/cli/marvend-cli")
marvend=$(realpath "$build/src/ui/marvend")
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1

work=$(mktemp -d /tmp/marvend-soak-XXXXXX)
group="$work/share/GROUP.MVD"
mkdir -p "$work/share"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# One real minute of a reader's clock, in real seconds.
minute=$(awk -v s="$speed" 'BEGIN { printf "%.2f", 60 / s }')

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1

printf 'secret\n' | "$cli" new "$group" --group --password-stdin

for r in $(seq 1 "$readers"); do
    home="$work/reader$r"
    mkdir -p "$home"
    printf '[Settings]\nGroupRefreshRate=1\nTimeUpdateInterval=1\n' >"$home/MARVEND.INI"
    if [ "$speed" = 1 ]; then
        env DISPLAY="$display" MARVEND_HOME="$home" XDG_RUNTIME_DIR="$home" \
            "$marvend" "$group" >"$home/out.log" 2>&1 &
    else
        env DISPLAY="$display" MARVEND_HOME="$home" XDG_RUNTIME_DIR="$home" \
            LD_PRELOAD="$faketime_lib" FAKETIME="+0 x$speed" \
            "$marvend" "$group" >"$home/out.log" 2>&1 &
    fi
    pids+=($!)
    echo $! >"$home/pid"
done

# Every item fires every minute of every day and names itself in the reader's fired file.
writer() {
    local w=$1 n=0 log="$work/writer$1.log" id status name
    local live=()
    while [ "$(date +%s)" -lt "$end" ]; do
        n=$((n + 1))
        name="w$w-$n"
        status=0
        id=$(printf 'secret\n' | "$cli" add "$group" --password-stdin --date "$(date +%m/%d/%y)" \
            --time 00:00 --repeat 1 --until 23:59 --weekly Sun,Mon,Tue,Wed,Thu,Fri,Sat \
            --command "/bin/sh -c 'echo $name >> \"\$MARVEND_HOME/fired\"'" 2>>"$log.err") ||
            status=$?
        echo "add $name $status" >>"$log"
        if [ "$status" = 0 ]; then
            live+=("$id:$name")
        fi
        # Each writer keeps at most three items of its own, so the schedule stays small.
        if [ "${#live[@]}" -gt 3 ]; then
            status=0
            printf 'secret\n' | "$cli" delete "$group" "${live[0]%%:*}" --password-stdin \
                2>>"$log.err" || status=$?
            echo "delete ${live[0]#*:} $status" >>"$log"
            live=("${live[@]:1}")
        fi
    done
}

start=$(date +%s)
end=$((start + seconds))
writer_pids=()
for w in $(seq 1 "$writers"); do
    writer "$w" &
    pids+=($!)
    writer_pids+=($!)
done

# Any "File error" box or notice on the display is an error a reader showed.
errors_seen=0
while [ "$(date +%s)" -lt "$end" ]; do
    if DISPLAY="$display" xdotool search --name "File error" >/dev/null 2>&1; then
        errors_seen=1
    fi
    sleep 2
done
wait "${writer_pids[@]}"

# The final file, and what the writers said they wrote.
python3 - "$work" "$writers" "$cli" "$group" >"$work/expected" <<'EOF'
import json, re, subprocess, sys
work, writers, cli, group = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
live, adds, deletes, failed = set(), 0, 0, 0
for w in range(1, writers + 1):
    for line in open(f"{work}/writer{w}.log"):
        verb, name, status = line.split()
        if status != "0":
            failed += 1
            continue
        if verb == "add":
            live.add(name); adds += 1
        else:
            live.discard(name); deletes += 1
dump = json.loads(subprocess.run([cli, "dump", group], capture_output=True, check=True).stdout)
items = dump["items"] if isinstance(dump, dict) else dump
final = {re.search(r"w\d+-\d+", str(item)).group(0) for item in items}
print(f"adds={adds} deletes={deletes} failed={failed} final={len(final)}")
print("missing=" + ",".join(sorted(live - final)))
print("extra=" + ",".join(sorted(final - live)))
print("final=" + ",".join(sorted(final)))
EOF

# Two reader minutes after the last write every reader has read the final file; then one whole
# minute of firing shows the list each one carries out.
sleep "$(awk -v m="$minute" 'BEGIN { print 2 * m + 2 }')"
for r in $(seq 1 "$readers"); do : >"$work/reader$r/fired"; done
sleep "$(awk -v m="$minute" 'BEGIN { print m + 2 }')"
if DISPLAY="$display" xdotool search --name "File error" >/dev/null 2>&1; then
    errors_seen=1
fi

final=$(sed -n 's/^final=//p' "$work/expected")
status=0
sed -n '1,3p' "$work/expected"
for r in $(seq 1 "$readers"); do
    fired=$(sort -u "$work/reader$r/fired" | paste -sd, -)
    alive=yes
    kill -0 "$(cat "$work/reader$r/pid")" 2>/dev/null || alive=no
    if [ "$fired" = "$final" ] && [ "$alive" = yes ]; then
        echo "reader $r: carries out the final list, running"
    else
        echo "reader $r: running=$alive, fires [$fired]"
        status=1
    fi
done
if grep -q '^missing=.' "$work/expected" || grep -q '^extra=.' "$work/expected"; then
    status=1
fi
if [ "$errors_seen" = 1 ]; then
    echo "a reader showed a File error"
    status=1
fi
cat "$work"/writer*.log.err 2>/dev/null | sort | uniq -c | head -5
echo "writers=$writers readers=$readers seconds=$seconds speed=$speed result=$([ $status = 0 ] && echo ok || echo FAILED)"
exit $status
