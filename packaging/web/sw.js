// The page's service worker: it keeps the page, its manifest and its
// icons, so that the game opens and plays without a network, from the
// home screen as from the browser. The build fills in the build's name,
// made from the files' content, and each file with its hash
// (make_page_folder.py). A new build is a new worker: it fetches every
// file afresh, each checked against its hash, into a cache of its own, and
// only once it holds them all does it replace the old cache, whole; a file
// of another build fails the check, and the old cache stays (the new one,
// unfinished, goes).
//
// One site may hold the game in several folders, each its own worker's
// scope: a cache is named by the build and the scope
// ("zorvanta-<build> <scope>"), and a worker clears only its own scope's
// older builds, never another folder's cache.
const BUILD = 'BUILD';
const FILES = 'FILES';
const SCOPE = self.registration.scope;
const CACHE = BUILD + ' ' + SCOPE;

// Whether a cache is one of this scope's, of any build.
function ofThisScope(name) {
  return name.startsWith('zorvanta-') && name.slice(name.indexOf(' ') + 1) === SCOPE;
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map(([name, integrity]) => new Request(name, { cache: 'reload', integrity }))))
    .then(() => self.skipWaiting(), (error) => caches.delete(CACHE).then(() => { throw error; })));
});

// This scope's other builds' caches go; every other cache of the site stays.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => ofThisScope(name) && name !== CACHE)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// A visit to the folder or to the page is the page; the other files are
// the cache's; anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(SCOPE);
  const page = request.mode === 'navigate' &&
               (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html');
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(page ? 'index.html' : request, { ignoreSearch: page }))
    .then((kept) => kept || fetch(request)));
});
