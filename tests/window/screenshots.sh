#!/usr/bin/env bash
# Takes two pictures of the Sandbox in a window under a virtual X server with Mesa's software
# renderer, the second after turning the archer, and checks them.
# Usage: screenshots.sh STAGBOW CHECKER WORKDIR
# Exit 77 (skipped) where no X server can start.
set -uo pipefail
source "$(dirname "$0")/xvfb.sh"
stagbow=$1 checker=$2 work=$3
here=$(dirname "$0")
rm -rf "$work" && mkdir -p "$work/data"
need_x_server "$work"
run() {
  in_window "$stagbow" --scene Sandbox --fixed-step --quality low \
    --data-dir "$work/data" "$@" >/dev/null
}
run --frames 60 --screenshot "$work/first.png" || { echo "the first picture failed"; exit 1; }
run --frames 60 --script "$here/turn.jsonl" --screenshot "$work/turned.png" ||
  { echo "the turned picture failed"; exit 1; }
# The HUD's "Score: 0", white on the sky at the top left.
exec "$checker" "$work/first.png" "$work/turned.png" 34 160 120 30
