#!/usr/bin/env bash
# Builds the web version and plays it in headless Chromium (tests/web/browser_test.mjs), then
# checks its sound and ads there (tests/web/sound_ads_test.mjs) and the installed game: manifest,
# service worker, offline start, new builds, loading screen (tests/web/app_test.mjs).
# Skipped (exit 77) where Debian's chromium is not installed.
# puppeteer-core, which drives it, is installed from the npm registry once per user and
# package.json into ${XDG_CACHE_HOME:-~/.cache}/stagbow/, and a fresh clone reuses it.
set -euo pipefail
cd "$(dirname "$0")/../.."
chromium=/usr/bin/chromium
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q 'install ok installed' ||
  [ ! -x "$chromium" ]; then
  echo "browser test skipped: Debian's chromium is not installed (scripts/setup installs it)"
  exit 77
fi
scripts/web build

out=build/web-test
mkdir -p "$out"
cache=${XDG_CACHE_HOME:-$HOME/.cache}/stagbow
modules=$cache/browser-test-$(md5sum <tests/web/package.json | cut -c1-16)
if [ ! -d "$modules/node_modules/puppeteer-core" ]; then
  mkdir -p "$cache"
  exec 9>"$cache/lock"
  flock 9
  if [ ! -d "$modules/node_modules/puppeteer-core" ]; then
    echo "browser test: installing puppeteer-core into $modules"
    work=$(mktemp -d "$cache/build.XXXXXX")
    cp tests/web/package.json "$work/"
    # puppeteer-core drives the installed browser and never downloads one of its own.
    if ! (cd "$work" && npm install --no-audit --no-fund --loglevel=error >/dev/null); then
      rm -rf "$work"
      echo "browser test: npm install failed" >&2
      exit 1
    fi
    rm -rf "$modules"
    mv -T "$work" "$modules"
  fi
  flock -u 9
fi
rm -rf "$out/node_modules"
ln -s "$modules/node_modules" "$out/node_modules"
cp tests/web/*.mjs "$out/"
status=0
node "$out/browser_test.mjs" "$PWD/build/web" "$chromium" "$PWD/$out/screenshot.png" || status=$?
# Sound and ads, under a phone's autoplay policy.
mkdir -p "$out/sound-ads"
node "$out/sound_ads_test.mjs" "$PWD/build/web" "$chromium" "$PWD/$out/sound-ads" || status=$?
# The installed game, served by the project's own server.
mkdir -p "$out/app"
node "$out/app_test.mjs" "$PWD/build/web" "$chromium" "$PWD/scripts/web-server" "$PWD/$out/app" || status=$?
exit "$status"
