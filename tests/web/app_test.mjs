// The installed game: the web build served by the project's own server (scripts/web-server) in
// headless Chromium. Checks the server's compressed answers, that the manifest is found and the
// browser reports no installability errors, that the service worker controls the page and keeps
// the build in a cache named after it, that with the server stopped and the page offline a
// reload still starts the game to its first screen (the internet gate), that a build whose files
// do not match is refused and a complete new build replaces the cache and runs, that the
// full-screen bar stays away in an installed game, and that the loading screen shows progress
// and a retry button that recovers a failed download. Exit 0 passed, 1 failed.
// Usage: node app_test.mjs WEB_DIR CHROMIUM SERVER OUT_DIR
import { spawn } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

import { checks, sleep } from "./harness.mjs";

const [webDir, chromium, serverScript, outDir] = process.argv.slice(2);
const { check, finish } = checks("app test");

// Starts the project's server on FOLDER (on PORT, or a free one); resolves to its process and port.
function startServer(folder, port = 0) {
  const child = spawn("python3", [serverScript, folder, "--port", String(port), "--quiet"],
                      { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    let text = "";
    child.stdout.on("data", (chunk) => {
      text += chunk;
      const m = text.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve({ child, port: Number(m[1]) });
    });
    child.on("exit", (code) => reject(new Error(`the server ended (${code}): ${text}`)));
  });
}
const stopServer = (server) => new Promise((resolve) => {
  if (server.child.exitCode !== null || server.child.signalCode !== null) { resolve(); return; }
  server.child.removeAllListeners("exit");
  server.child.on("exit", resolve);
  server.child.kill();
});

// One request to the server: its status, headers and body as sent.
const get = (port, name, headers = {}) => new Promise((resolve, reject) => {
  http.get({ host: "127.0.0.1", port, path: name, headers }, (res) => {
    const chunks = [];
    res.on("data", (c) => chunks.push(c));
    res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
  }).on("error", reject);
});
const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, undefined: (b) => b };

const sha256 = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");
const buildOf = (folder) => JSON.parse(fs.readFileSync(path.join(folder, "service-worker.js"), "utf8")
  .match(/const build = (\{.*\});/)[1]);

// A copy of the build as scripts/web would write it with another id; `change` may alter the
// worker's list of files afterwards (a copy whose files do not match it).
function copyWithId(id, change = () => {}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "stagbow-app-test-"));
  fs.cpSync(webDir, folder, { recursive: true });
  const build = buildOf(webDir);
  const pagePath = path.join(folder, "index.html");
  const page = fs.readFileSync(pagePath, "utf8").replace(`"id":"${build.id}"`, `"id":"${id}"`);
  fs.writeFileSync(pagePath, page);
  const worker = { id, files: { ...build.files, "index.html": sha256(page) } };
  change(worker);
  const workerPath = path.join(folder, "service-worker.js");
  fs.writeFileSync(workerPath, fs.readFileSync(workerPath, "utf8")
    .replace(/const build = \{.*\};/, `const build = ${JSON.stringify(worker)};`));
  // The rewritten files are sent as they are, not as their old compressed copies.
  for (const name of ["index.html", "service-worker.js"]) {
    for (const suffix of [".gz", ".br"]) fs.rmSync(path.join(folder, name + suffix), { force: true });
  }
  return folder;
}

let server = await startServer(webDir);
const port = server.port;
const url = `http://127.0.0.1:${port}/`;
const copies = [];

// The server: each file as the request's Accept-Encoding takes it, with its type, the same bytes
// once decoded, and nothing outside the folder.
const wasm = fs.readFileSync(path.join(webDir, "index.wasm"));
for (const [acceptEncoding, expected] of [
  ["br, gzip, deflate", "br"], ["gzip, deflate, br;q=0", "gzip"], ["gzip;q=0, br;q=0", undefined],
  ["identity", undefined], [undefined, undefined], ["*", "br"], ["GZIP", "gzip"]]) {
  const r = await get(port, "/index.wasm", acceptEncoding ? { "Accept-Encoding": acceptEncoding } : {});
  const body = decode[r.headers["content-encoding"]](r.body);
  check(r.status === 200 && r.headers["content-encoding"] === expected &&
        r.headers["content-type"] === "application/wasm" && /Accept-Encoding/.test(r.headers.vary) &&
        Number(r.headers["content-length"]) === r.body.length && body.equals(wasm),
        `Accept-Encoding ${JSON.stringify(acceptEncoding)} gets ${expected || "the file as it is"} ` +
        `(${r.status}, ${r.headers["content-encoding"] || "identity"}, ${r.body.length} bytes)`);
}
for (const [name, type] of [["/", "text/html"], ["/index.html?seed=3", "text/html"],
                            ["/manifest.webmanifest", "application/manifest+json"],
                            ["/service-worker.js", "text/javascript"], ["/icons/icon-512.png", "image/png"]]) {
  const r = await get(port, name, { "Accept-Encoding": "gzip" });
  check(r.status === 200 && r.headers["content-type"].startsWith(type) && r.headers["cache-control"] === "no-cache",
        `${name} is served as ${type}, checked again before reuse (${r.status} ${r.headers["content-type"]})`);
}
const first = await get(port, "/index.js", { "Accept-Encoding": "br" });
const again = await get(port, "/index.js", { "Accept-Encoding": "br", "If-None-Match": first.headers.etag });
check(again.status === 304 && again.body.length === 0, `an unchanged file answers 304 (${again.status})`);
for (const name of ["/../scripts/web", "/%2e%2e/%2e%2e/README.md", "/missing.wasm"]) {
  check((await get(port, name)).status === 404, `${name} is not served`);
}

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist"],
});
const consoleErrors = [];
const watch = (page) => {
  page.on("console", (m) => { if (m.type() === "error") consoleErrors.push(m.text()); });
  page.on("pageerror", (e) => consoleErrors.push(String(e)));
};
const phone = async (page) => {
  await page.emulate({
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36",
    viewport: { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
  });
};
const started = (page) => page.waitForFunction(() => window.stagbowStarted === true, { timeout: 90000 });
const pageCaches = (page) => page.evaluate(async () => (await caches.keys()).sort());
// The state a new worker reaches after an update check: "installed" (complete, waiting to take
// over), "redundant" (refused) or "none" (no new build).
const updateOutcome = (page) => page.evaluate(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update().catch(() => {});
  const worker = registration.installing || registration.waiting;
  if (!worker) return "none";
  if (worker.state === "installed" || worker.state === "redundant") return worker.state;
  return new Promise((resolve) => worker.addEventListener("statechange", () => {
    if (worker.state === "installed" || worker.state === "redundant") resolve(worker.state);
  }));
});

try {
  const build = buildOf(webDir);
  const page = await browser.newPage();
  watch(page);
  await phone(page);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  // The page told it has no network, or has it again (as the browser's own setting does).
  const offline = (yes) => cdp.send("Network.emulateNetworkConditions",
                                    { offline: yes, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await page.goto(url);
  await started(page);

  // Installable: the browser's own report.
  const manifest = await cdp.send("Page.getAppManifest");
  check(manifest.url === `${url}manifest.webmanifest` && manifest.errors.length === 0,
        `the manifest is found without errors (${manifest.url}; ${JSON.stringify(manifest.errors)})`);
  const installability = await cdp.send("Page.getInstallabilityErrors");
  check(installability.installabilityErrors.length === 0,
        `no installability errors (${JSON.stringify(installability.installabilityErrors)})`);

  // The service worker controls the page after its first load and keeps this build.
  const controlled = await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 60000 })
    .then(() => true, () => false);
  check(controlled, "the service worker controls the page after the first load");
  check(JSON.stringify(await pageCaches(page)) === JSON.stringify([`stagbow-${build.id}`]),
        `the build's files are in the cache named after it (${await pageCaches(page)})`);
  const cachedNames = await page.evaluate(async (name) => {
    const cache = await caches.open(name);
    return (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
  }, `stagbow-${build.id}`);
  check(JSON.stringify(cachedNames) === JSON.stringify(Object.keys(build.files).sort()),
        `the cache holds every file of the build (${cachedNames.join(", ")})`);

  // Offline: the server stopped and the page told it has no network; a reload still starts the
  // game, which, seeing no network, stays on its first screen behind the internet gate.
  await stopServer(server);
  await offline(true);
  await page.reload();
  await started(page);
  check(await page.evaluate(() => navigator.onLine === false), "offline, the game sees the device offline");
  const frames = await page.evaluate(() => window.stagbowFrames);
  await page.waitForFunction((f) => window.stagbowFrames >= f + 60, { timeout: 60000 }, frames);
  await sleep(4000);
  check(await page.evaluate(() => window.stagbowScene) === "Start",
        `offline, the game waits at its first screen (${await page.evaluate(() => window.stagbowScene)})`);
  await page.screenshot({ path: path.join(outDir, "offline.png") });

  // A copy whose worker lists a data file that is not the one served (a server changed half
  // way) is refused: the old build stays, with its cache.
  const half = copyWithId("0000000000000bad", (w) => { w.files["index.data"] = "0".repeat(64); });
  copies.push(half);
  server = await startServer(half, port);
  await offline(false);
  check(await updateOutcome(page) === "redundant", "a build whose files do not match its hashes is refused");
  check(JSON.stringify(await pageCaches(page)) === JSON.stringify([`stagbow-${build.id}`]),
        `the refused build leaves the old cache alone (${await pageCaches(page)})`);
  await stopServer(server);

  // A complete new build is fetched whole while the old one plays, then takes over, deletes the
  // old cache, and the next start runs it.
  const newId = "00000000000000aa";
  const next = copyWithId(newId);
  copies.push(next);
  server = await startServer(next, port);
  check(await updateOutcome(page) === "installed", "a complete new build installs beside the running one");
  // The running page lets it take over; the old build's cache goes.
  const tookOver = await page.waitForFunction(async (id) => (await caches.keys()).join() === `stagbow-${id}`,
                                              { timeout: 30000, polling: 200 }, newId).then(() => true, () => false);
  check(tookOver && await page.evaluate(() => window.stagbowStarted === true),
        "the complete new build takes over while the old one plays on");
  await page.reload();
  // Asked afresh until it answers: a page may load itself again on the way.
  let running = null;
  for (const end = Date.now() + 90000; Date.now() < end && running !== newId; await sleep(250)) {
    running = await page.evaluate(() => (window.stagbowStarted === true ? window.stagbowBuild.id : null))
      .catch(() => null);
  }
  check(running === newId, `at the next start the page runs the new build (${running})`);
  check(JSON.stringify(await pageCaches(page)) === JSON.stringify([`stagbow-${newId}`]),
        `the new build's cache replaced the old one (${await pageCaches(page)})`);
  await page.close();

  // The full-screen bar: shown in the browser's tab, left out where the game already runs as
  // an installed app without the browser's bars.
  for (const [mode, shown] of [["browser", true], ["standalone", false], ["fullscreen", false]]) {
    const p = await browser.newPage();
    await phone(p);
    await p.evaluateOnNewDocument((m) => {
      const real = window.matchMedia.bind(window);
      window.matchMedia = (q) => {
        if (!q.includes("display-mode")) return real(q);
        const matches = q.includes(`display-mode: ${m}`);
        return { matches, media: q, addEventListener() {}, removeEventListener() {} };
      };
    }, mode);
    await p.goto(url);
    check(await p.evaluate(() => !document.getElementById("bar").hidden) === shown,
          `display mode ${mode}: the full-screen bar is ${shown ? "shown" : "left out"}`);
    await p.close();
  }

  // The loading screen on a cold cache at a phone's 4G, with the first request for the data
  // failing: the progress bar counts bytes up, the failure shows its message and the retry
  // button, and a retry starts the game.
  const context = await browser.createBrowserContext();
  const cold = await context.newPage();
  watch(cold);
  await phone(cold);
  await cold.setBypassServiceWorker(true);
  await cold.emulateNetworkConditions({ download: 9e6 / 8, upload: 3e6 / 8, latency: 150 });
  await cold.setRequestInterception(true);
  let failures = 0;
  cold.on("request", (request) => {
    if (request.url().endsWith("/index.data") && failures++ === 0) request.abort("connectionreset");
    else request.continue();
  });
  const samples = [];
  const sample = async () => {
    const s = await cold.evaluate(() => ({
      value: Number(document.getElementById("progress").getAttribute("aria-valuenow")),
      text: document.getElementById("loading-text").textContent,
      retry: !document.getElementById("retry").hidden,
      loading: !document.getElementById("loading").hidden,
    })).catch(() => null);
    if (s) samples.push(s);
    return s;
  };
  // Samples the loading screen until `done` holds of a sample.
  const sampleUntil = async (done, what) => {
    for (const end = Date.now() + 120000; Date.now() < end; await sleep(50)) {
      const s = await sample();
      if (s && done(s)) return s;
    }
    throw new Error(`the loading screen never showed ${what}: ${JSON.stringify(samples.slice(-3))}`);
  };
  await cold.goto(url, { waitUntil: "domcontentloaded" });
  let s = await sampleUntil((x) => x.retry, "the retry button");
  check(s && /could not be downloaded \(index\.data: /.test(s.text), `a failed download says so (${s && s.text})`);
  // The WebAssembly goes on downloading meanwhile.
  s = await sampleUntil((x) => x.value >= 30, "the WebAssembly's progress");
  await cold.click("#retry");
  const afterRetry = samples.length;
  await sampleUntil((x) => !x.loading, "its end");
  await started(cold);
  const values = samples.map((x) => x.value);
  check(values.some((v) => v > 0 && v < 100), `the progress bar shows part of the download (${values.slice(0, 40).join(" ")})`);
  check(samples.slice(afterRetry).every((x) => !x.retry) && values.slice(afterRetry).every((v, i, a) => i === 0 || v >= a[i - 1]),
        "after the retry the progress only grows and the retry button is gone");
  check(samples.some((x) => /Loading… \d+\.\d of \d+\.\d MB/.test(x.text)), "the loading screen counts megabytes");
  check(failures === 2, `the retry asked for the data once more (${failures} requests)`);
  await context.close();

  // The aborted request is the only error the console may show.
  const unexpected = consoleErrors.filter((e) => !/net::ERR_CONNECTION_RESET/.test(e));
  check(unexpected.length === 0, `no console error${unexpected.length ? ": " + unexpected.join(" | ") : ""}`);
} finally {
  await browser.close();
  await stopServer(server).catch(() => {});
  for (const folder of copies) fs.rmSync(folder, { recursive: true, force: true });
}
finish();
