// Keeps the page playable offline after the first visit. The cache is named
// after the build, so a new build brings a new cache and the old one goes.
const CACHE = "gloop-@GLOOP_BUILD@";
const FILES = [
  "./",
@GLOOP_CACHED_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("gloop-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  // Scenarios are for tests and change often: always from the network.
  if (url.pathname.includes("/scenarios/")) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      // The page is the same whatever its query (?scenario=...).
      cache.match(request, { ignoreSearch: request.mode === "navigate" })
        .then((hit) => hit || fetch(request))));
});
