// Keeps one build of the game (its page, script, WebAssembly, data, manifest and icons) in a
// cache named after the build and serves those files from there, so that the game opens without
// the network. Everything else (other addresses, other hosts) goes to the network untouched.
// A new build's worker fetches all its files into its own cache first and checks each against
// the build's hashes; only a complete build takes over (when the page asks, at its next start),
// and then the old build's cache is deleted.

// The build: its id and each file's SHA-256, written in by scripts/web.
const build = /*@BUILD@*/null;
const cachePrefix = "stagbow-";
const cacheName = cachePrefix + build.id;
const scope = new URL(self.registration.scope);

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    await Promise.all(Object.entries(build.files).map(async ([name, sha256]) => {
      // Fetched from the server, never from the browser's HTTP cache, which may hold another
      // build's copy.
      const response = await fetch(new URL(name, scope), { cache: "no-store" });
      if (!response.ok) throw new Error(name + ": HTTP " + response.status);
      const body = await response.arrayBuffer();
      const digest = hex(await crypto.subtle.digest("SHA-256", body));
      if (digest !== sha256) throw new Error(name + " is not this build's (the server changed it meanwhile?)");
      const headers = new Headers(response.headers);
      // The body is kept decoded, so it is no longer compressed.
      headers.delete("Content-Encoding");
      headers.set("Content-Length", String(body.byteLength));
      await cache.put(name, new Response(body, { status: 200, headers }));
    }));
  })().catch(async (e) => {
    console.warn("stagbow: build " + build.id + " was not installed: " + e.message);
    await caches.delete(cacheName);
    throw e;
  }));
});

// The page asks a waiting build to take over when it starts.
self.addEventListener("message", (event) => {
  if (event.data === "activate") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith(cachePrefix) && key !== cacheName) await caches.delete(key);
    }
    // The page that installed this worker is controlled from now on, not only after a reload.
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // The name inside the scope; the query (a seed, say) does not change which file it is.
  let name = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  if (name === "" && request.mode === "navigate") name = "index.html";
  if (!Object.hasOwn(build.files, name)) return;
  event.respondWith((async () => {
    const cached = await caches.open(cacheName).then((cache) => cache.match(name));
    if (!cached) return fetch(request);
    // Tells the page which build answered, so that a page of another build never runs it.
    const headers = new Headers(cached.headers);
    headers.set("X-Stagbow-Build", build.id);
    return new Response(await cached.blob(), { status: cached.status, headers });
  })());
});
