#!/usr/bin/env bash
# Takes a picture of each hunting level of the build (every scene named Level...) in a window
# under a virtual X server with Mesa's software renderer, and checks that none is blank and no
# two are alike.
# Usage: levels.sh STAGBOW CHECKER BUILD_JSON WORKDIR
# Exit 77 (skipped) where no X server can start.
set -uo pipefail
preload=(env ${STAGBOW_WINDOW_PRELOAD:+LD_PRELOAD="$STAGBOW_WINDOW_PRELOAD"})
stagbow=$1 checker=$2 build=$3 work=$4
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
mapfile -t levels < <(grep -o '"name": "Level[^"]*"' "$build" | cut -d'"' -f4)
if [ "${#levels[@]}" -lt 2 ]; then
  echo "the build names fewer than two levels"
  exit 1
fi
pictures=()
for level in "${levels[@]}"; do
  if ! xvfb-run -a -s "-screen 0 1280x800x24" "${preload[@]}" "$stagbow" --scene "$level" \
    --fixed-step --frames 60 --data-dir "$work/data" --screenshot "$work/$level.png" >/dev/null; then
    echo "the picture of $level failed"
    exit 1
  fi
  pictures+=("$work/$level.png")
done
exec "$checker" --levels "${pictures[@]}"
