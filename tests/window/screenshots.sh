#!/usr/bin/env bash
# Takes two pictures of the Sandbox in a window under a virtual X server with Mesa's software
# renderer, the second after turning the archer, and checks them.
# Usage: screenshots.sh STAGBOW CHECKER WORKDIR
# Exit 77 (skipped) where no X server can start.
set -uo pipefail
# Under the sanitizers the test environment names libraries to preload into the program.
preload=(env ${STAGBOW_WINDOW_PRELOAD:+LD_PRELOAD="$STAGBOW_WINDOW_PRELOAD"})
stagbow=$1 checker=$2 work=$3
here=$(dirname "$0")
rm -rf "$work" && mkdir -p "$work/data"
if ! command -v xvfb-run >/dev/null; then
  echo "skipped: xvfb-run is not installed (scripts/setup installs it)"
  exit 77
fi
if ! xvfb-run -a -s "-screen 0 1280x800x24" true 2>"$work/probe.err"; then
  echo "skipped: no X server could start: $(tail -1 "$work/probe.err")"
  exit 77
fi
export LIBGL_ALWAYS_SOFTWARE=1
run() {
  xvfb-run -a -s "-screen 0 1280x800x24" "${preload[@]}" "$stagbow" --scene Sandbox --fixed-step \
    --data-dir "$work/data" "$@" >/dev/null
}
run --frames 60 --screenshot "$work/first.png" || { echo "the first picture failed"; exit 1; }
run --frames 60 --script "$here/turn.jsonl" --screenshot "$work/turned.png" ||
  { echo "the turned picture failed"; exit 1; }
# The HUD's "Score: 0", white on the sky at the top left.
exec "$checker" "$work/first.png" "$work/turned.png" 34 160 120 30
