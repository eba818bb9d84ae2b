// What the browser tests share: the web build served on localhost, the checks and their summary.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
                ".png": "image/png" };

// Serves WEB_DIR's files by their path in it on a free port of 127.0.0.1; resolves to the server
// and the page's address.
export async function serve(webDir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://localhost").pathname).slice(1) || "index.html";
    const file = path.join(webDir, path.normalize(name));
    if (!file.startsWith(webDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) { console.log(`not served: ${req.url}`); res.writeHead(404); res.end(); return; }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return { server, url: `http://127.0.0.1:${server.address().port}/index.html` };
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Each check prints one line; finish() prints the verdict and ends the process with 0 or 1.
export function checks(name) {
  const failures = [];
  const check = (ok, what) => { console.log(`${ok ? "ok  " : "FAIL"} ${what}`); if (!ok) failures.push(what); };
  const finish = () => {
    console.log(failures.length === 0 ? `${name}: passed` : `${name}: ${failures.length} failed`);
    process.exit(failures.length === 0 ? 0 : 1);
  };
  return { check, finish };
}

// The game's picture on the page: its canvas's box in CSS points.
export const canvasBox = (page) => page.evaluate(() => {
  const r = document.getElementById("canvas").getBoundingClientRect();
  return { x: r.left, y: r.top, width: r.width, height: r.height };
});

// Touches on the game's picture through the browser's input: `points` are [id, fx, fy] with fx
// and fy fractions of the canvas from its top-left, wherever the page puts it.
export function canvasTouches(page, cdp) {
  return async (type, points) => {
    const box = await canvasBox(page);
    await cdp.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: points.map(([id, fx, fy]) => ({ id, x: box.x + fx * box.width, y: box.y + fy * box.height })),
    });
  };
}

// Where a full-screen ad's close button is, as fractions of the canvas: a square of an eighth of
// the picture's height, its centre that far from the top and from the right edge.
export async function adCloseButton(page) {
  const box = await canvasBox(page);
  return [1 - box.height / 8 / box.width, 1 / 8];
}

// Whether the page's full-screen bar lies clear of the game's picture (or is not shown).
export const fullscreenBarClear = (page) => page.evaluate(() => {
  const bar = document.getElementById("bar");
  if (bar.hidden) return true;
  const b = bar.getBoundingClientRect();
  const c = document.getElementById("canvas").getBoundingClientRect();
  return b.bottom <= c.top || b.top >= c.bottom || b.right <= c.left || b.left >= c.right;
});
