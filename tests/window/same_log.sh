#!/usr/bin/env bash
# A headless run and a windowed run with --fixed-step of the same script and seed must write
# the same game log. Usage: same_log.sh STAGBOW SCRIPT WORKDIR. Exit 77 (skipped) where no X
# server can start.
set -uo pipefail
# Under the sanitizers the test environment names libraries to preload into the program.
preload=(env ${STAGBOW_WINDOW_PRELOAD:+LD_PRELOAD="$STAGBOW_WINDOW_PRELOAD"})
stagbow=$1 script=$2 work=$3
rm -rf "$work" && mkdir -p "$work/headless" "$work/window"
if ! command -v xvfb-run >/dev/null; then
  echo "skipped: xvfb-run is not installed (scripts/setup installs it)"
  exit 77
fi
if ! xvfb-run -a true 2>"$work/probe.err"; then
  echo "skipped: no X server could start: $(tail -1 "$work/probe.err")"
  exit 77
fi
args=(--scene Sandbox --seconds 8 --seed 5 --script "$script")
"$stagbow" --headless "${args[@]}" --data-dir "$work/headless" --log "$work/headless.log" \
  >/dev/null || { echo "the headless run failed"; exit 1; }
xvfb-run -a -s "-screen 0 1280x800x24" "${preload[@]}" "$stagbow" --fixed-step "${args[@]}" \
  --data-dir "$work/window" --log "$work/window.log" >/dev/null 2>"$work/window.err" ||
  { echo "the windowed run failed:"; cat "$work/window.err"; exit 1; }
if grep -q "running headless" "$work/window.err"; then
  echo "the windowed run opened no window:"; cat "$work/window.err"; exit 1
fi
if ! cmp -s "$work/headless.log" "$work/window.log"; then
  echo "the logs differ:"; diff "$work/headless.log" "$work/window.log" | head -20; exit 1
fi
echo "ok: $(wc -l < "$work/headless.log") log lines alike"
