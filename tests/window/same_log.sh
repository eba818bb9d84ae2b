#!/usr/bin/env bash
# A headless run and a windowed run with --fixed-step of the same flags (a script or the
# autoplay, and a seed) must write the same game log. Usage: same_log.sh STAGBOW WORKDIR FLAGS...
# Exit 77 (skipped) where no X server can start.
set -uo pipefail
source "$(dirname "$0")/xvfb.sh"
stagbow=$1 work=$2
shift 2
args=("$@")
rm -rf "$work" && mkdir -p "$work/headless" "$work/window"
need_x_server "$work"
"$stagbow" --headless "${args[@]}" --data-dir "$work/headless" --log "$work/headless.log" \
  >/dev/null 2>"$work/headless.err" || { echo "the headless run failed:"; cat "$work/headless.err"; exit 1; }
in_window "$stagbow" --fixed-step --quality low "${args[@]}" \
  --data-dir "$work/window" --log "$work/window.log" >/dev/null 2>"$work/window.err" ||
  { echo "the windowed run failed:"; cat "$work/window.err"; exit 1; }
if grep -q "running headless" "$work/window.err"; then
  echo "the windowed run opened no window:"; cat "$work/window.err"; exit 1
fi
if ! cmp -s "$work/headless.log" "$work/window.log"; then
  echo "the logs differ:"; diff "$work/headless.log" "$work/window.log" | head -20; exit 1
fi
# The run's summary too: the scenes passed through, what the autoplay did, what was stored.
summary() { grep -e '^stagbow: scenes passed through' -e '^stagbow: autoplay:' -e '^stagbow: stored' "$1"; }
if ! cmp -s <(summary "$work/headless.err") <(summary "$work/window.err"); then
  echo "the summaries differ:"; diff <(summary "$work/headless.err") <(summary "$work/window.err"); exit 1
fi
echo "ok: $(wc -l < "$work/headless.log") log lines alike"
summary "$work/window.err"
