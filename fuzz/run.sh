#!/bin/sh
# Builds the fuzz targets with clang (the "fuzz" preset) and runs each for a while over a seed
# corpus made from res/vandrell.rc and its compiled dialog template.
#
#   fuzz/run.sh [seconds]        each target for `seconds` (default 30)
#   fuzz/run.sh 3600             an hour each, for a longer hunt
#   FUZZ_BUILD_DIR=dir fuzz/run.sh   build somewhere other than build/fuzz
#   FUZZ_JOBS=n                      build with n jobs (default 2)
#
# The corpus grows in <build>/corpus/<target>; findings land in <build>/findings/<target> as
# crash-*, leak-*, timeout-* files. Replay one with: <build>/fuzz/fuzz_<target> <file>
set -eu

seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
jobs=${FUZZ_JOBS:-2}

cmake --preset fuzz -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target fuzz_rc_compile fuzz_dialog_template fuzz_make_corpus -j "$jobs"

"$build/fuzz/fuzz_make_corpus" "$build/seeds"
status=0
for target in rc_compile dialog_template; do
    mkdir -p "$build/corpus/$target" "$build/findings/$target"
    echo "== fuzz_$target for ${seconds}s"
    "$build/fuzz/fuzz_$target" "$build/corpus/$target" "$build/seeds/$target" \
        -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/findings/$target/" -print_final_stats=1 || status=1
done
exit $status
