// The page's service worker: it keeps every file of one build of the page, so that the game
// plays with the network off, and serves a page only ever the files of that one build. BUILD,
// written before this by the build (scripts/web/page-files.py), lists them with their sizes and
// SHA-256 digests.
//
// A new build has a new service worker. It fetches and checks every file of its build into a
// cache of its own while the old one goes on serving; it takes over only once no page of the
// old build is open, and then drops the old cache. A program of one build therefore never runs
// with the data or page of another.
'use strict';

const CACHE = 'vesk-' + BUILD.build;
const NAMES = Object.keys(BUILD.files);

function hex(buffer) {
    return Array.from(new Uint8Array(buffer), byte => byte.toString(16).padStart(2, '0')).join('');
}

async function isOfThisBuild(name, response) {
    const bytes = await response.clone().arrayBuffer();
    const expected = BUILD.files[name];
    return bytes.byteLength === expected.size &&
        hex(await crypto.subtle.digest('SHA-256', bytes)) === expected.sha256;
}

// Every file of the build into its cache. The page may have put some there already, checked as
// it loaded them; a file the server no longer has in this build's version fails the install,
// and the browser tries again another time.
async function keepBuild() {
    const cache = await caches.open(CACHE);
    for (const name of NAMES) {
        const kept = await cache.match(name);
        if (kept && await isOfThisBuild(name, kept))
            continue;
        const response = await fetch(name, {cache: 'no-cache'});
        if (!response.ok || !await isOfThisBuild(name, response))
            throw new Error(`${name} on the server is not the file of build ${BUILD.build}`);
        await cache.put(name, response);
    }
}

async function dropOtherBuilds() {
    for (const name of await caches.keys()) {
        if (name.startsWith('vesk-') && name !== CACHE)
            await caches.delete(name);
    }
}

// The name of a file of the page that a request asks for, or null. The folder itself is its
// index.html.
function pageFileName(request) {
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope);
    if (request.method !== 'GET' || url.origin !== scope.origin ||
        !url.pathname.startsWith(scope.pathname))
        return null;
    const name = decodeURIComponent(url.pathname.slice(scope.pathname.length)) || 'index.html';
    return name === 'files.json' || NAMES.includes(name) ? name : null;
}

async function answer(request, name) {
    if (name === 'files.json')
        return new Response(JSON.stringify(BUILD), {headers: {'Content-Type': 'application/json'}});
    const kept = await (await caches.open(CACHE)).match(name);
    return kept || fetch(request);
}

self.addEventListener('install', event => event.waitUntil(keepBuild()));
self.addEventListener('activate', event => event.waitUntil(dropOtherBuilds()));
self.addEventListener('fetch', event => {
    const name = pageFileName(event.request);
    if (name !== null)
        event.respondWith(answer(event.request, name));
});
