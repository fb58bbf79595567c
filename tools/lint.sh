#!/bin/sh
# Checks the sources we own: (1) clang-format against .clang-format, (2) clang-tidy against .clang-tidy,
# over the compile_commands.json of a build directory. Prints each finding as file:line and exits
# non-zero if there is any.
# Usage: tools/lint.sh [build-dir] [--format-only | --tidy-only]   (build-dir defaults to build/debug)
# `make lint` configures the debug preset first, which writes build/debug/compile_commands.json.
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$root/build/debug"
run_format=1
run_tidy=1
for arg in "$@"; do
  case "$arg" in
    --format-only) run_tidy=0 ;;
    --tidy-only) run_format=0 ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    -*) echo "lint: unknown option $arg" >&2; exit 2 ;;
    *) build_dir=$(cd "$arg" 2>/dev/null && pwd) || { echo "lint: no build directory $arg" >&2; exit 2; } ;;
  esac
done

# The folders holding our C and C++ sources; res/ is mostly the resource script, so only its headers.
source_dirs="src platform tools tests bench fuzz"
# Paths under these folders are ours; generated sources live in a build tree, which is never one of them.
root_regex=$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|]/\\&/g')
owned_regex="^$root_regex/(src|platform|tools|tests|bench|fuzz|res)/"

list_sources() {
  cd "$root" || exit 2
  for dir in $source_dirs; do
    [ -d "$dir" ] && find "$dir" -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \)
  done
  find res -maxdepth 1 -type f -name '*.h'
}

# --dry-run reports file:line:col for each place the formatter would change; only those lines are kept.
format_one() {
  out=$(cd "$root" && clang-format --dry-run --Werror "$1" 2>&1) && return 0
  lines=$(printf '%s\n' "$out" | grep -E '^[^ ]+:[0-9]+:[0-9]+: ' | sed 's/ \[-Wclang-format-violations\]$//')
  if [ -n "$lines" ]; then printf '%s\n' "$lines"; else printf '%s: %s\n' "$1" "$out"; fi
  return 1
}

check_format() {
  command -v clang-format >/dev/null || { echo "lint: clang-format is not installed" >&2; return 2; }
  bad=0
  for file in $(list_sources | sort); do
    format_one "$file" || bad=$((bad + 1))
  done
  [ "$bad" -eq 0 ] && echo "lint: clang-format: clean" && return 0
  echo "lint: clang-format: $bad file(s) need formatting (clang-format -i <file>)" >&2
  return 1
}

owned_units() {
  python3 -c '
import json, re, sys
units = {entry["file"] for entry in json.load(open(sys.argv[1]))}
print("\n".join(unit for unit in sorted(units) if re.search(sys.argv[2], unit)))
' "$build_dir/compile_commands.json" "$owned_regex"
}

tidy_with_runner() {
  "$1" -quiet -j 2 -p "$build_dir" -header-filter="$owned_regex" "$owned_regex"
}

tidy_with_loop() {
  units=$(owned_units) || return 2
  [ -n "$units" ] || return 0
  printf '%s\n' "$units" | xargs -P 2 -n 1 clang-tidy --quiet -p "$build_dir" -header-filter="$owned_regex"
}

check_tidy() {
  command -v clang-tidy >/dev/null || { echo "lint: clang-tidy is not installed" >&2; return 2; }
  [ -f "$build_dir/compile_commands.json" ] || {
    echo "lint: $build_dir/compile_commands.json is missing (cmake --preset debug writes it)" >&2
    return 2
  }
  log=$(mktemp)
  runner=$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)
  if [ -n "$runner" ]; then
    tidy_with_runner "$runner" >"$log" 2>&1
  else
    tidy_with_loop >"$log" 2>&1
  fi
  status=$?
  # One line per finding (file:line:col: error: message [check]), each place once: headers repeat.
  # run-clang-tidy always asks for colour, so the escape sequences come off first.
  esc=$(printf '\033')
  findings=$(sed "s/$esc\[[0-9;]*m//g" "$log" | grep -E '^/[^ :]+:[0-9]+:[0-9]+: (warning|error): ' | sort -u)
  if [ -n "$findings" ]; then
    printf '%s\n' "$findings" | sed -e "s|^$root/||" -e 's/,-warnings-as-errors\]$/]/'
    echo "lint: clang-tidy: $(printf '%s\n' "$findings" | wc -l) finding(s)" >&2
  elif [ "$status" -ne 0 ]; then
    cat "$log" >&2
    echo "lint: clang-tidy failed" >&2
  else
    echo "lint: clang-tidy: clean"
  fi
  rm -f "$log"
  [ -z "$findings" ] && [ "$status" -eq 0 ]
}

result=0
if [ "$run_format" -eq 1 ]; then check_format || result=1; fi
if [ "$run_tidy" -eq 1 ]; then check_tidy || result=1; fi
exit "$result"
