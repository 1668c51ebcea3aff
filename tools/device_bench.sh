#!/usr/bin/env bash
# device_bench.sh - counts the ARM instructions that the reader's CPU would
# execute: the benchmark cases' routines, and the stretches between two
# refreshes in the whole-game scripts of tests/device.  make device-bench
# runs it after building both builds.
#
#   tools/device_bench.sh NATIVE_BUILD DEVICE_BUILD [JOBS]
#
# DEVICE_BUILD is the armhf Release build (vorlix-headless, vorlix_bench,
# libvorlix_game.a); NATIVE_BUILD holds the build machine's
# vorlix-arm-count and qemu_log_buffer.so.  Every run goes through
# qemu-arm with its log of translated and executed blocks, read as it is
# written by vorlix-arm-count (tools/arm_count.cpp tells the method); JOBS
# runs at once (default: the number of cores).
#
# A benchmark case runs one iteration; its count is that of the routine
# that the case times (the table `routines` below), from its entry to its
# return, with everything it calls.  A script of tests/device runs with
# every clock that its "# clock:" lines name, from an empty storage folder,
# without its shot, memory and state lines: those are the host's own work
# between two events (PNG and JSON writing) and change nothing in the game.
# A stretch is the work from one refresh call (the host's HostPanelUpdated)
# to the next, or to the end of the event; the start-up before the first
# frame is reported apart, with the share of the game's own routines.
#
# Prints the two tables; exit status 1 when a run fails.
set -uo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 NATIVE_BUILD DEVICE_BUILD [JOBS]" >&2
    exit 2
fi
native=$(realpath "$1")
device=$(realpath "$2")
jobs=${3:-$(nproc)}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
count=$native/vorlix-arm-count
buffer=$native/qemu_log_buffer.so
for file in "$count" "$buffer" "$device/vorlix-headless" "$device/vorlix_bench" "$device/libvorlix_game.a"; do
    if [ ! -e "$file" ]; then
        echo "$0: $file is missing" >&2
        exit 2
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-device-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
arm-linux-gnueabihf-nm -S --defined-only "$device/vorlix-headless" >"$work/headless.nm"
arm-linux-gnueabihf-nm -S --defined-only "$device/vorlix_bench" >"$work/bench.nm"
arm-linux-gnueabihf-nm --defined-only "$device/libvorlix_game.a" 2>/dev/null >"$work/game.nm"

# The same small environment for every run, so that start-ups compare.
mkdir -p "$work/home"
run_env=(env -i "HOME=$work/home" "PATH=/usr/bin:/bin")

# Benchmark cases: the start of their names and the routine they time.
routines=(
    'AimWorstCaseGame/' 'AimComputer'
    'AimWorstCasePlain/' '(anonymous namespace)::PlainSearch'
    'AimFoundGame/' 'AimComputer'
    'AimFoundPlain/' '(anonymous namespace)::PlainFoundSearch'
)

# One counted run of PROGRAM ARGS under qemu-arm, with COUNTER-OPTIONS:
#   counted OUTPUT COUNTER-OPTIONS... -- PROGRAM ARGS...
counted() {
    local out=$1
    shift
    local options=()
    while [ "$1" != -- ]; do
        options+=("$1")
        shift
    done
    shift
    "${run_env[@]}" "LD_PRELOAD=$buffer" qemu-arm -U LD_PRELOAD -d in_asm,exec,nochain -D /dev/fd/3 "$@" \
        3>&1 >/dev/null 2>"$out.err" | "$count" "${options[@]}" >"$out" 2>>"$out.err"
}

bench_run() {
    local name=$1 routine=$2 out=$3
    counted "$out" --symbols "$work/bench.nm" --measure "$routine" -- \
        "$device/vorlix_bench" --benchmark_filter="^${name}\$" --benchmark_min_time=0
}

script_run() {
    local script=$1 clock=$2 out=$3
    local folder=$out.d
    mkdir -p "$folder"
    grep -v -E '^[[:space:]]*(shot|memory|state)[[:space:]]' "$script" >"$folder/game.script"
    (cd "$folder" && counted "$out" --symbols "$work/headless.nm" --game "$work/game.nm" \
        --refresh HostPanelUpdated --event DeliverEvent --loop HostRunLoop -- \
        "$device/vorlix-headless" --storage "$folder/storage" --clock "$clock" "$folder/game.script")
    rm -rf "$folder"
}

# The fontconfig cache of the ARM build is made before anything is counted.
mkdir -p "$work/warm"
: >"$work/warm/empty.script"
"${run_env[@]}" qemu-arm "$device/vorlix-headless" --storage "$work/warm/storage" "$work/warm/empty.script" \
    >/dev/null 2>&1

# Every run at once, JOBS at a time; each writes its own file.
names=()
while read -r name; do
    for ((i = 0; i < ${#routines[@]}; i += 2)); do
        if [[ "$name" == "${routines[i]}"* ]]; then
            names+=("$name")
            while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
            bench_run "$name" "${routines[i + 1]}" "$work/bench-${#names[@]}" &
            break
        fi
    done
done < <("${run_env[@]}" qemu-arm "$device/vorlix_bench" --benchmark_list_tests=true)
runs=()
for script in "$source_dir"/tests/device/*.script; do
    clocks=$(sed -n 's/^#[[:space:]]*clock:[[:space:]]*\([0-9][0-9]*\)[[:space:]]*$/\1/p' "$script")
    for clock in ${clocks:-1}; do
        runs+=("$(basename "$script" .script) $clock")
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
        script_run "$script" "$clock" "$work/script-${#runs[@]}" &
    done
done
wait

status=0
# A field of a counter's output: field FILE KEY WORD-AFTER-KEY (1 = first).
field() { awk -v key="$2" -v n="$3" '$1 == key { print $(n + 1); exit }' "$1"; }
thousands() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }

echo "ARM instructions of the benchmark cases (armhf Release under qemu-arm):"
printf '  %-28s %-24s %15s\n' "case" "routine" "instructions"
for ((k = 1; k <= ${#names[@]}; ++k)); do
    out=$work/bench-$k
    line=$(grep '^measure ' "$out" 2>/dev/null)
    # measure NAME... calls C instructions I1 I2 ...: every call counts alike.
    calls=$(echo "$line" | sed -n 's/.* calls \([0-9]*\) instructions.*/\1/p')
    values=$(echo "$line" | sed -n 's/.* instructions //p' | tr ' ' '\n' | sort -u)
    routine=$(echo "$line" | sed -n 's/^measure \(.*\) calls .*/\1/p')
    if [ -z "$calls" ] || [ "$calls" -lt 1 ] || [ "$(echo "$values" | wc -l)" -ne 1 ]; then
        echo "  ${names[k - 1]}: no count ($(head -c 300 "$out.err"))"
        status=1
        continue
    fi
    printf '  %-28s %-24s %15s\n' "${names[k - 1]}" "${routine#(anonymous namespace)::}" "$(thousands "$values")"
done

echo
echo "ARM instructions of the whole-game scripts (stretches between two refreshes):"
printf '  %-34s %12s %12s %12s %10s\n' "script (clock)" "start-up" "game's own" "largest" "refreshes"
largest_all=0
for ((k = 1; k <= ${#runs[@]}; ++k)); do
    out=$work/script-$k
    set -- ${runs[k - 1]}
    startup=$(field "$out" startup 1)
    if [ -z "$startup" ]; then
        echo "  $1 (clock $2): no count ($(head -c 300 "$out.err"))"
        status=1
        continue
    fi
    game=$(field "$out" startup 3)
    largest=$(field "$out" stretches 3)
    refreshes=$(field "$out" stretches 7)
    [ "$largest" -gt "$largest_all" ] && largest_all=$largest
    printf '  %-34s %12s %12s %12s %10s\n' "$1 ($2)" "$(thousands "$startup")" "$(thousands "$game")" \
        "$(thousands "$largest")" "$refreshes"
done
echo "  largest stretch after the start-up: $(thousands "$largest_all")"
exit $status
