#!/usr/bin/env bash
# Builds the web version and plays it in headless Chromium (tests/web/browser_test.mjs), then
# checks its sound and ads there (tests/web/sound_ads_test.mjs).
# Skipped (exit 77) where Debian's chromium is not installed.
set -euo pipefail
cd "$(dirname "$0")/../.."
chromium=$(command -v chromium || true)
if [ -z "$chromium" ]; then
  echo "browser test skipped: Debian's chromium is not installed (scripts/setup installs it)"
  exit 77
fi
scripts/web build
out=build/web-test
mkdir -p "$out"
cp tests/web/package.json "$out/"
if [ ! -d "$out/node_modules/puppeteer-core" ]; then
  # puppeteer-core drives the installed browser and never downloads one of its own.
  (cd "$out" && npm install --no-audit --no-fund --loglevel=error >/dev/null)
fi
cp tests/web/browser_test.mjs tests/web/sound_ads_test.mjs "$out/"
status=0
node "$out/browser_test.mjs" "$PWD/build/web" "$chromium" "$PWD/$out/screenshot.png" || status=$?
# Sound and ads, under a phone's autoplay policy.
mkdir -p "$out/sound-ads"
node "$out/sound_ads_test.mjs" "$PWD/build/web" "$chromium" "$PWD/$out/sound-ads" || status=$?
exit "$status"
