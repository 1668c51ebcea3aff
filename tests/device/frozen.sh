#!/usr/bin/env bash
# frozen.sh - the frozen replays: every output of the scripts of tests/device/
# and where the short soak ends, kept as digests in tests/device/frozen.txt,
# so that a change that alters anything the game shows, writes or prints is
# seen.
#
#   tests/device/frozen.sh check HOST FOLDER SCRIPT
#   tests/device/frozen.sh update HOST TEST_APP
#
# check runs SCRIPT on the headless host HOST with each of its clocks, in
# FOLDER (emptied first; each run gets a fresh folder of its own inside it,
# laid out as script_runs.sh says), and compares the digests of its outputs
# with the script's lines of frozen.txt.  It names the first output that
# differs and leaves the runs in FOLDER to look at.  make test runs it for
# every script.
#
# update (make freeze) runs every script with every clock and the short
# soak of TEST_APP (the test_app program of the same build) and writes
# frozen.txt afresh.  It refuses when a run fails or goes astray (its exit
# status, a file its script names, an `# expect` line) or the soak fails.
# A commit that updates frozen.txt says why the output changed.
#
# One line of frozen.txt per output: the script, the run (its clock), the
# output and its digest (the first 16 hex digits of its SHA-256).  The
# outputs of a run are its exit status (written as it is, not as a digest),
# stdout, stderr, refresh.log, every file the script wrote (out/...) and
# every data file left in the storage folder (storage/...).  The soak's
# lines are "soak SEED end DIGEST", the digest test_app prints for where the
# seed's random games end; the soak test compares them itself.
#
# Exit status 0 when all is as frozen (check) or the file is written
# (update), 1 otherwise, 2 on bad arguments.
set -u

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=script_runs.sh
. "$here/script_runs.sh"
frozen=$here/frozen.txt
usage="usage: $0 check HOST FOLDER SCRIPT | $0 update HOST TEST_APP"

# The digest lines of the run of script NAME with CLOCK in FOLDER.
run_digests() {
    local name=$1 clock=$2 folder=$3 file
    echo "$name $clock status $(cat "$folder/status")"
    (cd "$folder" && find . -type f ! -name status | sed 's#^\./##' | LC_ALL=C sort) |
        while read -r file; do
            echo "$name $clock $file $(sha256sum <"$folder/$file" | cut -c 1-16)"
        done
}

# Names the first output where the digest lines on standard input (the
# run's) differ from those in the file $1 (the frozen ones), and counts the
# others.
first_difference() {
    awk -v frozen="$1" '
        BEGIN {
            while ((getline line < frozen) > 0) {
                split(line, f, " ")
                key = f[1] " " f[2] " " f[3]
                want[key] = f[4]; order[++wanted] = key
            }
        }
        {
            key = $1 " " $2 " " $3
            if (!(key in want)) problem = $3 " is new: it is not among the frozen outputs"
            else if (want[key] != $4) problem = $3 (($3 == "status") ? " is " $4 ", frozen " want[key] : " differs from its frozen digest")
            else problem = ""
            seen[key] = 1
            if (problem != "") { ++count; if (count == 1) first = "clock " $2 ": " problem }
        }
        END {
            for (i = 1; i <= wanted; ++i)
                if (!(order[i] in seen)) {
                    split(order[i], f, " ")
                    ++count
                    if (count == 1) first = "clock " f[2] ": " f[3] " is gone: the run did not write it"
                }
            if (count > 0) printf "%s (%d output%s differ%s)\n", first, count, count == 1 ? "" : "s", count == 1 ? "s" : ""
        }'
}

check() {
    local host=$1 work=$2 script name clock runs expected difference
    script=$(realpath "$3")
    name=$(basename "$script" .script)
    rm -rf "$work"
    mkdir -p "$work"
    for clock in $(script_clocks "$script"); do
        run_script "$host" "$script" "$work/$name-$clock" "$clock" &
    done
    wait
    expected=$work/frozen-$name.txt
    grep "^$name " "$frozen" >"$expected"
    if [ ! -s "$expected" ]; then
        echo "frozen replays: $name has no frozen outputs in tests/device/frozen.txt;"
        echo "  a new script is frozen with make freeze"
        return 1
    fi
    runs=0
    for clock in $(script_clocks "$script"); do
        runs=$((runs + 1))
        run_digests "$name" "$clock" "$work/$name-$clock"
    done >"$work/digests-$name.txt"
    difference=$(first_difference "$expected" <"$work/digests-$name.txt")
    if [ -z "$difference" ]; then
        echo "frozen  $name: $(wc -l <"$expected") outputs of $runs runs as frozen"
        return 0
    fi
    echo "frozen replays: the output of $name has changed: $difference."
    for clock in $(script_clocks "$script"); do
        run_problems "$script" "$work/$name-$clock" | sed "s/^/  clock $clock: /"
    done
    echo "  The runs are in $work."
    echo "  If the change is meant, run make freeze (tests/device/frozen.sh update) and say in the"
    echo "  commit why the output changed."
    return 1
}

update() {
    local host=$1 app=$2 script name clock fresh
    freeze_work=$(mktemp -d "${TMPDIR:-/tmp}/vorlix-freeze-XXXXXX")
    local work=$freeze_work
    trap 'rm -rf "$freeze_work"' EXIT
    for script in "$here"/*.script; do
        name=$(basename "$script" .script)
        for clock in $(script_clocks "$script"); do
            run_script "$host" "$script" "$work/$name-$clock" "$clock" &
        done
    done
    VORLIX_FREEZING=1 "$app" --gtest_filter='Soak/SoakShort.*' >"$work/soak.txt" 2>&1 &
    local soak=$!
    wait "$soak"
    local soak_status=$?
    wait
    fresh=$work/frozen.txt
    {
        echo "# The frozen replays: a digest of every output of the scripts of tests/device/"
        echo "# and of where the short soak's seeds end.  Written by make freeze"
        echo "# (tests/device/frozen.sh update); see frozen.sh for what each line holds."
        for script in "$here"/*.script; do
            name=$(basename "$script" .script)
            for clock in $(script_clocks "$script"); do
                run_digests "$name" "$clock" "$work/$name-$clock"
                run_problems "$script" "$work/$name-$clock" | sed "s/^/freeze: $name, clock $clock: /" >&2
            done
        done
        sed -n 's/^soak seed \([0-9]*\) digest \([0-9a-f]*\)$/soak \1 end \2/p' "$work/soak.txt"
    } >"$fresh" 2>"$work/problems.txt"
    cat "$work/problems.txt" >&2
    if [ -s "$work/problems.txt" ]; then
        echo "freeze: not written: the runs above went wrong" >&2
        return 1
    fi
    if [ "$soak_status" != 0 ] || ! grep -q '^soak ' "$fresh"; then
        tail -40 "$work/soak.txt" >&2
        echo "freeze: not written: the short soak failed" >&2
        return 1
    fi
    if cmp -s "$fresh" "$frozen"; then
        echo "freeze: tests/device/frozen.txt is as it was ($(grep -vc '^#' "$fresh") outputs)"
        return 0
    fi
    echo "freeze: the outputs that change:"
    diff <(grep -v '^#' "$frozen" 2>/dev/null) <(grep -v '^#' "$fresh") |
        awk '/^[<>]/ { print "  " $2 " " $3 " " $4 }' | sort -u
    cp "$fresh" "$frozen.tmp" && mv "$frozen.tmp" "$frozen"
    echo "freeze: tests/device/frozen.txt written ($(grep -vc '^#' "$frozen") outputs); say in the commit why they changed"
}

case "${1:-}" in
check)
    [ $# -eq 4 ] || { echo "$usage" >&2; exit 2; }
    [ -x "$2" ] || { echo "$0: $2 is not a program" >&2; exit 2; }
    check "$(realpath "$2")" "$3" "$4"
    ;;
update)
    [ $# -eq 3 ] || { echo "$usage" >&2; exit 2; }
    for program in "$2" "$3"; do
        [ -x "$program" ] || { echo "$0: $program is not a program" >&2; exit 2; }
    done
    update "$(realpath "$2")" "$(realpath "$3")"
    ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac
