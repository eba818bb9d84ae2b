#!/usr/bin/env bash
# Times programs from their start to the largest level's first frame shown, each run on a fresh
# store under one virtual X server, the programs taken in turn, and prints each one's median.
# Usage: bench/window/start_times.sh RUNS PROGRAM [PROGRAM ...]
#   bench/window/start_times.sh 10 /tmp/before/stagbow build/release/stagbow
# A PROGRAM may be a script that runs stagbow with flags of its own (--quality low, say).
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 RUNS PROGRAM [PROGRAM ...]" >&2
  exit 2
fi
runs=$1
shift
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
declare -A times
for _ in $(seq "$runs"); do
  for program in "$@"; do
    data=$(mktemp -d -p "$work")
    start=$(date +%s%N)
    DISPLAY=$display "$program" --scene Level5Demo --frames 1 --data-dir "$data" >/dev/null 2>&1 ||
      echo "$program failed" >&2
    end=$(date +%s%N)
    times[$program]+=" $(((end - start) / 1000000))"
  done
done
for program in "$@"; do
  read -ra all <<<"${times[$program]}"
  sorted=$(printf '%s\n' "${all[@]}" | sort -n | tr '\n' ' ')
  read -ra s <<<"$sorted"
  echo "$program: median ${s[$(((${#s[@]} - 1) / 2))]} ms (runs: $sorted)"
done
