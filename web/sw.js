// The page's service worker: keeps a copy of the build, so the game starts without a network and can be
// added to a phone's home screen. The build's files are fetched from the network first (a new build
// arrives at once) and answered from the copy when that fails; the publisher's services are never copied.
const CACHE = 'joltjar-build';
const FILES = ['./', 'index.html', 'joltjar.js', 'joltjar.wasm', 'joltjar.data', 'manifest.webmanifest',
               'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => { event.waitUntil(self.clients.claim()); });

function isBuildFile(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return false;
  const name = url.pathname.slice(scope.pathname.length);
  return FILES.includes(name === '' ? './' : name);
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || !isBuildFile(url)) return;
  event.respondWith(fetch(event.request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(event.request, copy));
    }
    return response;
  }).catch(() => caches.match(event.request, { ignoreSearch: true })));
});
