#!/usr/bin/env bash
# The browser build's load and frame figures (bench/web/load_bench.mjs) in headless Chromium,
# with the browser test's puppeteer-core (tests/web/browser_test.sh installs it).
# Usage: bench/web/load_bench.sh [--rounds N] [--no-frames] [NAME=WEB_DIR...]
#   without builds, measures build/web/ as scripts/web built it
set -euo pipefail
cd "$(dirname "$0")/../.."
modules=${XDG_CACHE_HOME:-$HOME/.cache}/stagbow/browser-test-$(md5sum <tests/web/package.json | cut -c1-16)
if [ ! -d "$modules/node_modules/puppeteer-core" ]; then
  echo "load bench: no puppeteer-core; run tests/web/browser_test.sh once" >&2
  exit 1
fi
out=build/web-bench
mkdir -p "$out"
rm -rf "$out/node_modules"
ln -s "$modules/node_modules" "$out/node_modules"
cp tests/web/harness.mjs bench/web/load_bench.mjs "$out/"
builds=()
options=()
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) options+=("$1" "$2"); shift 2 ;;
    --no-frames) options+=("$1"); shift ;;
    *=*) builds+=("${1%%=*}=$(realpath "${1#*=}")"); shift ;;
    *) echo "load bench: unknown argument \"$1\"" >&2; exit 2 ;;
  esac
done
[ ${#builds[@]} -gt 0 ] || builds=("build/web=$PWD/build/web")
exec node "$out/load_bench.mjs" /usr/bin/chromium "$PWD/scripts/web-server" "${options[@]}" "${builds[@]}"
