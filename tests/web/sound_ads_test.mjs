// Sound and ads in the browser: the web build served on localhost in headless Chromium at a
// phone's landscape size with touch, under a phone's autoplay policy (emulated: headless Chromium
// lets every page's sound start). Checks that the sound waits for a gesture and then runs, that
// the menu's tune plays with a click over it and a level's wind and birds play, that the
// start-up's ads reach the menu with the lines the desktop logs, that an interstitial and an
// app-open ad show and close, that a hidden page is not heard, and that the console shows no
// error. Exit 0 passed, 1 failed.
// Usage: node sound_ads_test.mjs WEB_DIR CHROMIUM OUT_DIR
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

import { adCloseButton, canvasTouches, checks, fullscreenBarClear, serve, sleep } from "./harness.mjs";

const [webDir, chromium, outDir] = process.argv.slice(2);
const { server, url } = await serve(webDir);

const { check, finish } = checks("sound and ads test");

// What the desktop logs from the start until the menu has settled (a headless run of 20 s). Each
// network's lines keep their order in the page; between networks the order may differ, since a
// slow page's frames are up to 1/15 s of game time and answers due within one frame meet there.
const startUpLines = [
  "Banner Error: Orvia is not initialized", "Orvia Ads initialization complete.",
  "Initialization complete.", "HandleAdLoaded event received", "Requesting App Open ad.",
  "Banner ad failed to load with error code: SdkNotInitialized",
  "Banner Error: Orvia is not initialized", "OrviaAddLoadedTrue", "HandleAdLoaded event received",
  "App Open ad loaded. Please background the app and return.", "Banner loaded", "Banner ad loaded",
];

const networkOf = (line) =>
  /Orvia|^Banner loaded$/.test(line) ? "Orvia"
    : /^Banner ad (failed|loaded)/.test(line) ? "AppLovin" : "AdMob";
const linesOf = (lines, network) => lines.filter((l) => networkOf(l) === network).join("\n");
const sameStartUp = (lines) => lines.length === startUpLines.length &&
  ["Orvia", "AdMob", "AppLovin"].every((n) => linesOf(lines, n) === linesOf(startUpLines, n));

const browser = await puppeteer.launch({
  executablePath: chromium, headless: true,
  args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist"],
});
const consoleErrors = [];
try {
  const page = await browser.newPage();
  await page.emulate({
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
    viewport: { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
  });
  await page.evaluateOnNewDocument(() => {
    // A phone's policy: a page's sound starts suspended and resumes only inside a gesture that
    // activates the page (not a touchstart); a refused resume waits, as the browser's does.
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(options) { super(options); super.suspend(); }
      resume() {
        return navigator.userActivation.isActive ? super.resume() : new Promise(() => {});
      }
    };
    // The page can be hidden and shown again by the test.
    let hidden = false;
    Object.defineProperty(document, "hidden", { get: () => hidden });
    Object.defineProperty(document, "visibilityState", { get: () => (hidden ? "hidden" : "visible") });
    window.stagbowSetHidden = (h) => { hidden = h; document.dispatchEvent(new Event("visibilitychange")); };
    // The most voices heard at once.
    let voices = 0;
    window.stagbowMostVoices = 0;
    Object.defineProperty(window, "stagbowVoices", {
      get: () => voices,
      set: (n) => { voices = n; window.stagbowMostVoices = Math.max(window.stagbowMostVoices, n); },
    });
  });
  const consoleLines = [];
  page.on("console", (m) => {
    consoleLines.push(`${m.type()}: ${m.text()}`);
    if (m.type() === "error") consoleErrors.push(m.text());
  });
  page.on("pageerror", (e) => consoleErrors.push(String(e)));
  // Chosen in the address, the quality stays as chosen.
  await page.goto(`${url}?quality=low`);
  await page.waitForFunction(() => window.stagbowStarted === true, { timeout: 60000 });
  const quality = await page.evaluate(() => window.stagbowQuality);
  check(quality === "low", `?quality=low draws at low quality (${quality})`);
  const audio = () => page.evaluate(() => window.stagbowAudioState);
  const log = () => page.evaluate(() => (window.stagbowLog || []).slice());
  const waitFor = (f, ms, arg) => page.waitForFunction(f, { timeout: ms }, arg).then(() => true, () => false);

  // The start-up's ads, until the menu has settled (game time runs slower than real time here).
  await page.waitForFunction(() => window.stagbowScene === "Menu", { timeout: 60000 });
  await waitFor(() => (window.stagbowLog || []).includes("Banner ad loaded"), 20000);
  await sleep(1500);
  const startUp = (await log()).filter((l) => !l.startsWith("Rotationspeed"));
  check(sameStartUp(startUp),
        `each network logs its start-up lines as on the desktop:\n    ${startUp.join("\n    ")}`);
  await page.screenshot({ path: path.join(outDir, "menu.png") });
  const ads = () => page.evaluate(() => window.stagbowAds || { shown: "", banners: [] });
  check((await ads()).banners.includes("AdMob banner (test ad)"),
        `the menu shows AdMob's banner (${JSON.stringify(await ads())})`);
  check((await audio()) === "suspended", `no sound before a gesture (${await audio()})`);

  // Touches on the game's picture, as fractions of it, below the page's full-screen bar, which
  // this run leaves as it is.
  const cdp = await page.createCDPSession();
  const touch = canvasTouches(page, cdp);
  const tap = async (fx, fy) => { await touch("touchStart", [[9, fx, fy]]); await sleep(300); await touch("touchEnd", []); await sleep(400); };

  // Taps the shown full-screen ad's close button until it has gone: its countdown runs on
  // frames of at most 1/15 s, slower than real time where frames are slow.
  const closeAd = async () => {
    for (const end = Date.now() + 60000; Date.now() < end;) {
      if ((await ads()).shown === "") return true;
      await tap(...(await adCloseButton(page)));
    }
    return false;
  };
  const adShown = (kind) => waitFor((k) => (window.stagbowAds?.shown || "").includes(k), 20000, kind);

  // "LEVELS": the finger lifted lets the sound start; the next page's button clicks (a voice
  // over the menu's tune).
  await tap(0.5, 0.525);
  check(await waitFor(() => window.stagbowAudioState === "running", 3000), `the sound runs after a tap (${await audio()})`);
  await sleep(1000);
  const tune = await page.evaluate(() => { window.stagbowMostVoices = window.stagbowVoices; return window.stagbowVoices; });
  check(tune >= 1, `the menu's tune plays (${tune} voices)`);
  await tap(0.9375, 0.834);
  check(await waitFor((n) => window.stagbowMostVoices > n, 3000, tune), "the page button's click is heard (a voice over the tune)");

  // Away from the game and back: not heard while hidden; back, the app-open ad.
  await page.evaluate(() => window.stagbowSetHidden(true));
  check(await waitFor(() => window.stagbowAudioState === "suspended", 3000), "a hidden page is not heard");
  await sleep(500);
  await page.evaluate(() => window.stagbowSetHidden(false));
  check(await waitFor(() => window.stagbowAudioState === "running", 3000), "shown again, it is heard");
  check(await adShown("appOpen"), `the app-open ad shows on the return (${JSON.stringify(await ads())})`);
  await page.screenshot({ path: path.join(outDir, "app-open.png") });
  check(await closeAd(), "the app-open ad closes on its close button");
  check((await log()).includes("App Open ad dismissed."), "and says so");

  // Home (the start scene, then the menu again), "PLAY", the archer, then the first level,
  // which asks for an interstitial.
  await sleep(1000);
  await tap(0.041, 0.12);
  await waitFor(() => window.stagbowScene === "Start", 10000);
  await waitFor(() => window.stagbowScene === "Menu", 30000);
  await sleep(1500);
  await tap(0.5, 0.4);
  await sleep(1500);
  await tap(0.5, 0.95);
  await waitFor(() => window.stagbowScene && window.stagbowScene !== "Menu", 30000);
  const levels = await page.evaluate(() => window.stagbowScene);
  await sleep(1000);
  await tap(0.295, 0.48);
  check(await adShown("interstitial"), `an interstitial shows as the level starts (${JSON.stringify(await ads())})`);
  await page.screenshot({ path: path.join(outDir, "interstitial.png") });
  check(await fullscreenBarClear(page), "the page's full-screen bar leaves the ad's close button free");
  check(await closeAd(), "the interstitial closes on its close button");
  check(await waitFor((s) => window.stagbowScene !== s, 10000, levels), "the level is on");
  check(await fullscreenBarClear(page), "in the level, the full-screen bar covers nothing of the game");
  check(await waitFor(() => window.stagbowVoices >= 3, 5000),
        `the level's wind and birds are heard (${await page.evaluate(() => window.stagbowVoices)} voices)`);
  await sleep(2000);
  await page.screenshot({ path: path.join(outDir, "level.png") });
  fs.writeFileSync(path.join(outDir, "console.txt"), consoleLines.join("\n") + "\n");
  check(consoleErrors.length === 0, `no console error${consoleErrors.length ? ": " + consoleErrors.join(" | ") : ""}`);
} finally {
  await browser.close();
  server.close();
}
finish();
