# script_runs.sh - how the scripts of tests/device/ are run, shared by
# compare_hosts.sh (two builds against each other) and frozen.sh (one build
# against the committed digests).  Sourced, not run.
#
# A run is one script on one host with one clock, in a folder of its own:
#   FOLDER/out/        the working folder: the plain file names of the
#                      script's `shot`, `memory` and `state` lines land here
#   FOLDER/storage/    the storage folder, empty at the start
#   FOLDER/refresh.log the refresh log
#   FOLDER/stdout, FOLDER/stderr, FOLDER/status   the streams and exit status
# The storage folder and the refresh log are named relative to out/, so a
# message naming them reads the same wherever the run took place.
#
# Comment lines in a script set up its runs:
#   # clock: N          run with --clock N; several such lines give one run
#                       each, none gives one run with clock 1
#   # expect FILE TEXT  FILE, written by the run, must contain TEXT, so that a
#                       script gone astray (stuck on the wrong screen) cannot
#                       pass unnoticed

# One run may take a while under an emulator; a hang must not stall a test.
run_limit=${run_limit:-600}

# The clocks SCRIPT runs with, one a line.
script_clocks() {
    local clocks
    clocks=$(sed -n 's/^#[[:space:]]*clock:[[:space:]]*\([0-9][0-9]*\)[[:space:]]*$/\1/p' "$1")
    echo "${clocks:-1}"
}

# Runs SCRIPT (an absolute path) on HOST with CLOCK in FOLDER, which must
# not exist yet or be empty.
run_script() {
    local host=$1 script=$2 folder=$3 clock=$4
    mkdir -p "$folder/out"
    (
        cd "$folder/out" &&
            timeout "$run_limit" "$host" --storage ../storage --clock "$clock" \
                --refresh-log ../refresh.log "$script" >../stdout 2>../stderr
    )
    echo $? >"$folder/status"
}

# What is wrong with the run of SCRIPT in FOLDER, one problem a line: an exit
# status other than 0, a file the script names but did not write, a file
# that lacks the text an `# expect` line asks for.  Nothing when all is well.
run_problems() {
    local script=$1 folder=$2 status file text
    status=$(cat "$folder/status")
    [ "$status" = 0 ] || echo "the host exited with status $status: $(head -c 300 "$folder/stderr" | tr '\n' ' ')"
    for file in $(awk '$1 == "shot" || $1 == "memory" || $1 == "state" { print $2 }' "$script"); do
        [ -f "$folder/out/$file" ] || echo "the script did not write $file"
    done
    while read -r file text; do
        [ -n "$file" ] || continue
        grep -qF -- "$text" "$folder/out/$file" 2>/dev/null || echo "$file does not contain $text"
    done < <(sed -n 's/^#[[:space:]]*expect[[:space:]]\{1,\}//p' "$script")
}
