#!/usr/bin/env bash
# Takes a picture of each hunting level of the build (every scene named Level...) in a window
# under a virtual X server with Mesa's software renderer, and checks that none is blank and no
# two are alike.
# Usage: levels.sh STAGBOW CHECKER BUILD_JSON WORKDIR
# Exit 77 (skipped) where no X server can start.
set -uo pipefail
source "$(dirname "$0")/xvfb.sh"
stagbow=$1 checker=$2 build=$3 work=$4
rm -rf "$work" && mkdir -p "$work/data"
need_x_server "$work"
mapfile -t levels < <(grep -o '"name": "Level[^"]*"' "$build" | cut -d'"' -f4)
if [ "${#levels[@]}" -lt 2 ]; then
  echo "the build names fewer than two levels"
  exit 1
fi
pictures=()
for level in "${levels[@]}"; do
  if ! in_window "$stagbow" --scene "$level" --quality low \
    --fixed-step --frames 60 --data-dir "$work/data" --screenshot "$work/$level.png" >/dev/null; then
    echo "the picture of $level failed"
    exit 1
  fi
  pictures+=("$work/$level.png")
done
exec "$checker" --levels "${pictures[@]}"
