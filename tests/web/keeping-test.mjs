// What the browser page keeps for the player, tried in headless Chromium as players meet it:
// the high score and the achievements kept through several tabs and windows, through a tab
// closed, a reload and a browser killed just after a game over, and a game that plays on when
// the browser's storage fails; the page played offline and brought up to date one whole build
// at a time; the page installable; a hidden page standing still. keepingChecks prints one line
// per check and throws on the first failure.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {sleep, startBrowser, startServer, waitFor} from './browser.mjs';

// Seconds granted to whatever a check waits for: a busy machine loads the game slowly.
const LIMIT = 90;
// How soon Tab must end a game whose storage fails: the storage is given 3 s at the end.
const END_SECONDS = 6;

const SCORE_FILE = '/save/vesk/highscore.vsk';
const LOG_FILE = '/save/vesk/ach.vsk';
const GAME_FILES = ['vesk.js', 'vesk.wasm', 'vesk.data'];

// The game's picture: 398 × 558 pixels, its board a square at (20, 88), and PLAY on the title's
// and the game over's bar at (43, 463), 55 pixels wide and high.
const WIDTH = 398;
const HEIGHT = 558;
const BOARD = {x: 20, y: 88, size: 354};
const PLAY = {x: 70, y: 490};

function check(condition, message) {
    if (!condition)
        throw new Error(message);
}

function pass(what) {
    console.log(`ok: ${what}`);
}

// Every readwrite transaction's end, for measuring how soon a score is committed.
const WATCH_COMMITS = `(() => {
    const transaction = IDBDatabase.prototype.transaction;
    window.veskCommits = [];
    IDBDatabase.prototype.transaction = function (...args) {
        const made = transaction.apply(this, args);
        if (args[1] === 'readwrite')
            made.addEventListener('complete', () => veskCommits.push(performance.now()));
        return made;
    };
})()`;

// What the page fetched of each of its files, by name: the SHA-256 of the last.
const WATCH_FETCHES = `(() => {
    const fetchFile = window.fetch;
    window.veskReceived = {};
    window.fetch = function (...args) {
        return fetchFile.apply(this, args).then(response => {
            const name = new URL(response.url).pathname.slice(1);
            response.clone().arrayBuffer()
                .then(bytes => crypto.subtle.digest('SHA-256', bytes))
                .then(digest => {
                    veskReceived[name] = Array.from(new Uint8Array(digest),
                        byte => byte.toString(16).padStart(2, '0')).join('');
                });
            return response;
        });
    };
})()`;

// Counts the page's calls to Module.onStorageProblem: the line about storage must come once,
// however many times the storage fails.
const COUNT_STORAGE_PROBLEMS = `(() => {
    let module;
    window.veskStorageProblems = 0;
    Object.defineProperty(window, 'Module', {configurable: true, get: () => module,
        set(value) {
            module = value;
            const tell = value && value.onStorageProblem;
            if (!tell || tell.counted)
                return;
            value.onStorageProblem = Object.assign(function (...args) {
                veskStorageProblems++;
                return tell.apply(this, args);
            }, {counted: true});
        }});
})()`;

// What IndexedDB keeps of the player's folder: each stored file's text by its path. Opens no
// database that is not there.
const READ_STORED = `(async () => {
    if (!(await indexedDB.databases()).some(each => each.name === '/save'))
        return {};
    const db = await new Promise((resolve, reject) => {
        const request = indexedDB.open('/save');
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
    });
    try {
        if (!db.objectStoreNames.contains('FILE_DATA'))
            return {};
        const files = db.transaction('FILE_DATA').objectStore('FILE_DATA');
        const all = request => new Promise((resolve, reject) => {
            request.onsuccess = () => resolve(request.result);
            request.onerror = () => reject(request.error);
        });
        const [keys, values] = await Promise.all([all(files.getAllKeys()), all(files.getAll())]);
        return Object.fromEntries(keys.map((key, i) =>
            [key, new TextDecoder().decode(values[i].contents)]));
    } finally {
        db.close();
    }
})()`;

// ---- One page of the game ---------------------------------------------------------------

class GamePage {
    constructor(session) {
        this.session = session;
        this.exceptions = [];
        // Who waits for the page's main frame to show a new document.
        this.navigations = [];
        session.onEvent(({method, params}) => {
            if (method === 'Runtime.exceptionThrown') {
                const details = params.exceptionDetails;
                this.exceptions.push(details.exception?.description ?? details.text);
            } else if (method === 'Page.frameNavigated' && !params.frame.parentId) {
                this.navigations.splice(0).forEach(tell => tell());
            }
        });
    }

    // The game in a page of the browser: its first page, a new tab, or a window of its own.
    // `before` runs in each document before the page's own scripts.
    static async open(browser, url, {session, newWindow = false, before = []} = {}) {
        session ??= await browser.openPage({newWindow});
        const page = new GamePage(session);
        for (const source of before)
            await session.send('Page.addScriptToEvaluateOnNewDocument', {source});
        await session.send('Runtime.enable');
        await session.send('Page.enable');
        await session.send('Page.navigate', {url});
        await page.waitForState('running', 'game running after loading the page');
        return page;
    }

    evaluate(expression) {
        return this.session.evaluate(expression);
    }

    async state() {
        try {
            return await this.evaluate(`location.protocol === 'chrome-error:' ? 'error' :
                document.body ? document.body.dataset.state : 'none'`);
        } catch {
            return 'none';
        }
    }

    async waitForState(wanted, what, seconds = LIMIT) {
        await waitFor(what, async note => {
            const state = await this.state();
            note.note = `the page is ${state}`;
            if (state === 'error')
                throw new Error(`the browser shows its error page instead of ${what}`);
            if (state === 'failed' && wanted !== 'failed')
                throw new Error(`the page failed instead of ${what}: ` +
                    await this.evaluate(`document.getElementById('failed').innerText`));
            return state === wanted;
        }, seconds);
    }

    // Reloads the page at once and waits for the new one's game.
    async reload() {
        let navigated = false;
        this.navigations.push(() => { navigated = true; });
        await this.session.send('Page.reload');
        await waitFor('a new page after the reload', () => navigated, LIMIT);
        await this.waitForState('running', 'game running after the reload');
    }

    front() {
        return this.session.send('Page.bringToFront');
    }

    async click(point) {
        const at = await this.evaluate(`(() => {
            const box = document.getElementById('canvas').getBoundingClientRect();
            return [box.left + ${point.x + 0.5} * box.width / ${WIDTH},
                box.top + ${point.y + 0.5} * box.height / ${HEIGHT}];
        })()`);
        for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased'])
            await this.session.send('Input.dispatchMouseEvent', {type, x: at[0], y: at[1],
                button: type === 'mouseMoved' ? 'none' : 'left',
                buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1});
    }

    // The canvas as the game last drew it, as a digest.
    canvasDigest() {
        return this.evaluate(`crypto.subtle.digest('SHA-256', document.getElementById('canvas')
            .getContext('2d').getImageData(0, 0, ${WIDTH}, ${HEIGHT}).data).then(digest =>
                Array.from(new Uint8Array(digest), byte => byte.toString(16).padStart(2, '0'))
                    .join(''))`);
    }

    // The board as the game last drew it is kept in the page; boardChanged then counts its
    // pixels that differ from it now.
    keepBoard() {
        return this.evaluate(`void (window.veskBoard = document.getElementById('canvas')
            .getContext('2d').getImageData(${BOARD.x}, ${BOARD.y}, ${BOARD.size}, ${BOARD.size})
            .data)`);
    }

    boardChanged() {
        return this.evaluate(`(() => {
            const now = document.getElementById('canvas').getContext('2d')
                .getImageData(${BOARD.x}, ${BOARD.y}, ${BOARD.size}, ${BOARD.size}).data;
            let changed = 0;
            for (let i = 0; i < now.length; i += 4)
                changed += now[i] !== veskBoard[i] || now[i + 1] !== veskBoard[i + 1] ||
                    now[i + 2] !== veskBoard[i + 2];
            return changed;
        })()`);
    }

    // Waits until the game's loop has made `count` more passes.
    async passes(count) {
        const passNumber = () => this.evaluate('Browser.mainLoop.currentFrameNumber');
        const start = await passNumber();
        await waitFor(`${count} passes of the game's loop`, async () =>
            await passNumber() - start >= count, LIMIT);
    }

    // PLAY on the title or after a game over: a new board fills most of the picture. The
    // picture before is the one the game has drawn, not the page's empty canvas.
    async play() {
        await this.front();
        await this.passes(2);
        await this.keepBoard();
        await this.click(PLAY);
        await waitFor('a new game after PLAY', async () =>
            await this.boardChanged() > BOARD.size * BOARD.size / 2, LIMIT);
    }

    // Ends the game in play with `score`; returns the page's time at which the game handed its
    // better score to the storage.
    endWith(score) {
        return this.evaluate(`new Promise((resolve, reject) => {
            const storage = Module.veskStorage;
            const keep = storage.keep;
            const timer = setTimeout(() => {
                storage.keep = keep;
                reject(new Error('the game kept no score within ${LIMIT / 2} s of its end'));
            }, ${LIMIT * 500});
            storage.keep = function (...args) {
                storage.keep = keep;
                clearTimeout(timer);
                keep.apply(this, args);
                resolve(performance.now());
            };
            Module._vesk_test_game_over(${score});
        })`);
    }

    // Adds achievement `number`'s marker to the log, as reaching it does.
    achieve(number) {
        return this.evaluate(`Module._vesk_test_achievement(${number})`);
    }

    // Waits until every file handed to the storage has been merged into it, or the storage
    // has had its time.
    async settled() {
        check(await this.evaluate(`Promise.race([Module.veskStorage.settled().then(() => true),
            new Promise(resolve => setTimeout(resolve, ${LIMIT * 500}, false))])`),
        `the storage did not settle within ${LIMIT / 2} s`);
    }

    // A file of the player's folder as the game has it in memory, or null.
    inMemory(file) {
        return this.evaluate(`(() => {
            try { return new TextDecoder().decode(Module.FS.readFile('${file}')); }
            catch (error) { return null; }
        })()`);
    }

    stored() {
        return this.evaluate(READ_STORED);
    }

    async quit() {
        await this.front();
        for (const type of ['rawKeyDown', 'keyUp'])
            await this.session.send('Input.dispatchKeyEvent', {type, key: 'Tab', code: 'Tab',
                windowsVirtualKeyCode: 9, nativeVirtualKeyCode: 9});
    }

    checkNoExceptions(when) {
        check(this.exceptions.length === 0, `the page threw ${when}:\n  ` +
            this.exceptions.join('\n  '));
    }

    async shoot(shots, name) {
        const shot = await this.session.send('Page.captureScreenshot', {format: 'png'});
        fs.mkdirSync(shots, {recursive: true});
        fs.writeFileSync(path.join(shots, `${name}.png`), Buffer.from(shot.data, 'base64'));
    }
}

// Shows a page of the site that is not the game in `session`, for reaching the site's storage
// around the game.
async function showSitePage(session, url) {
    await session.send('Runtime.enable');
    await session.send('Page.navigate', {url: `${url}LICENSE.txt`});
    await waitFor('a page of the site', async () =>
        await session.evaluate('location.href').catch(() => '') === `${url}LICENSE.txt` &&
        await session.evaluate('document.readyState') === 'complete', LIMIT);
    return session;
}

// ---- Two pages of one site --------------------------------------------------------------

// Two pages of the game, both loaded before either does anything; each step is one page
// ending a game with a score, adding an achievement's marker, quitting or being closed.
const TWO_PAGES = [
    {what: 'the page ending first has the better score', steps: ['A 500', 'B 300'],
        score: '500'},
    {what: 'the page ending last has the better score', steps: ['A 300', 'B 500'], score: '500'},
    {what: 'the other page quits without a score', steps: ['A 500', 'B quits'], score: '500'},
    {what: 'the other page is closed without a score', steps: ['A 500', 'B closed'],
        score: '500'},
    {what: 'markers added in turn', steps: ['A marks 1', 'B marks 2', 'A marks 3'], log: 'ABC'},
];

async function twoPages(url, test, newWindow) {
    const browser = await startBrowser(800, 700);
    try {
        const pages = {A: await GamePage.open(browser, url, {session: browser.session})};
        pages.B = await GamePage.open(browser, url, {newWindow});
        for (const step of test.steps) {
            const [name, action, value] = step.split(' ');
            const page = pages[name];
            if (action === 'quits') {
                await page.quit();
                await page.waitForState('ended', `end of the game after Tab in page ${name}`);
            } else if (action === 'closed') {
                await browser.closePage(page.session);
                delete pages[name];
            } else if (action === 'marks') {
                await page.front();
                await page.achieve(Number(value));
                await page.settled();
            } else {
                await page.play();
                await page.endWith(Number(action));
                await page.settled();
            }
        }
        const [first] = Object.values(pages);
        const [file, wanted] = test.log ? [LOG_FILE, test.log] : [SCORE_FILE, test.score];
        const stored = (await first.stored())[file];
        check(stored === wanted, `${test.what}: IndexedDB holds ${JSON.stringify(stored)} in ` +
            `${file}, not ${wanted}`);
        await first.front();
        await first.reload();
        const read = await first.inMemory(file);
        check(read === wanted, `${test.what}: after a reload the game reads ` +
            `${JSON.stringify(read)} from ${file}, not ${wanted}`);
        for (const page of Object.values(pages))
            page.checkNoExceptions(`when ${test.what}`);
    } finally {
        await browser.stop();
    }
}

async function pagesShareTheirFiles(url) {
    for (const newWindow of [false, true]) {
        for (const test of TWO_PAGES) {
            await twoPages(url, test, newWindow);
            pass(`two ${newWindow ? 'windows' : 'tabs'}, ${test.what} ` +
                `(${test.steps.join(', ')}): the stored ${test.log ? 'log is' : 'best is'} ` +
                `${test.log ?? test.score}, in IndexedDB and after a reload`);
        }
    }
}

// ---- A page that goes just after a game over ---------------------------------------------

// Milliseconds from the game handing over its score to the commit of its transaction, over
// `count` game overs.
async function commitTimes(url, count) {
    const browser = await startBrowser(800, 700);
    try {
        const page = await GamePage.open(browser, url, {session: browser.session,
            before: [WATCH_COMMITS]});
        const times = [];
        for (let score = 1; score <= count; score++) {
            await page.play();
            const kept = await page.endWith(score);
            times.push(await waitFor('the score\'s transaction committed', () =>
                page.evaluate(`veskCommits.find(time => time >= ${kept}) - ${kept}`), LIMIT));
        }
        return times.sort((a, b) => a - b);
    } finally {
        await browser.stop();
    }
}

// How the page goes: its tab closed (the browser going on with its `spare` tab), reloaded, or
// the whole browser killed. Each gives the page of the game that is there afterwards.
const GOING = {
    async closed({browser, page, url, spare}) {
        await browser.closePage(page.session);
        return {browser, page: await GamePage.open(browser, url, {session: spare})};
    },
    async reloaded({browser, page}) {
        await page.reload();
        return {browser, page};
    },
    async killed({browser, url}) {
        await browser.kill();
        const again = await startBrowser(800, 700, {profile: browser.profile});
        return {browser: again, page: await GamePage.open(again, url, {session: again.session})};
    },
};

// A better score made just before the page goes is there in the page that comes next, for
// each way of going and each delay.
async function scoreOutlivesThePage(url, how, delays) {
    let browser = await startBrowser(800, 700);
    try {
        let page = await GamePage.open(browser, url, {session: browser.session});
        let score = 1000;
        for (const delay of delays) {
            score += 10;
            // Made before the game ends; the game's tab comes to the front again to play.
            const spare = how === 'closed' ? await browser.openPage() : undefined;
            await page.play();
            await page.endWith(score);
            if (delay > 0)
                await sleep(delay);
            ({browser, page} = await GOING[how]({browser, page, url, spare}));
            const read = await page.inMemory(SCORE_FILE);
            const stored = (await page.stored())[SCORE_FILE];
            check(read === String(score) && stored === String(score),
                `a score of ${score} made ${delay} ms before the page was ${how} is lost: ` +
                `IndexedDB holds ${JSON.stringify(stored)}, the game reads ${JSON.stringify(read)}`);
            page.checkNoExceptions(`after the page was ${how}`);
        }
    } finally {
        await browser.stop();
    }
}

async function scoresOutliveThePage(url) {
    const times = await commitTimes(url, 7);
    const median = times[Math.floor(times.length / 2)];
    pass(`a better score's transaction commits ${times[0].toFixed(1)} to ` +
        `${times[times.length - 1].toFixed(1)} ms after the game over (median ` +
        `${median.toFixed(1)} ms over ${times.length})`);
    // A tab closed or reloaded takes with it a transaction whose put is not yet sent, which it
    // is only once the stored file has been read, a few milliseconds after the game over; a
    // killed browser loses what is not yet committed.
    for (const [how, delays] of [['closed', [10, 100, 1000]], ['reloaded', [10, 100, 1000]],
        ['killed', [100, 1000]]]) {
        await scoreOutlivesThePage(url, how, delays);
        pass(`a better score is there after the page is ${how} ${delays.join(', ')} ms after ` +
            'the game over');
    }
}

// ---- Storage that fails -----------------------------------------------------------------

// Makes IndexedDB of the site a database of `version` with the game's store and a score in
// it, and leaves it open when `hold`, as a page that never lets go of it even when asked to.
const makeDatabase = (version, hold) => `new Promise((resolve, reject) => {
    const request = indexedDB.open('/save', ${version});
    request.onupgradeneeded = () => request.result.createObjectStore('FILE_DATA')
        .put({timestamp: new Date(), mode: 33206, contents: new TextEncoder().encode('100')},
            '${SCORE_FILE}');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
        const db = request.result;
        if (${hold}) {
            window.veskHeld = db;
            db.onversionchange = () => {};
        } else {
            db.close();
        }
        resolve(db.version);
    };
})`;

const FAULTS = [
    {what: 'a browser without IndexedDB',
        before: `Object.defineProperty(window, 'indexedDB', {value: undefined});`},
    {what: 'IndexedDB refusing to open (a private window)',
        before: `IDBFactory.prototype.open = function () {
            throw new DOMException('The operation is insecure.', 'SecurityError');
        };`},
    {what: 'IndexedDB opening but failing every transaction',
        before: `(() => {
            const transaction = IDBDatabase.prototype.transaction;
            IDBDatabase.prototype.transaction = function (...args) {
                const made = transaction.apply(this, args);
                Promise.resolve().then(() => made.abort());
                return made;
            };
        })();`},
    // The browser holds to the quota it found when the site's storage was first opened.
    {what: 'a storage that is full', setUp: (site, url) =>
        site.send('Storage.overrideQuotaForOrigin', {origin: new URL(url).origin, quotaSize: 1})},
    {what: 'a database of a later version', setUp: async (site, url) => {
        await showSitePage(site, url);
        await site.evaluate(makeDatabase(99, false));
    }},
    {what: 'a database held open at an older version by another tab',
        setUp: async (site, url) => {
            await showSitePage(site, url);
            await site.evaluate(makeDatabase(1, true));
        }},
];

async function storageFails(url, fault, shots) {
    const browser = await startBrowser(800, 700);
    try {
        // The browser's first tab reaches the site's storage before the game comes, in a tab
        // of its own.
        await fault.setUp?.(browser.session, url);
        const page = await GamePage.open(browser, url,
            {before: [COUNT_STORAGE_PROBLEMS, ...fault.before ? [fault.before] : []]});
        await page.play();
        await page.endWith(4321);
        const read = await page.inMemory(SCORE_FILE);
        check(read === '4321', `with ${fault.what} the game's score file holds ` +
            `${JSON.stringify(read)} after a game over with 4321`);
        await page.achieve(1);
        await page.settled();
        const note = await page.evaluate(`(() => {
            const note = document.getElementById('storage-note');
            return note.getBoundingClientRect().height > 0 ? note.innerText : null;
        })()`);
        check(note && note.startsWith('Scores cannot be kept'),
            `with ${fault.what} the page does not say that scores cannot be kept`);
        const told = await page.evaluate('veskStorageProblems');
        check(told === 1, `with ${fault.what} the page was told of the storage ${told} times`);
        await page.shoot(shots, `storage-${FAULTS.indexOf(fault) + 1}`);
        const quitAt = Date.now();
        await page.quit();
        await page.waitForState('ended', `"Vesk has ended" after Tab with ${fault.what}`,
            END_SECONDS);
        page.checkNoExceptions(`with ${fault.what}`);
        return (Date.now() - quitAt) / 1000;
    } finally {
        await browser.stop();
    }
}

async function gamePlaysWhenStorageFails(url, shots) {
    for (const fault of FAULTS) {
        const seconds = await storageFails(url, fault, shots);
        pass(`with ${fault.what} the game starts and plays, the page says once that scores ` +
            `cannot be kept, and Tab ends it in ${seconds.toFixed(1)} s`);
    }
}

// ---- Offline and updates ----------------------------------------------------------------

function buildOf(folder) {
    return JSON.parse(fs.readFileSync(path.join(folder, 'files.json'), 'utf8'));
}

// The page's service worker done installing `build`, its cache holding the whole build, and
// active unless a worker of another build still is.
async function waitForKeptBuild(page, build, {active = true} = {}) {
    const names = Object.keys(build.files);
    await waitFor(`build ${build.build} kept for playing offline`, async note => {
        const kept = await page.evaluate(`(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            if (!registration || registration.installing)
                return 'no service worker installed';
            if (${active} && (!registration.active || registration.active.state !== 'activated'))
                return 'no active service worker';
            if (!await caches.has('vesk-${build.build}'))
                return 'no cache of the build';
            const cache = await caches.open('vesk-${build.build}');
            return (await cache.keys()).map(request => new URL(request.url).pathname.slice(1));
        })()`);
        note.note = typeof kept === 'string' ? kept : `${kept.length} of ${names.length} kept`;
        return Array.isArray(kept) && names.every(name => kept.includes(name));
    }, LIMIT);
}

// The build whose game files a page ran, checked whole: every one of them that build's.
async function buildRun(page, builds) {
    const received = await waitFor('the game files fetched by the page', async () => {
        const digests = await page.evaluate('veskReceived');
        return GAME_FILES.every(name => digests[name]) && digests;
    }, LIMIT);
    const of = builds.filter(build => GAME_FILES.every(name =>
        build.files[name].sha256 === received[name]));
    check(of.length === 1, 'the page runs game files of more than one build: ' +
        GAME_FILES.map(name => `${name} of build ` + (builds.find(build =>
            build.files[name].sha256 === received[name])?.build ?? 'none')).join(', '));
    return of[0].build;
}

// A build of the page that differs from `folder`'s in its program, its data and its style,
// listed anew as the build lists its files, with the same service worker.
function changedBuild(root, folder, into) {
    fs.cpSync(folder, into, {recursive: true});
    fs.appendFileSync(path.join(into, 'vesk.js'), '\n// another build\n');
    // A custom section, which a WebAssembly module may end with: named "b", holding one byte.
    fs.appendFileSync(path.join(into, 'vesk.wasm'), Buffer.from([0, 3, 1, 0x62, 1]));
    const data = fs.readFileSync(path.join(into, 'vesk.data'));
    data[data.length - 1] ^= 1;
    fs.writeFileSync(path.join(into, 'vesk.data'), data);
    fs.appendFileSync(path.join(into, 'page.css'), '\n/* another build */\n');
    // The build's list is written before the worker's own code.
    const listed = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
    const worker = `${into}-service-worker.js`;
    fs.writeFileSync(worker, listed.slice(listed.indexOf(';\n\n') + 3));
    execFileSync('python3', [path.join(root, 'scripts/web/page-files.py'), into, worker]);
    return into;
}

async function playsOffline(root, site) {
    const server = await startServer(root, site);
    const browser = await startBrowser(800, 700);
    try {
        const page = await GamePage.open(browser, server.url, {session: browser.session});
        await waitForKeptBuild(page, buildOf(site));
        await server.stop();
        await page.reload();
        await page.play();
        page.checkNoExceptions('offline');
        pass('after one visit the page is kept by its service worker, and with the web server ' +
            'gone a reload plays');
    } finally {
        await browser.stop();
        await server.stop();
    }
}

async function updatesWhole(root, site) {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vesk-builds-'));
    const served = path.join(scratch, 'served');
    fs.cpSync(site, served, {recursive: true});
    const next = changedBuild(root, site, path.join(scratch, 'next'));
    const builds = [buildOf(site), buildOf(next)];
    const [one, two] = builds.map(build => build.build);
    check(one !== two, 'the changed build has the same name as the first');
    const server = await startServer(root, served);
    const browser = await startBrowser(800, 700);
    try {
        const first = await GamePage.open(browser, server.url, {session: browser.session,
            before: [WATCH_FETCHES]});
        check(await buildRun(first, builds) === one, 'the first visit did not run the build served');
        await waitForKeptBuild(first, builds[0]);
        // The new build is put on the server.
        fs.cpSync(next, served, {recursive: true});
        const second = await GamePage.open(browser, server.url, {before: [WATCH_FETCHES]});
        check(await buildRun(second, builds) === one,
            'a page opened while a page of the old build is open runs the new build');
        await second.evaluate(`navigator.serviceWorker.getRegistration().then(registration =>
            registration.update())`);
        await waitForKeptBuild(second, builds[1], {active: false});
        await first.front();
        await first.reload();
        check(await buildRun(first, builds) === one,
            'a page reloaded while the new build waits runs the new build');
        const style = await first.evaluate(`fetch('page.css').then(answer => answer.text())`);
        check(!style.includes('another build'), 'an open page of the old build gets the new ' +
            'build\'s page.css');
        await first.play();
        pass('with a new build on the server, the open pages and a page opened or reloaded ' +
            'beside them all run the old build whole');

        // Once no page of the old build is left, a page gets the new build, whole.
        const blank = await browser.openPage();
        const versions = new Map();
        blank.onEvent(({method, params}) => {
            if (method === 'ServiceWorker.workerVersionUpdated')
                params.versions.forEach(each => versions.set(Number(each.versionId), each.status));
        });
        await blank.send('ServiceWorker.enable');
        await browser.closePage(first.session);
        await browser.closePage(second.session);
        await waitFor('the new build\'s service worker active', () =>
            versions.get(Math.max(...versions.keys())) === 'activated', LIMIT);
        const third = await GamePage.open(browser, server.url, {session: blank,
            before: [WATCH_FETCHES]});
        check(await buildRun(third, builds) === two,
            'once the old pages are gone a new page still runs the old build');
        const kept = await third.evaluate(`caches.keys()`);
        check(!kept.includes(`vesk-${one}`), `the old build's files are still kept: ${kept}`);
        await third.play();
        third.checkNoExceptions('after the update');
        pass('once the old pages are gone, a new page runs the new build whole, and the old ' +
            'build is no longer kept');
    } finally {
        await browser.stop();
        await server.stop();
        fs.rmSync(scratch, {recursive: true, force: true});
    }
}

// ---- Installing -------------------------------------------------------------------------

function pngSize(file) {
    const bytes = fs.readFileSync(file);
    check(bytes.toString('latin1', 1, 4) === 'PNG', `${file} is not a PNG`);
    return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

async function installable(root, site) {
    const server = await startServer(root, site);
    const browser = await startBrowser(800, 700);
    try {
        const page = await GamePage.open(browser, server.url, {session: browser.session});
        const {installabilityErrors} = await page.session.send('Page.getInstallabilityErrors');
        check(installabilityErrors.length === 0, 'the browser cannot install the page: ' +
            JSON.stringify(installabilityErrors));
        const {url, errors, data} = await page.session.send('Page.getAppManifest');
        check(url && data, 'the page names no manifest');
        check(errors.length === 0, `the manifest has errors: ${JSON.stringify(errors)}`);
        const manifest = JSON.parse(data);
        check(manifest.display === 'standalone',
            `the manifest's display is ${manifest.display}, not standalone`);
        check(manifest.orientation === 'portrait',
            `the manifest's orientation is ${manifest.orientation}, not portrait`);
        for (const size of ['192x192', '512x512']) {
            const icon = (manifest.icons ?? []).find(each => each.sizes === size);
            check(icon, `the manifest names no icon of ${size}`);
            const real = pngSize(path.join(site, icon.src));
            check(real === size, `${icon.src}, named ${size}, is ${real} pixels`);
        }
        pass('the page is installable: a manifest the browser accepts, standalone, portrait, ' +
            'its icons PNGs of 192 and 512 pixels');
    } finally {
        await browser.stop();
        await server.stop();
    }
}

// ---- A hidden page ----------------------------------------------------------------------

const HIDDEN_SECONDS = 60;

async function hiddenStandsStill(root, site, shots) {
    const server = await startServer(root, site);
    const browser = await startBrowser(800, 700);
    try {
        const page = await GamePage.open(browser, server.url, {session: browser.session});
        await page.play();
        const sound = `Module.SDL2.audioContext.state`;
        await waitFor('the game\'s sound running', async () =>
            await page.evaluate(sound) === 'running', LIMIT);
        const look = () => page.evaluate(`({pass: Browser.mainLoop.currentFrameNumber,
            ticks: Module._vesk_test_ticks(), sound: ${sound},
            visibility: document.visibilityState})`);
        // Another tab brought to the front hides the game's.
        const other = await browser.openPage();
        await other.send('Page.bringToFront');
        await waitFor('the game\'s page hidden behind another tab', async () =>
            await page.evaluate('document.visibilityState') === 'hidden', LIMIT);
        const hidden = await look();
        const canvas = await page.canvasDigest();
        const until = Date.now() + HIDDEN_SECONDS * 1000;
        while (Date.now() < until) {
            await sleep(Math.min(10000, until - Date.now()));
            const now = await look();
            check(now.visibility === 'hidden', 'the game\'s page came to the front by itself');
            check(now.pass === hidden.pass, `the hidden game's loop made ` +
                `${now.pass - hidden.pass} passes`);
            check(now.ticks === hidden.ticks, `the hidden game's clock moved by ` +
                `${now.ticks - hidden.ticks} ms`);
            check(now.sound === 'suspended', `the hidden game's sound is ${now.sound}`);
        }
        check(await page.canvasDigest() === canvas, 'the hidden game\'s canvas changed');
        pass(`a page hidden behind another tab for ${HIDDEN_SECONDS} s stands still: no pass ` +
            'of its loop, its clock stopped, its canvas unchanged, its sound suspended');

        await page.front();
        const shown = Date.now();
        await waitFor('the game going on when shown again', async () => {
            const now = await look();
            return now.pass > hidden.pass + 10 && now.ticks > hidden.ticks &&
                now.sound === 'running' && now;
        }, LIMIT);
        const now = await look();
        const awayMs = Date.now() - shown;
        check(now.ticks - hidden.ticks <= awayMs + 1000, `shown again, the game's clock jumped ` +
            `${now.ticks - hidden.ticks} ms in ${awayMs} ms`);
        await page.shoot(shots, 'shown-again');
        page.checkNoExceptions('hidden and shown again');
        pass('shown again, its loop and its sound go on, its clock from where it stood');
    } finally {
        await browser.stop();
        await server.stop();
    }
}

// ---- All of it --------------------------------------------------------------------------

export async function keepingChecks({root, site, shots}) {
    const folder = path.join(shots, 'keeping');
    console.log('== what the page keeps');
    const server = await startServer(root, site);
    try {
        await pagesShareTheirFiles(server.url);
        await scoresOutliveThePage(server.url);
        await gamePlaysWhenStorageFails(server.url, folder);
    } finally {
        await server.stop();
    }
    await playsOffline(root, site);
    await updatesWhole(root, site);
    await installable(root, site);
    await hiddenStandsStill(root, site, folder);
}
