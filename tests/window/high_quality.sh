#!/usr/bin/env bash
# Takes the same frame of level 3 (the archer turned toward the lake) at high and at low quality
# in a window under a virtual X server with Mesa's software renderer, and checks the sun's
# shadow and the water.
# Usage: high_quality.sh STAGBOW CHECKER WORKDIR
# Exit 77 (skipped) where no X server can start.
set -uo pipefail
source "$(dirname "$0")/xvfb.sh"
stagbow=$1 checker=$2 work=$3
here=$(dirname "$0")
rm -rf "$work" && mkdir -p "$work/data"
need_x_server "$work"
for quality in high low; do
  in_window "$stagbow" --scene Level3 --fixed-step --frames 60 --quality "$quality" \
    --script "$here/turn.jsonl" --data-dir "$work/data" --screenshot "$work/$quality.png" \
    >/dev/null || { echo "the picture at $quality quality failed"; exit 1; }
done
# In pixels from the top-left of the 1280 x 800 picture: the ground left of the archer's feet,
# where the sun, to his right, throws his shadow; the ground right of him; the
# lake ahead; the ground between.
exec "$checker" --sun-and-water "$work/high.png" "$work/low.png" \
  220 725 110 50 \
  560 725 110 50 \
  700 445 250 25 \
  700 520 250 40
