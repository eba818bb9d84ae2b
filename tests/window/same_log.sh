#!/usr/bin/env bash
# A headless run and windowed runs of the same flags (a script or the autoplay, and a seed) must
# write the same game log: the window at real time, whatever its frame rate, and with
# --fixed-step. Usage: same_log.sh STAGBOW WORKDIR FLAGS...
# Exit 77 (skipped) where no X server can start.
set -uo pipefail
source "$(dirname "$0")/xvfb.sh"
stagbow=$1 work=$2
shift 2
args=("$@")
rm -rf "$work" && mkdir -p "$work/headless"
need_x_server "$work"
"$stagbow" --headless "${args[@]}" --data-dir "$work/headless" --log "$work/headless.log" \
  >/dev/null 2>"$work/headless.err" || { echo "the headless run failed:"; cat "$work/headless.err"; exit 1; }
# The run's summary too: the scenes passed through, what the autoplay did, what was stored.
summary() { grep -e '^stagbow: scenes passed through' -e '^stagbow: autoplay:' -e '^stagbow: stored' "$1"; }
for mode in real-time fixed-step; do
  flag=()
  [ "$mode" = fixed-step ] && flag=(--fixed-step)
  run=$work/$mode
  mkdir -p "$run"
  in_window "$stagbow" "${flag[@]}" --quality low "${args[@]}" \
    --data-dir "$run" --log "$run.log" >/dev/null 2>"$run.err" ||
    { echo "the windowed run ($mode) failed:"; cat "$run.err"; exit 1; }
  if grep -q "running headless" "$run.err"; then
    echo "the windowed run ($mode) opened no window:"; cat "$run.err"; exit 1
  fi
  if ! cmp -s "$work/headless.log" "$run.log"; then
    echo "the logs differ ($mode):"; diff "$work/headless.log" "$run.log" | head -20; exit 1
  fi
  if ! cmp -s <(summary "$work/headless.err") <(summary "$run.err"); then
    echo "the summaries differ ($mode):"; diff <(summary "$work/headless.err") <(summary "$run.err"); exit 1
  fi
  echo "ok ($mode): $(wc -l < "$work/headless.log") log lines alike"
done
summary "$work/headless.err"
