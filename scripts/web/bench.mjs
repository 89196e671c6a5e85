// The browser's figures, taken in headless Chromium over the DevTools protocol:
//   node --experimental-websocket scripts/web/bench.mjs benchmarks SITE [BENCHMARK_ARG...]
//   node --experimental-websocket scripts/web/bench.mjs load SITE [LOADS]
// "benchmarks" opens the benchmarks' page (build-web/vesk-bench), waits for every benchmark to
// have run and prints what the program printed. "load" opens the game's page (build-web/vesk-web)
// LOADS times (3 by default), each time in a new browser with nothing cached, and prints for
// each load the time from the navigation to the game's first frame on the canvas that is not
// all black, the title, then the median; then as many loads again in browsers whose audio
// output has already started. Exit code 1, with the reason, when a page fails or takes too long.
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {sleep, startBrowser, startServer, waitFor} from '../../tests/web/browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// Seconds granted: every benchmark, on a busy machine, and one load of the game.
const BENCHMARKS_LIMIT = 3600;
const LOAD_LIMIT = 120;

// The page's reply, or `late` when it has none within a few seconds: while the benchmarks run
// they hold the page's thread, and the deadline must still be checked.
async function ask(page, expression, late) {
    const reply = page.evaluate(expression).catch(() => 'none');
    return Promise.race([reply, sleep(5000).then(() => late)]);
}

// A browser on the folder's own server, for `use`; both end whatever happens.
async function withPage(site, use) {
    const server = await startServer(root, site);
    const browser = await startBrowser(1280, 900);
    try {
        const page = browser.session;
        let crashed = false;
        page.onEvent(({method}) => {
            if (method === 'Inspector.targetCrashed')
                crashed = true;
        });
        await page.send('Inspector.enable');
        await page.send('Page.enable');
        return await use(page, server.url, () => {
            if (crashed)
                throw new Error('the page crashed');
        });
    } finally {
        await browser.stop();
        await server.stop();
    }
}

async function benchmarks(site, args) {
    const query = args.map(arg => `arg=${encodeURIComponent(arg)}`).join('&');
    return withPage(site, async (page, url, checkCrash) => {
        await page.send('Page.navigate', {url: `${url}index.html${query ? `?${query}` : ''}`});
        const state = await waitFor('end of the benchmarks', async note => {
            checkCrash();
            const now = await ask(page, `document.body ? document.body.dataset.state : 'none'`,
                'busy');
            note.note = `the page is ${now}`;
            return now === 'done' || now === 'failed' ? now : null;
        }, BENCHMARKS_LIMIT);
        console.log(await page.evaluate(`document.getElementById('output').textContent`));
        if (state !== 'done')
            throw new Error(await page.evaluate(`document.getElementById('status').textContent`));
    });
}

// Put into every page before its own scripts: the time of the first picture SDL puts on the
// game's canvas with a pixel that is not black, with the query of the load it belongs to.
const FIRST_FRAME_WATCH = `(() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
        if (!window.veskFirstFrame && this.canvas.id === 'canvas') {
            const data = image.data;
            for (let i = 0; i < data.length; i += 4) {
                if (data[i] || data[i + 1] || data[i + 2]) {
                    window.veskFirstFrame = {load: location.search, ms: performance.now()};
                    break;
                }
            }
        }
        return put.call(this, image, ...rest);
    };
})();`;

// One load of the game's page in a browser of its own, as on a first visit: V8 keeps what it
// compiled of a WebAssembly module for the pages after in the same browser. With `audioStarted`
// the browser has made a sound context on its blank page first: the first one a browser makes
// starts its audio output, which here, with no sound card, takes about half a second. The
// milliseconds to the title, and to the end of the game's files' download.
async function load(site, number, audioStarted) {
    return withPage(site, async (page, url, checkCrash) => {
        if (audioStarted)
            await page.evaluate('new AudioContext().close()');
        await page.send('Page.addScriptToEvaluateOnNewDocument', {source: FIRST_FRAME_WATCH});
        const query = `?load=${number}`;
        await page.send('Page.navigate', {url: `${url}index.html${query}`});
        const title = await waitFor(`title of load ${number}`, async note => {
            checkCrash();
            const state = await ask(page, `document.body ? document.body.dataset.state : ''`,
                'busy');
            if (state === 'failed')
                throw new Error(`load ${number}: the game failed: ` + await page.evaluate(
                    `document.getElementById('failed').innerText`));
            note.note = `the page is ${state}`;
            const first = await ask(page, 'window.veskFirstFrame || null', null);
            return first && first.load === query ? first.ms : null;
        }, LOAD_LIMIT);
        const files = await page.evaluate(`Math.max(...performance.getEntriesByType('resource')
            .filter(entry => /\\/vesk\\.(js|wasm|data)$/.test(entry.name))
            .map(entry => entry.responseEnd))`);
        return {title, files};
    });
}

async function loads(site, count) {
    for (const audioStarted of [false, true]) {
        console.log(audioStarted ? 'In a new browser whose audio output has started:' :
            'In a new browser:');
        const titles = [];
        for (let number = 1; number <= count; number++) {
            const {title, files} = await load(site, number, audioStarted);
            titles.push(title);
            console.log(`  load ${number}: the title after ${Math.round(title)} ms ` +
                `(the game's files downloaded after ${Math.round(files)} ms)`);
        }
        const sorted = [...titles].sort((a, b) => a - b);
        console.log(`  median: ${Math.round(sorted[Math.floor(sorted.length / 2)])} ms`);
    }
}

const [mode, site, ...rest] = process.argv.slice(2);
try {
    if (mode === 'benchmarks' && site)
        await benchmarks(path.resolve(site), rest);
    else if (mode === 'load' && site && Number(rest[0] || 3) >= 1)
        await loads(path.resolve(site), Number(rest[0] || 3));
    else
        throw new Error('usage: bench.mjs benchmarks SITE [BENCHMARK_ARG...] | load SITE [LOADS]');
    process.exit(0);
} catch (error) {
    console.error(`bench.mjs: ${error.message}`);
    process.exit(1);
}
