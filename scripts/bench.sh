#!/usr/bin/env bash
# Builds the benchmarks (release, no sanitizers, in a build folder of their own), runs every
# benchmark program three times on one core and prints each ratio of the table "Ratios the
# benchmarks keep" in docs/performance.md beside its target and the one recorded there: our case's
# median time over its peer's, or its median time in seconds where the row names no peer (a time
# limit). A ratio above its target, or one that grew by more than half, is flagged, and the script
# then ends with status 1. A program with a flagged ratio is run twice more and judged by the
# median of its three runs' ratios: a whole run on a shared machine meets a passing spell of load
# now and then, which one run of a program cannot tell from a slower program.
#
#   scripts/bench.sh [build-dir]   (default build-bench/; BENCH_MIN_TIME: seconds a case, 0.3;
#                                   BENCH_CPU: the core the programs run on, the last one)
# A build folder that is already configured optimised and without sanitizers (the lead's release
# build, say) is built in as it is, not configured again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Absolute, since each program runs from inside its own folder.
build=$(realpath -m "${1:-$root/build-bench}")
# A case of one iteration measured for less than about a third of a second flags by noise.
min_time=${BENCH_MIN_TIME:-0.3}
# Single runs on a shared machine differ by up to twice: three repetitions on one core, compared
# by their medians.
cpu=${BENCH_CPU:-$(($(nproc) - 1))}

targets=()
for source in "$root"/bench/bench_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
done

# The figures in docs/performance.md were taken in the default optimised build (RelWithDebInfo,
# -O2); only the benchmark programs and what they link are built.
optimised() {
    local cache=$1/CMakeCache.txt
    [ -f "$cache" ] && grep -Eq '^CMAKE_BUILD_TYPE:[A-Z]+=(Release|RelWithDebInfo)$' "$cache" &&
        ! grep -Eq '^SANITIZE:BOOL=(ON|TRUE|1)$' "$cache" && grep -Eq '^BUILD_BENCHMARKS:BOOL=(ON|TRUE|1)$' "$cache"
}
if optimised "$build"; then
    cmake --build "$build" --target "${targets[@]}"
else
    BUILD_TARGETS="${targets[*]}" "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DSANITIZE=OFF -DFUZZ=OFF -DBUILD_BENCHMARKS=ON
fi

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
# The directory benchmark writes its large profile into the temporary folder: it goes with the
# results.
export TMPDIR=$results/tmp
mkdir -p "$TMPDIR"
status=0
# run_program NAME RUN: one run of a benchmark program, three repetitions, into NAME.RUN.json.
run_program() {
    local name=$1 run=$2 program=$build/bench/$1
    echo "== $name (run $run)" >&2
    if ! (cd "$build/bench" && taskset -c "$cpu" "$program" --benchmark_min_time="$min_time" \
            --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=json \
            --benchmark_out="$results/$name.$run.json" --benchmark_out_format=json >/dev/null 2>"$results/$name.log"); then
        echo "$name FAILED:" >&2
        cat "$results/$name.log" >&2
        status=1
    fi
}
for name in "${targets[@]}"; do
    run_program "$name" 1
done

# judge: prints each row of the table beside its target and recorded ratio, now the median of the
# ratios of the program's runs; lists the programs with a flagged row in $results/flagged, and
# ends with status 1 when there is one.
judge() {
python3 - "$root/docs/performance.md" "$results" <<'EOF'
import json, os, statistics, sys

doc, results = sys.argv[1], sys.argv[2]
# (program, run, case) -> the case's median aggregate in that run.
times = {}
for file in os.listdir(results):
    parts = file.split('.')
    if len(parts) != 3 or parts[2] != 'json':
        continue
    program, run = parts[0], parts[1]
    try:
        data = json.load(open(os.path.join(results, file)))
    except ValueError:
        continue
    for b in data.get('benchmarks', []):
        if b.get('run_type') != 'aggregate' or b.get('aggregate_name') != 'median' or 'error_occurred' in b:
            continue
        times[(program, run, b['run_name'])] = b
runs_of = {}
for program, run, _ in times:
    runs_of.setdefault(program, set()).add(run)

rows = []
in_table = False
for line in open(doc, encoding='utf-8'):
    if line.startswith('## Ratios the benchmarks keep'):
        in_table = True
        continue
    if in_table and line.startswith('## '):
        break
    cells = [c.strip().strip('`') for c in line.strip().strip('|').split('|')]
    if in_table and len(cells) >= 6 and cells[0].startswith('bench_'):
        rows.append(cells)

if not rows:
    print('docs/performance.md has no table "Ratios the benchmarks keep"', file=sys.stderr)
    sys.exit(1)

# The clock column names what is compared: "cpu" or "real" time, or a counter the case reports
# (the PDF benchmark's child_cpu_s, the CPU time of the child process that does the work).
def seconds(b, clock):
    if clock not in ('cpu', 'real'):
        return float(b[clock])
    unit = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}[b.get('time_unit', 'ns')]
    return b['real_time' if clock == 'real' else 'cpu_time'] * unit

# The target column: the most the ratio may be. A row whose peer is "-" holds a time limit
# instead: its ratio and target are our case's seconds on the clock named. Every row must have one:
# a row without a number there is flagged, as a ratio nobody holds to anything drifts unseen.
def no_peer(peer):
    return peer in ('-', '—', '')

# The ratio of each run that has both cases: our case and its peer compared within one run, under
# the same conditions.
def ratios(program, ours, peer, clock):
    found = []
    for run in sorted(runs_of.get(program, ())):
        a = times.get((program, run, ours))
        b = a if no_peer(peer) else times.get((program, run, peer))
        if a is not None and b is not None:
            found.append(seconds(a, clock) if no_peer(peer) else seconds(a, clock) / seconds(b, clock))
    return found

flagged = set()
print(f"{'program':22} {'our case':40} {'peer case':40} {'target':>7} {'recorded':>9} {'now':>9} runs")
def number(text):
    try:
        return float(text)
    except ValueError:
        return None

for program, ours, peer, clock, recorded, target, *_ in rows:
    limit = number(target)
    shown_target = '-' if limit is None else f"{limit:.2f}"
    found = ratios(program, ours, peer, clock)
    if not found:
        print(f"{program:22} {ours:40} {peer:40} {shown_target:>7} {float(recorded):9.2f} {'-':>9}  <- not run")
        flagged.add(program)
        continue
    now = statistics.median(found)
    flags = []
    if limit is None:
        flags.append('no target')
    elif now > limit:
        flags.append('above its target')
    if now > 1.5 * float(recorded):
        flags.append('grew by more than half')
    if flags:
        flagged.add(program)
    note = '  <- ' + ', '.join(flags) if flags else ''
    print(f"{program:22} {ours:40} {peer:40} {shown_target:>7} {float(recorded):9.2f} {now:9.2f} {len(found):4}{note}")
with open(os.path.join(results, 'flagged'), 'w') as out:
    out.write(''.join(p + '\n' for p in sorted(flagged)))
sys.exit(1 if flagged else 0)
EOF
}

if ! judge >/dev/null; then
    mapfile -t again <"$results/flagged"
    for name in "${again[@]}"; do
        if [ -x "$build/bench/$name" ]; then
            run_program "$name" 2
            run_program "$name" 3
        fi
    done
fi
judge || status=1
exit "$status"
