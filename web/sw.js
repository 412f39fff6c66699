// Keeps the whole game playable offline after one full visit. The page
// registers this worker only once its menu can be played, so the download of
// the rest never competes with the first frame. Files gather in an "incoming"
// cache while the worker installs; the build's own cache (named after the
// build) is filled from it only when every file is in, so an older build's
// cache keeps serving until the new one is complete. The page hears how far it
// got ({gloop: "offline", state: "caching" | "ready" | "failed" | "missing"}).
const BUILD = "@GLOOP_BUILD@";
const CACHE = "gloop-" + BUILD;
const INCOMING = "incoming-" + BUILD;
// [file, SHA-256 of its bytes, and for an atlas page its set]
const LISTED = [
@GLOOP_CACHED_FILES@];
// The art pages come in sets (images, and compressed textures where the build
// made them): the page names the one this device draws with (sw.js?textures=etc1),
// and only that set is kept, so "ready" means what this device needs is in.
const SETS = new Set(LISTED.map(([, , set]) => set).filter(Boolean));
const ASKED = new URL(self.location.href).searchParams.get("textures");
const TEXTURES = SETS.has(ASKED) ? ASKED : "images";
const FILES = LISTED.filter(([, , set]) => !set || set === TEXTURES).map(([file, hash]) => [file, hash]);
const AT_ONCE = 3;  // a few downloads at a time, so the game's own requests still get through

const url = (file) => new URL(file, self.registration.scope).href;
const hashOf = new Map(FILES.map(([file, hash]) => [url(file), hash]));

async function sha256(response) {
  const bytes = await response.clone().arrayBuffer();
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
}

// Tells every page of this origin, including one this worker does not control
// yet. An update installing beside an active worker does not speak for what
// plays offline now: its messages say `update`.
async function report(message, update) {
  const pages = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
  for (const page of pages) page.postMessage({ gloop: "offline", build: BUILD, update, ...message });
}

// A response for `key` with the build's bytes: from any of our caches (an
// earlier build may have the same file), else from the network.
async function obtain(key) {
  for (const name of await caches.keys()) {
    if (!name.startsWith("gloop-") && !name.startsWith("incoming-")) continue;
    const hit = await (await caches.open(name)).match(key);
    if (hit && (await sha256(hit)) === hashOf.get(key)) return hit;
  }
  let response = await fetch(key);
  // The browser's own cache may hold an older build's file: ask the server again.
  if (response.ok && (await sha256(response)) !== hashOf.get(key)) response = await fetch(key, { cache: "reload" });
  if (!response.ok) throw new Error(`${response.status}`);
  if ((await sha256(response)) !== hashOf.get(key)) throw new Error("not this build's file");
  return response;
}

// Whether a cached response holds the listed bytes (a disk fault or a cut
// download may have changed them since); one that does not is dropped from
// `cache`. Each is checked once for each page that loads (the disk can change
// under a worker that lives on), not again for every request.
const intactKeys = new Set();
async function intact(cache, key, hit) {
  if (!hashOf.has(key) || intactKeys.has(key)) return true;
  if ((await sha256(hit)) === hashOf.get(key)) {
    intactKeys.add(key);
    return true;
  }
  await cache.delete(key);
  return false;
}

const fileOf = (key) => new URL(key).pathname.slice(new URL(self.registration.scope).pathname.length) || "index.html";

// Puts every file that cache `name` lacks (or holds damaged) into it; resolves to the files it could not get.
const filling = new Map();
function fill(name, update = false) {
  if (!filling.has(name)) filling.set(name, fillNow(name, update).finally(() => filling.delete(name)));
  return filling.get(name);
}
async function fillNow(name, update) {
  const cache = await caches.open(name);
  const have = new Set();
  for (const r of await cache.keys()) if (await intact(cache, r.url, await cache.match(r))) have.add(r.url);
  const queue = FILES.map(([file]) => file).filter((file) => !have.has(url(file)));
  const total = FILES.length, missing = [];
  let cached = total - queue.length;
  await report({ state: "caching", cached, total }, update);
  const worker = async () => {
    for (let file; (file = queue.shift()) !== undefined;) {
      try {
        await cache.put(url(file), await obtain(url(file)));
        cached++;
      } catch (e) {
        missing.push(file.replace(/^\.\//, ""));
      }
      await report({ state: "caching", cached, total }, update);
    }
  };
  await Promise.all(Array.from({ length: AT_ONCE }, worker));
  return missing.sort();
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const update = !!self.registration.active;
    const missing = await fill(INCOMING, update);
    if (missing.length) {
      await report({ state: "failed", missing }, update);
      throw new Error("not cached: " + missing.join(", "));  // this worker is dropped; the next visit tries again
    }
    // A first visit has nothing older to keep; an update waits until the old build's pages are gone.
    if (!update) await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    // Pages that load now wait for this, so the build's cache is complete before one is served.
    const incoming = await caches.open(INCOMING), cache = await caches.open(CACHE);
    await Promise.all((await incoming.keys()).map(async (r) => cache.put(r, await incoming.match(r))));
    // Another set this build's worker kept before (the device chose otherwise since).
    for (const r of await cache.keys()) if (!hashOf.has(r.url)) await cache.delete(r);
    for (const name of await caches.keys())
      if (name !== CACHE && (name.startsWith("gloop-") || name.startsWith("incoming-"))) await caches.delete(name);
    await self.clients.claim();
    await status();
  })());
});

// What plays offline now: every file in the build's cache, or what lacks (fetched
// again where the network allows).
async function status() {
  const missing = await fill(CACHE);
  await report(missing.length ? { state: "missing", missing } : { state: "ready", cached: FILES.length, total: FILES.length });
}

self.addEventListener("message", (event) => {
  if (event.data && event.data.gloop === "status") event.waitUntil(status());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const where = new URL(request.url);
  if (request.method !== "GET" || where.origin !== self.location.origin) return;
  // Scenarios are for tests and change often: always from the network.
  if (where.pathname.includes("/scenarios/")) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page is the same whatever its query (?scenario_text=...).
    const key = request.mode === "navigate" ? url("./") : request.url;
    if (request.mode === "navigate") intactKeys.clear();
    const hit = await cache.match(request, { ignoreSearch: request.mode === "navigate" });
    // A damaged copy is never served: it is fetched again (and so mended).
    const damaged = hit && !(await intact(cache, key, hit));
    // (Served from a match of its own: the one read for its hash is spent.)
    if (hit && !damaged) return (await cache.match(request, { ignoreSearch: request.mode === "navigate" })) || hit;
    let response;
    try {
      response = await fetch(request);
    } catch (e) {
      if (damaged) event.waitUntil(report({ state: "missing", missing: [fileOf(key)] }));
      if (request.mode === "navigate" && damaged)
        return new Response("<!doctype html><meta charset=utf-8><title>Gloop</title><p>Offline, Gloop's page " +
          "(index.html) is damaged. Connect to the internet once and reload to mend it.</p>",
          { headers: { "Content-Type": "text/html; charset=utf-8" } });
      if (request.mode === "navigate") throw e;
      // Offline and not cached: an answer the page's code reads as "not there", not a hang.
      return new Response("", { status: 504, statusText: damaged ? "Damaged in the offline cache" : "Not in the offline cache" });
    }
    // A listed file the cache lacks is kept as the page fetches it.
    if (response.ok && hashOf.has(key) && (await sha256(response)) === hashOf.get(key))
      event.waitUntil(cache.put(key, response.clone()));
    return response;
  })());
});
