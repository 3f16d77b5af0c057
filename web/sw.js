// @ts-check
// The service worker of the web edition: keeps every file of the site in the
// browser's cache at the first visit, so that the page starts and designs
// without network, and answers the page's requests from there.
//
// The build writes VERSION (a digest of the site's files) and FILES (the
// site's files) into this file. A new version of the site is therefore a new
// worker: the browser finds it at the next start with network, the new worker
// fetches the whole site again into a cache of its own, takes over, deletes
// the old cache and tells the open pages.
'use strict';

const VERSION = 'source'; // written by the build
const FILES = ['index.html']; // written by the build
const CACHE = `kavrok-${VERSION}`;

/** @type {any} the worker's global scope */
const worker = self;

worker.addEventListener('install', (ev) => {
  ev.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Asked of the server again (or confirmed unchanged), never taken from
    // the browser's ordinary cache unchecked: all files of one version.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })));
    await worker.skipWaiting();
  })());
});

worker.addEventListener('activate', (ev) => {
  ev.waitUntil((async () => {
    const old = (await caches.keys()).filter((n) => n.startsWith('kavrok-') && n !== CACHE);
    await Promise.all(old.map((n) => caches.delete(n)));
    await worker.clients.claim();
    if (!old.length) return;
    for (const client of await worker.clients.matchAll({ type: 'window', includeUncontrolled: true }))
      client.postMessage({ kind: 'updated', version: VERSION });
  })());
});

worker.addEventListener('fetch', (ev) => {
  const request = ev.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== worker.location.origin) return;
  ev.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page itself also under the address of the site's folder.
    const page = request.mode === 'navigate' && /\/(index\.html)?$/.test(new URL(request.url).pathname);
    const kept = await cache.match(page ? 'index.html' : request, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
