// The browser test: the web build served on localhost, opened in headless Chromium at a phone's
// landscape size with touch, 10 s of touch input, then the checks. Exit 0 passed, 1 failed.
// Usage: node browser_test.mjs WEB_DIR CHROMIUM SCREENSHOT
import fs from "node:fs";
import puppeteer from "puppeteer-core";

import { adCloseButton, canvasBox, canvasTouches, checks, fullscreenBarClear, serve, sleep } from "./harness.mjs";

const [webDir, chromium, screenshot] = process.argv.slice(2);
const { server, url } = await serve(webDir);

const { check, finish } = checks("browser test");

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
         "--ignore-gpu-blocklist", "--autoplay-policy=no-user-gesture-required"],
});
const consoleErrors = [];
const consoleLines = [];
// A page of the game on a phone held in landscape: 844 x 390 CSS points at twice as many
// pixels, with touch.
const phonePage = async () => {
  const p = await browser.newPage();
  await p.emulate({
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
    viewport: { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
  });
  p.on("console", (m) => {
    consoleLines.push(`${m.type()}: ${m.text()}`);
    if (m.type() === "error") consoleErrors.push(m.text());
  });
  p.on("pageerror", (e) => consoleErrors.push(String(e)));
  return p;
};
try {
  let page = await phonePage();
  const started = async () => {
    try {
      await page.waitForFunction(() => window.stagbowStarted === true, { timeout: 60000 });
    } catch (e) {
      await page.screenshot({ path: screenshot });
      throw new Error(`the game did not start; the console said:\n${consoleLines.slice(-20).join("\n")}`);
    }
  };
  // At high quality, chosen in the address so that the picture keeps it however slowly the
  // software WebGL draws; the address also seeds the game's random generator, as --seed does on
  // the desktop.
  await page.goto(`${url}?quality=high&seed=5`);
  await started();
  check(consoleLines.includes("log: stagbow: seed 5"), "?seed=5 seeds the game with 5");

  // The page's "Full screen" button lies in a bar above the game's picture, never over it; a
  // tap on it, as a player's first, makes the page full screen, and the picture takes it all.
  check(await fullscreenBarClear(page), "the page's full-screen bar covers nothing of the game");
  if (await page.evaluate(() => document.getElementById("bar").hidden)) {
    check(await page.evaluate(() => !document.fullscreenEnabled),
          "the full-screen bar is left out only where the browser cannot go full screen");
  } else {
    await page.tap("#fullscreen");
    const fullscreen = await page.waitForFunction(() => !!document.fullscreenElement, { timeout: 5000 })
      .then(() => true, () => false);
    check(fullscreen || consoleLines.some((l) => l.includes("full screen or landscape lock refused")),
          `"Full screen" makes the page full screen or says why not (${fullscreen ? "full screen" : "refused"})`);
    if (fullscreen) {
      check(await page.waitForFunction(() => {
        const c = document.getElementById("canvas").getBoundingClientRect();
        return document.getElementById("bar").hidden && c.top === 0 && c.height === window.innerHeight;
      }, { timeout: 5000 }).then(() => true, () => false), "full screen, the game's picture fills the page");
    }
  }
  console.log(`browser test: the game's picture is ${JSON.stringify(await canvasBox(page))} on the page`);

  // Touches on the game's picture, as fractions of it from its top-left.
  let touch = canvasTouches(page, await page.createCDPSession());
  // Waits at least `ms` and until the game has run `n` more frames: in headless Chromium's
  // software WebGL a frame can take longer than a finger's press, and every event waits for the
  // frame before it, so gestures go by the game's frames, not by the clock alone.
  const settle = async (n, ms) => {
    const until = (await page.evaluate(() => window.stagbowFrames || 0)) + n;
    await Promise.all([sleep(ms), page.waitForFunction((f) => (window.stagbowFrames || 0) >= f,
                                                       { timeout: 30000 }, until)]);
  };
  // A tap as a player's finger makes it, 100 ms down, then time for the game to see it (when a
  // frame takes longer, the press and the lifting arrive in the same frame).
  const tap = async (fx, fy) => {
    await touch("touchStart", [[9, fx, fy]]);
    await sleep(100);
    await touch("touchEnd", []);
    await settle(2, 300);
  };

  // "PLAY" on the title screen, then "Choose your archer": the tick at the bottom.
  const chooseArcher = async () => {
    await page.waitForFunction(() => window.stagbowScene === "Menu", { timeout: 60000 });
    await settle(5, 500);
    await tap(0.5, 0.4);
    await settle(5, 1500);
    await tap(0.5, 0.95);
    await page.waitForFunction(() => window.stagbowScene && window.stagbowScene !== "Menu",
                               { timeout: 30000 });
  };
  await chooseArcher();

  // The player switches to another app: the page is hidden and, as on a phone, runs no more
  // frames, and the browser may then close it. The choice is written through to IndexedDB as
  // the page is hidden; once that is seen done the page is closed, and a new one has it.
  // No frame runs from here on (the one already asked for runs first), so the page itself must
  // save what the game stored: no frame will hear of the lost focus.
  await page.evaluate(() => { window.requestAnimationFrame = () => 0; });
  await page.waitForFunction(() => {
    const same = window.stagbowFrames === window.framesSeen;
    window.framesSeen = window.stagbowFrames;
    return same;
  }, { polling: 250, timeout: 30000 });
  const syncedBefore = await page.evaluate(() => window.stagbowSynced || 0);
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  // (Polled by the clock: the page has no animation frames.)
  check(await page.waitForFunction((n) => (window.stagbowSynced || 0) > n, { polling: 100, timeout: 10000 },
                                   syncedBefore)
    .then(() => true, () => false), "hiding the page writes the store through to IndexedDB");
  await page.close();
  page = await phonePage();
  await page.goto(`${url}?quality=high`);
  await started();
  touch = canvasTouches(page, await page.createCDPSession());
  const kept = await page.evaluate(() => Module.UTF8ToString(Module._stagbow_web_stored()));
  check(kept.split("\n").includes("Player=1") && kept.split("\n").includes("Privacy=true"),
        `the chosen archer and the privacy answer outlive the closed page (${kept.split("\n").filter(Boolean).join(", ")})`);
  await chooseArcher();
  // The first level on the level screen, then its first seconds.
  const levels = await page.evaluate(() => window.stagbowScene);
  await settle(5, 1000);
  await tap(0.295, 0.48);
  await page.waitForFunction((s) => window.stagbowScene !== s, { timeout: 30000 }, levels);
  // The level's start asks for an interstitial, which holds the game's input until its close
  // button is tapped once its countdown has run out.
  const adShown = () => page.evaluate(() => (window.stagbowAds && window.stagbowAds.shown) || "");
  await page.waitForFunction(() => window.stagbowAds && window.stagbowAds.shown, { timeout: 20000 }).catch(() => {});
  for (const end = Date.now() + 60000; Date.now() < end && (await adShown()) !== "";) {
    await tap(...(await adCloseButton(page)));
  }
  await settle(5, 2000);
  await page.screenshot({ path: screenshot.replace(/\.png$/, "-level.png") });

  // 10 s of play: the joystick pushed forward at the lower left for 3 s, then held while the
  // touch pad at the right turns for 2 s, then taps on the bow button at the lower right for the
  // rest, at least three of them.
  const start = Date.now();
  const since = () => Date.now() - start;
  await touch("touchStart", [[1, 0.12, 0.75]]);
  for (let i = 0; i <= 10 || since() < 3000; ++i) {
    await touch("touchMove", [[1, 0.12, 0.75 - 0.01 * Math.min(i, 10)]]);
    await settle(1, 100);
  }
  await touch("touchStart", [[1, 0.12, 0.65], [2, 0.6, 0.5]]);
  for (let i = 0; i <= 10 || since() < 5000; ++i) {
    await touch("touchMove", [[1, 0.12, 0.65], [2, 0.6 + 0.01 * Math.min(i, 20), 0.5]]);
    await settle(1, 80);
  }
  await touch("touchEnd", [[1, 0.12, 0.65]]);
  await touch("touchEnd", []);
  for (let taps = 0; taps < 3 || since() < 10000; ++taps) {
    await tap(0.9, 0.87);
  }
  const log = await page.evaluate(() => (window.stagbowLog || []).slice());
  fs.writeFileSync(screenshot.replace(/\.png$/, ".log"), log.join("\n") + "\n");
  await page.screenshot({ path: screenshot });
  const pixels = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const probe = document.createElement("canvas");
    probe.width = 64; probe.height = 32;
    const g = probe.getContext("2d");
    g.drawImage(c, 0, 0, 64, 32);
    const d = g.getImageData(0, 0, 64, 32).data;
    const colours = new Set();
    for (let i = 0; i < d.length; i += 4) colours.add(`${d[i] >> 4},${d[i + 1] >> 4},${d[i + 2] >> 4}`);
    return colours.size;
  });
  check(pixels >= 8, `the picture is not blank (${pixels} colours)`);
  const quality = await page.evaluate(() => window.stagbowQuality);
  check(quality === "high" && !consoleLines.some((l) => l.includes("drawing at low quality")),
        `?quality=high keeps high quality (${quality})`);
  check(log.includes("walk") || log.includes("run"), "the log shows the archer walking");
  check(log.includes("attacking with just player") || log.includes("attacking with horse"),
        "the log shows a shot");

  // A stored value survives a reload.
  await page.waitForFunction(() => (window.stagbowSynced || 0) > 0, { timeout: 10000 }).catch(() => {});
  const stored = () => page.evaluate(() => Module.UTF8ToString(Module._stagbow_web_stored()));
  const before = await stored();
  check(before.length > 0, `the game stored values (${before.split("\n").filter(Boolean).length})`);
  const lines = consoleLines.length;
  // Reloaded with a seed that is no number: said on the console, and the game starts all the same.
  await page.goto(`${url}?seed=12x`);
  await started();
  const after = await stored();
  check(before.length > 0 && after === before, "the stored values survive a reload");
  check(consoleLines.some((l) => l.includes('?seed= takes a whole number') && l.includes('not "12x"')),
        "a seed that is no number is said on the console");
  // Without ?quality= the page starts at high and lowers itself, saying so, when the frame rate
  // stays under 50 frames/s (software WebGL may or may not).
  check(await page.evaluate(() => window.stagbowQuality) === "high", "the page starts at high quality");
  await sleep(5000);
  const now = await page.evaluate(() => window.stagbowQuality);
  const lowered = consoleLines.slice(lines).some((l) => l.includes("drawing at low quality"));
  check(now === "high" ? !lowered : now === "low" && lowered,
        `the quality follows the frame rate (${now}${lowered ? ", lowered" : ""})`);

  // The settings, by touch from the main menu (SETTINGS below PRIVACY): GRAPHICS from AUTO,
  // the page's default, to HIGH, then DONE; the choice survives a reload. On a page of its own:
  // headless Chromium delivered no more taps to the game on the page navigated above.
  await page.close();
  page = await phonePage();
  await page.goto(url);
  await started();
  touch = canvasTouches(page, await page.createCDPSession());
  await page.waitForFunction(() => window.stagbowScene === "Menu", { timeout: 60000 });
  await settle(5, 500);
  await tap(0.5, 0.745);
  await settle(5, 500);
  const syncedBeforeChoice = await page.evaluate(() => window.stagbowSynced || 0);
  await tap(0.687, 0.76);
  await tap(0.5, 0.885);
  // The save is written through to IndexedDB before the page goes.
  await page.waitForFunction((n) => (window.stagbowSynced || 0) > n, { timeout: 10000 },
                             syncedBeforeChoice).catch(() => {});
  await page.reload();
  await started();
  check((await stored()).split("\n").includes("Quality=High"),
        "the quality chosen by touch on the settings screen survives a reload");
  check(consoleErrors.length === 0, `no console error${consoleErrors.length ? ": " + consoleErrors.join(" | ") : ""}`);
} finally {
  await browser.close();
  server.close();
}
finish();
