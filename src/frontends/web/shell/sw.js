// The service worker: every file of the site is cached on install, so a second visit starts without
// a network. The build writes its version (a digest of the files) and its list in the first lines; a
// new build is a new worker, which fills a new cache and drops the old one on its next visit.
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "torchtomb-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("torchtomb-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page under any address of ours (?scenario=..., the folder itself) is index.html.
  const lookup = request.mode === "navigate" ? caches.match("index.html") : caches.match(request, { ignoreSearch: true });
  event.respondWith(lookup.then((hit) => hit || fetch(request)));
});
