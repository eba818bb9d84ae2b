// What a phone's player waits for and what a frame costs in the browser: the web build served by
// scripts/web-server in headless Chromium at a phone's landscape size.
//   load   bytes over the network and time from the navigation to the game's first frame, on a
//          cold cache (a fresh profile) and a warm one (a reload once the service worker keeps
//          the build), with the browser's throttling at a phone's 4G (9 Mbit/s down, 3 up,
//          150 ms)
//   frames the main loop's time per frame (median and 90th percentile of 300 frames) on the
//          menu and in level 1, unthrottled
// Usage: bench/web/load_bench.sh [--rounds N] [--no-frames] [NAME=WEB_DIR...] (build/web by
// default), which runs node load_bench.mjs CHROMIUM SERVER [those arguments] beside the browser
// test's puppeteer-core and harness.
// Each NAME=WEB_DIR is one build (for example two optimisation levels); rounds alternate the
// builds so that a busy machine slows them alike. Prints one line per figure.
import { spawn } from "node:child_process";
import puppeteer from "puppeteer-core";

import { adCloseButton, canvasTouches, sleep } from "./harness.mjs";

const args = process.argv.slice(2);
const [chromium, serverScript] = args;
let rounds = 3;
let frames = true;
const builds = [];
for (let i = 2; i < args.length; ++i) {
  if (args[i] === "--rounds") rounds = Number(args[++i]);
  else if (args[i] === "--no-frames") frames = false;
  else {
    const [name, dir] = args[i].split("=");
    builds.push({ name, dir });
  }
}

function startServer(folder) {
  const child = spawn("python3", [serverScript, folder, "--port", "0", "--quiet"], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    let text = "";
    child.stdout.on("data", (c) => {
      text += c;
      const m = text.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve({ child, url: `http://127.0.0.1:${m[1]}/` });
    });
    child.on("exit", (code) => reject(new Error(`the server ended (${code})`)));
  });
}

const phone = {
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
  viewport: { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
};

// Times each main-loop pass and the first frame, whatever page the build has: the hooks are set
// on the page's Module object as it is assigned.
function hookFrames() {
  window.benchFrameTimes = [];
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set: (m) => {
      if (m === module) return;  // the game's script assigns the page's object again
      module = m;
      const pre = m.preMainLoop;
      const post = m.postMainLoop;
      let start = 0;
      m.preMainLoop = () => { start = performance.now(); return pre ? pre() : undefined; };
      m.postMainLoop = () => {
        const now = performance.now();
        if (window.benchFirstFrame === undefined) window.benchFirstFrame = now;
        window.benchFrameTimes.push(now - start);
        if (post) post();
      };
    },
  });
}

// Loads the page in `page` and resolves to the bytes that came over the network (not from the
// service worker or the memory cache) and the milliseconds to the first frame.
async function load(page, url, reload) {
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions",
                 { offline: false, latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 3e6 / 8 });
  const fromWorker = new Set();
  let bytes = 0;
  cdp.on("Network.responseReceived", (e) => { if (e.response.fromServiceWorker) fromWorker.add(e.requestId); });
  cdp.on("Network.loadingFinished", (e) => { if (!fromWorker.has(e.requestId)) bytes += e.encodedDataLength; });
  if (reload) await page.reload({ waitUntil: "domcontentloaded" });
  else await page.goto(url, { waitUntil: "domcontentloaded" });
  await page.waitForFunction(() => window.benchFirstFrame !== undefined, { timeout: 180000, polling: 50 });
  const ms = await page.evaluate(() => window.benchFirstFrame);
  await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await cdp.detach();
  return { bytes, ms };
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};

// The frame times of `n` frames from now.
async function frameTimes(page, n) {
  const from = await page.evaluate(() => window.benchFrameTimes.length);
  await page.waitForFunction((f, k) => window.benchFrameTimes.length >= f + k, { timeout: 300000, polling: 200 }, from, n);
  return page.evaluate((f, k) => window.benchFrameTimes.slice(f, f + k), from, n);
}

// Taps through the title, the archer and the level screens into level 1 and closes its ad.
async function toLevel1(page) {
  const cdp = await page.createCDPSession();
  const touch = canvasTouches(page, cdp);
  const settle = async (n, ms) => {
    const until = (await page.evaluate(() => window.benchFrameTimes.length)) + n;
    await Promise.all([sleep(ms), page.waitForFunction((f) => window.benchFrameTimes.length >= f, { timeout: 60000 }, until)]);
  };
  const tap = async (fx, fy) => {
    await touch("touchStart", [[9, fx, fy]]);
    await sleep(100);
    await touch("touchEnd", []);
    await settle(2, 300);
  };
  await page.waitForFunction(() => window.stagbowScene === "Menu", { timeout: 60000 });
  await settle(5, 500);
  await tap(0.5, 0.4);
  await settle(5, 1500);
  await tap(0.5, 0.95);
  await page.waitForFunction(() => window.stagbowScene && window.stagbowScene !== "Menu", { timeout: 60000 });
  const levels = await page.evaluate(() => window.stagbowScene);
  await settle(5, 1000);
  await tap(0.295, 0.48);
  await page.waitForFunction((s) => window.stagbowScene !== s, { timeout: 60000 }, levels);
  const adShown = () => page.evaluate(() => (window.stagbowAds && window.stagbowAds.shown) || "");
  await page.waitForFunction(() => window.stagbowAds && window.stagbowAds.shown, { timeout: 20000 }).catch(() => {});
  for (const end = Date.now() + 60000; Date.now() < end && (await adShown()) !== "";) {
    await tap(...(await adCloseButton(page)));
  }
  await settle(30, 2000);
  await cdp.detach();
}

const browser = await puppeteer.launch({
  executablePath: chromium, headless: true,
  args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist"],
});
const results = new Map(builds.map((b) => [b.name, { cold: [], warm: [], menu: [], level: [] }]));
try {
  for (let round = 0; round < rounds; ++round) {
    for (const build of builds) {
      const server = await startServer(build.dir);
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.emulate(phone);
      await page.evaluateOnNewDocument(hookFrames);
      const r = results.get(build.name);
      r.cold.push(await load(page, server.url, false));
      // The warm start: once a service worker keeps the build (a page without one still has
      // the browser's HTTP cache).
      await page.evaluate(() => (navigator.serviceWorker && window.stagbowBuild
        ? navigator.serviceWorker.ready.then(() => new Promise((resolve) => {
          if (navigator.serviceWorker.controller) resolve();
          else navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true });
        })) : null));
      r.warm.push(await load(page, server.url, true));
      if (frames) {
        await page.waitForFunction(() => window.stagbowScene === "Menu", { timeout: 60000 });
        r.menu.push(...(await frameTimes(page, 300)));
        await toLevel1(page);
        r.level.push(...(await frameTimes(page, 300)));
      }
      await context.close();
      server.child.kill();
    }
  }
} finally {
  await browser.close();
}
const mb = (b) => (b >= 1e5 ? `${(b / 1e6).toFixed(2)} MB` : `${(b / 1e3).toFixed(1)} kB`);
for (const [name, r] of results) {
  for (const kind of ["cold", "warm"]) {
    const ms = r[kind].map((x) => x.ms);
    const bytes = r[kind].map((x) => x.bytes);
    console.log(`${name} ${kind}: ${mb(quantile(bytes, 0.5))} over the network, first frame after ${(quantile(ms, 0.5) / 1000).toFixed(2)} s (median of ${ms.length}: ${ms.map((m) => (m / 1000).toFixed(2)).join(" ")})`);
  }
  if (frames) {
    for (const kind of ["menu", "level"]) {
      console.log(`${name} ${kind} frame: median ${quantile(r[kind], 0.5).toFixed(2)} ms, 90% ${quantile(r[kind], 0.9).toFixed(2)} ms (${r[kind].length} frames)`);
    }
  }
}
