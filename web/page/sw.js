// Keeps the game playable offline and installable: every file of the build is cached when
// the worker installs, and served from the cache first. A new build has a new version, so its
// worker caches the new files and drops the old ones. The build writes the version and the
// file list into the first two lines.
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "digit-runner-" + VERSION;

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
                     .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.startsWith("digit-runner-") && name !== CACHE; })
                            .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  if (event.request.method !== "GET") return;
  const url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  // The page itself is found whatever its query, so a bookmarked address opens offline too.
  const request = url.pathname.endsWith("/") ? new Request(new URL("./", location).href) : event.request;
  event.respondWith(caches.match(request, { ignoreSearch: true }).then(function (cached) {
    return cached || fetch(event.request);
  }));
});
