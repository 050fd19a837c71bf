// The page's service worker: it keeps the page, its manifest and its
// icons, so that the game opens and plays without a network, from the
// home screen as from the browser. The build fills in the cache's name,
// made from the files' content, and each file with its hash
// (make_page_folder.py). A new build is a new worker: it fetches every
// file afresh, each checked against its hash, into a cache of its own, and
// only once it holds them all does it replace the old cache, whole; a file
// of another build fails the check, and the old cache stays (the new one,
// unfinished, goes).
const CACHE = 'CACHE';
const FILES = 'FILES';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map(([name, integrity]) => new Request(name, { cache: 'reload', integrity }))))
    .then(() => self.skipWaiting(), (error) => caches.delete(CACHE).then(() => { throw error; })));
});

// The other builds' caches go; other caches of the same site stay.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('zorvanta-') && name !== CACHE)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// A visit to the folder or to the page is the page; the other files are
// the cache's; anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  const page = request.mode === 'navigate' &&
               (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html');
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(page ? 'index.html' : request, { ignoreSearch: page }))
    .then((kept) => kept || fetch(request)));
});
