#!/usr/bin/env bash
# compare_hosts.sh - runs the same headless scripts on two builds of the game
# and checks that they agree byte for byte.
#
#   tests/device/compare_hosts.sh [--census FIRST SECOND] FIRST_HOST SECOND_HOST [SCRIPT...]
#
# The hosts are vorlix-headless programs (or wrappers that run one under an
# emulator); make device-test passes the native build's and the ARM build's.
# Without SCRIPT arguments every tests/device/*.script is run.  Each run
# starts from an empty storage folder and the same clock, in a folder of its
# own, so the file names of `shot`, `memory` and `state` lines land there.
# The two runs must agree on the exit status, the standard output and error,
# the refresh log, every file the script writes (panel shots, screen memory,
# JSON states) and the data files left in the storage folder.
#
# With --census, the two vorlix-glyph-census programs (or their wrappers)
# must also print the same lines: every glyph of the game's texts, in every
# font and size, drawn alike.
#
# The comment lines `# clock: N` and `# expect FILE TEXT` of a script set up
# its runs (see script_runs.sh, which lays out each run's folder); an expect
# line keeps a script gone astray from passing by both builds doing the same
# wrong thing.  Every run must exit with status 0 and write every file its
# script names.
#
# The last line is the count: "N passed, N failed".  Exit status 0 when all
# runs agree, 1 otherwise, 2 on bad arguments.
set -u

usage="usage: $0 [--census FIRST SECOND] FIRST_HOST SECOND_HOST [SCRIPT...]"
census=()
if [ "${1:-}" = --census ]; then
    if [ $# -lt 3 ]; then
        echo "$usage" >&2
        exit 2
    fi
    census=("$2" "$3")
    shift 3
fi
if [ $# -lt 2 ]; then
    echo "$usage" >&2
    exit 2
fi
first=$(realpath "$1")
second=$(realpath "$2")
shift 2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=script_runs.sh
. "$here/script_runs.sh"
if [ $# -gt 0 ]; then
    scripts=("$@")
else
    scripts=("$here"/*.script)
fi
for host in "$first" "$second" "${census[@]}"; do
    if [ ! -x "$host" ]; then
        echo "$0: $host is not a program" >&2
        exit 2
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

# Names the first difference of two files: for PNGs the first pixel that
# differs (when python3 is there to decode them), for text the text around
# the first differing byte.
describe_difference() {
    local a=$1 b=$2 offset
    # cmp names the first differing byte, or says that one file is the
    # other's beginning.
    offset=$(cmp "$a" "$b" 2>/dev/null | awk '/differ/ {print $5+0}')
    case "$a" in
    *.png)
        if command -v python3 >/dev/null 2>&1; then
            python3 - "$a" "$b" <<'EOF'
import struct, sys, zlib

def grey_pixels(path):
    data = open(path, 'rb').read()
    pos, idat, width, height = 8, b'', 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour != 0:
                return width, height, None
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw, rows, prev = zlib.decompress(idat), [], bytearray(width)
    for y in range(height):
        kind, line = raw[y * (width + 1)], bytearray(raw[y * (width + 1) + 1:(y + 1) * (width + 1)])
        for x in range(width):
            left = line[x - 1] if x else 0
            up, corner = prev[x], prev[x - 1] if x else 0
            if kind == 1: line[x] = (line[x] + left) & 255
            elif kind == 2: line[x] = (line[x] + up) & 255
            elif kind == 3: line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[x] = (line[x] + pred) & 255
        rows.append(line)
        prev = line
    return width, height, rows

wa, ha, a = grey_pixels(sys.argv[1])
wb, hb, b = grey_pixels(sys.argv[2])
if a is None or b is None or (wa, ha) != (wb, hb):
    print(f'      pictures of {wa}x{ha} and {wb}x{hb}')
    sys.exit()
count, first = 0, None
for y in range(ha):
    if a[y] == b[y]:
        continue
    for x in range(wa):
        if a[y][x] != b[y][x]:
            count += 1
            first = first or (x, y)
if first:
    x, y = first
    print(f'      {count} pixels differ; the first at ({x}, {y}): {a[y][x]} against {b[y][x]}')
else:
    print('      the pixels agree; only the encoding differs')
EOF
        else
            echo "      first differing byte: $offset"
        fi
        ;;
    *)
        if [ -z "$offset" ]; then
            echo "      one is the other's beginning: $(wc -c <"$a") and $(wc -c <"$b") bytes"
        else
            local from=$((offset > 60 ? offset - 60 : 1))
            echo "      first differing byte: $offset"
            echo "      first:  ...$(tail -c +"$from" "$a" | head -c 120 | tr '\n' ' ')"
            echo "      second: ...$(tail -c +"$from" "$b" | head -c 120 | tr '\n' ' ')"
        fi
        ;;
    esac
}

# Every run at once, each in its own folder: the runs share nothing but the
# fonts, and the emulated ones are slow.  The results are read afterwards.
if [ ${#census[@]} -eq 2 ]; then
    for side in first second; do
        program=${census[0]}
        [ "$side" = second ] && program=${census[1]}
        (
            timeout "$run_limit" "$program" >"$work/census-$side" 2>&1
            echo $? >"$work/census-$side.status"
        ) &
    done
fi
runs=()
for script in "${scripts[@]}"; do
    script=$(realpath "$script")
    name=$(basename "$script" .script)
    for clock in $(script_clocks "$script"); do
        runs+=("$script $clock")
        run_script "$first" "$script" "$work/$name-$clock/first" "$clock" &
        run_script "$second" "$script" "$work/$name-$clock/second" "$clock" &
    done
done
wait

if [ ${#census[@]} -eq 2 ]; then
    first_status=$(cat "$work/census-first.status")
    second_status=$(cat "$work/census-second.status")
    lines=$(wc -l <"$work/census-first")
    if [ "$first_status" = 0 ] && [ "$second_status" = 0 ] && [ "$lines" -gt 0 ] &&
        cmp -s "$work/census-first" "$work/census-second"; then
        echo "agree   glyph census: $lines fonts drawn alike"
        passed=$((passed + 1))
    else
        echo "DIFFER  glyph census (exit statuses $first_status and $second_status):"
        diff "$work/census-first" "$work/census-second" | head -12 | sed 's/^/    /'
        echo "    ($(diff "$work/census-first" "$work/census-second" | grep -c '^<') of $lines lines differ)"
        failed=$((failed + 1))
    fi
fi

for entry in "${runs[@]}"; do
    script=${entry% *}
    clock=${entry##* }
    name=$(basename "$script" .script)
    run="$work/$name-$clock"
    problems=()
    for side in first second; do
        while read -r problem; do
            problems+=("the $side host: $problem")
        done < <(run_problems "$script" "$run/$side")
    done

    # Every file of both runs, side by side.
    compared=0
    while read -r file; do
        compared=$((compared + 1))
        if [ ! -f "$run/first/$file" ]; then
            problems+=("only the second host wrote $file")
        elif [ ! -f "$run/second/$file" ]; then
            problems+=("only the first host wrote $file")
        elif ! cmp -s "$run/first/$file" "$run/second/$file"; then
            problems+=("$file differs
$(describe_difference "$run/first/$file" "$run/second/$file")")
        fi
    done < <(cd "$run" && find first second -type f | sed 's#^[a-z]*/##' | sort -u)

    if [ ${#problems[@]} -eq 0 ]; then
        echo "agree   $name (clock $clock): $compared files identical"
        passed=$((passed + 1))
    else
        echo "DIFFER  $name (clock $clock):"
        for problem in "${problems[@]}"; do echo "    $problem"; done
        failed=$((failed + 1))
    fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
