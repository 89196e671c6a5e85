// The browser game played as a player plays it, in headless Chromium over the DevTools protocol:
//   node --experimental-websocket tests/web/player-test.mjs SITE SHOTS [--title-reference PNG]
//        [--only PART,...]
// SITE is the test page's folder (build-web/vesk-web-test, the page with the test's hooks, beside
// the player's build-web/vesk-web), SHOTS where the screenshots go. Run at a desktop size with
// the mouse and the keyboard and at a phone size with a finger and the page's buttons: the page
// loads with a clean console, the title matches the Linux game's title frame where it does not
// move, the pointer lands where it points at every scale and in fullscreen, PLAY starts a game
// and sound with it, a key shows in the next frame and a flick drags the tile it pressed, a
// mouse drag and a finger drag each move a tile into a hole, a finger on a tube releases its
// balls, Escape (or Menu) opens the menu, a high score made in a game is still there after a
// reload, and Tab (or Quit) ends the game with "Vesk has ended". The layouts of a phone held
// sideways and of a tablet; a browser that refuses the sound. Then the page's failures: no
// WebAssembly, a file that does not come, stalls or comes damaged, no page.js. Last, what the
// page keeps (keeping-test.mjs): scores through tabs, a page gone just after a game over and
// storage that fails, the page offline and updated whole, installable, a hidden page.
// Prints one line per check; the first failure ends it with the reason, exit code 1.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {sleep, startBrowser, startServer, waitFor} from './browser.mjs';
import {keepingChecks} from './keeping-test.mjs';
import {readPng, writePng} from './png.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const argv = process.argv.slice(2);
const option = name => {
    const at = argv.indexOf(name);
    return at >= 0 ? argv.splice(at, 2)[1] : undefined;
};
const referencePath = option('--title-reference');
const only = option('--only');
const [site, shots] = argv.map(value => path.resolve(value));
if (!site || !shots) {
    console.error('usage: player-test.mjs SITE SHOTS [--title-reference PNG] [--only PART,...]');
    process.exit(2);
}

// Seconds granted to whatever the test waits for: a busy machine loads the game slowly.
const LIMIT = 90;

// The game's picture and where things are in it, in its own pixels: the board's cells lie 59
// apart from (20, 88); the title's bar is at (30, 450) with its 55-pixel buttons 13 below its
// top, PLAY 13 and SETUP 78 from its left; the menu bar during a game spans (30, 220) to
// (368, 300).
const WIDTH = 398;
const HEIGHT = 558;
const CELL = 59;
const BOARD = {x: 20, y: 88};
const BOARD_BOX = {x: 20, y: 88, w: 354, h: 354};
const PLAY_BOX = {x: 43, y: 463, w: 55, h: 55};
const SETUP_BOX = {x: 108, y: 463, w: 55, h: 55};
const MENU_BOX = {x: 30, y: 220, w: 338, h: 80};
const centre = box => ({x: box.x + Math.floor(box.w / 2), y: box.y + Math.floor(box.h / 2)});

class Failure extends Error {}

function check(condition, message) {
    if (!condition)
        throw new Failure(message);
}

function pass(what) {
    console.log(`ok: ${what}`);
}

// ---- Pictures of the game ---------------------------------------------------------------

function pixelAt(frame, x, y) {
    const i = (y * WIDTH + x) * 4;
    return [frame[i], frame[i + 1], frame[i + 2]];
}

// How many pixels of `box` differ between two frames (any channel by more than `tolerance`),
// counting only those `mask` allows when one is given.
function changedPixels(a, b, box, tolerance = 0, mask = null) {
    let count = 0;
    for (let y = box.y; y < box.y + box.h; y++) {
        for (let x = box.x; x < box.x + box.w; x++) {
            if (mask && !mask[y * WIDTH + x])
                continue;
            const p = pixelAt(a, x, y), q = pixelAt(b, x, y);
            if (Math.max(...p.map((value, c) => Math.abs(value - q[c]))) > tolerance)
                count++;
        }
    }
    return count;
}

// A hole is a dark pit; every tile, a dead one too, is brighter in the middle of its cell.
function cellIsHole(frame, row, column) {
    const x0 = BOARD.x + CELL * column + 19, y0 = BOARD.y + CELL * row + 19;
    let sum = 0;
    for (let y = y0; y < y0 + 20; y++)
        for (let x = x0; x < x0 + 20; x++)
            sum += pixelAt(frame, x, y).reduce((a, b) => a + b, 0);
    return sum / (20 * 20 * 3 * 255) < 0.2;
}

// A hole with a tile beside it: the tile's cell and the hole's.
function findSlide(frame) {
    for (let row = 0; row < 6; row++) {
        for (let column = 0; column < 6; column++) {
            if (!cellIsHole(frame, row, column))
                continue;
            for (const [r, c] of [[row, column - 1], [row, column + 1], [row - 1, column],
                [row + 1, column]]) {
                if (r >= 0 && r < 6 && c >= 0 && c < 6 && !cellIsHole(frame, r, c))
                    return {from: {row: r, column: c}, to: {row, column}};
            }
        }
    }
    return null;
}

const cellCentre = cell => ({x: BOARD.x + CELL * cell.column + 29, y: BOARD.y + CELL * cell.row + 29});

// ---- One browser, one page --------------------------------------------------------------

class Player {
    constructor(size, browser, url) {
        this.size = size;
        this.browser = browser;
        this.page = browser.session;
        this.url = url;
        this.folder = path.join(shots, size.name);
        this.shotCount = 0;
        this.problems = [];
        fs.mkdirSync(this.folder, {recursive: true});
        this.page.onEvent(event => this.watch(event));
    }

    // Errors the page reports: exceptions, console.error and the browser's own error entries
    // (a file that failed to load, a blocked request).
    watch({method, params}) {
        if (method === 'Runtime.exceptionThrown') {
            const details = params.exceptionDetails;
            this.problems.push(`exception: ${details.exception?.description ?? details.text}`);
        } else if (method === 'Runtime.consoleAPICalled' && ['error', 'assert'].includes(params.type)) {
            this.problems.push(`console.${params.type}: ` +
                params.args.map(arg => arg.value ?? arg.description).join(' '));
        } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
            this.problems.push(`browser: ${params.entry.text} ${params.entry.url ?? ''}`);
        }
    }

    checkConsole(when) {
        check(this.problems.length === 0, `errors on the console ${when}:\n  ` +
            this.problems.join('\n  '));
    }

    async open() {
        const {width, height} = this.size;
        // Browsers hold a page's sound until the player first clicks, taps or presses a key;
        // headless Chromium does not, so its AudioContext is made to start held as theirs do.
        await this.page.send('Page.addScriptToEvaluateOnNewDocument', {source: `
            if (window.AudioContext)
                window.AudioContext = class extends window.AudioContext {
                    constructor(...options) { super(...options); this.suspend(); }
                };`});
        await this.page.send('Runtime.enable');
        await this.page.send('Log.enable');
        await this.page.send('Page.enable');
        await this.page.send('Emulation.setFocusEmulationEnabled', {enabled: true});
        await this.resize(width, height);
        if (this.size.touch)
            await this.page.send('Emulation.setTouchEmulationEnabled', {enabled: true,
                maxTouchPoints: 5});
        await this.page.send('Page.navigate', {url: this.url});
    }

    async resize(width, height) {
        await this.page.send('Emulation.setDeviceMetricsOverride', {width, height,
            deviceScaleFactor: this.size.deviceScaleFactor, mobile: this.size.mobile});
    }

    evaluate(expression) {
        return this.page.evaluate(expression);
    }

    async shoot(name) {
        this.shotCount++;
        const file = path.join(this.folder,
            `${String(this.shotCount).padStart(2, '0')}-${name}.png`);
        const shot = await this.page.send('Page.captureScreenshot', {format: 'png'});
        fs.writeFileSync(file, Buffer.from(shot.data, 'base64'));
        return file;
    }

    // The page's state; while a page is being replaced there is none yet.
    async state() {
        try {
            return await this.evaluate(`document.body ? document.body.dataset.state : 'none'`);
        } catch {
            return 'none';
        }
    }

    // Waits for the page to reach `wanted`; a page that failed instead says why.
    async waitForState(wanted, what) {
        await waitFor(what, async note => {
            const state = await this.state();
            note.note = `the page is ${state}`;
            if (state === 'failed' && wanted !== 'failed')
                throw new Failure(`the page failed instead of ${what}: ` +
                    await this.evaluate(`document.getElementById('failed').innerText`));
            return state === wanted;
        }, LIMIT);
    }

    // The canvas's pixels as the game drew them, RGBA. A canvas of another size holds the
    // game's picture scaled or in a corner: its size is checked before its pixels are read.
    async frame() {
        const size = await this.evaluate(`(() => {
            const canvas = document.getElementById('canvas');
            return [canvas.width, canvas.height];
        })()`);
        check(size[0] === WIDTH && size[1] === HEIGHT,
            `the canvas holds ${size[0]} × ${size[1]} pixels, not the game's ${WIDTH} × ${HEIGHT}`);
        const data = await this.evaluate(`(() => {
            const canvas = document.getElementById('canvas');
            const pixels = canvas.getContext('2d').getImageData(0, 0, ${WIDTH}, ${HEIGHT}).data;
            let text = '';
            for (let i = 0; i < pixels.length; i += 0x8000)
                text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
            return btoa(text);
        })()`);
        return Buffer.from(data, 'base64');
    }

    // Waits until the game has run `count` more passes of its main loop. The game reads the
    // pointer where it is when a pass handles an event, not where the event happened, so a press
    // needs a pass before the pointer moves on, as a player's press always lasts longer.
    async passes(count) {
        const passNumber = () => this.evaluate(`Browser.mainLoop.currentFrameNumber`);
        const start = await passNumber();
        await waitFor(`${count} passes of the game's loop`, async () =>
            await passNumber() - start >= count, LIMIT);
    }

    // Waits until the canvas shows what `condition(frame)` wants; returns that frame.
    async waitForFrame(what, condition) {
        return waitFor(what, async () => {
            const frame = await this.frame();
            return condition(frame) ? frame : null;
        }, LIMIT);
    }

    // Where the picture is on the page: the canvas's box inside its padding (the page pads
    // the fullscreen canvas), the picture fitted whole into it.
    async pictureBox() {
        const box = await this.evaluate(`(() => {
            const canvas = document.getElementById('canvas');
            const r = canvas.getBoundingClientRect();
            const style = getComputedStyle(canvas);
            const pad = side => parseFloat(style['padding' + side]);
            return {left: r.left + pad('Left'), top: r.top + pad('Top'),
                width: r.width - pad('Left') - pad('Right'),
                height: r.height - pad('Top') - pad('Bottom')};
        })()`);
        const scale = Math.min(box.width / WIDTH, box.height / HEIGHT);
        return {left: box.left + (box.width - WIDTH * scale) / 2,
            top: box.top + (box.height - HEIGHT * scale) / 2, scale};
    }

    // Where the game's pixel (x, y) is on the page.
    async toPage(point) {
        const box = await this.pictureBox();
        return {x: box.left + (point.x + 0.5) * box.scale, y: box.top + (point.y + 0.5) * box.scale};
    }

    async mouse(type, point, button = 'none', buttons = 0) {
        const at = await this.toPage(point);
        await this.page.send('Input.dispatchMouseEvent', {type, x: at.x, y: at.y, button,
            buttons, clickCount: type === 'mouseMoved' ? 0 : 1});
    }

    async click(point, button = 'left') {
        await this.mouse('mouseMoved', point);
        await this.mouse('mousePressed', point, button, button === 'left' ? 1 : 2);
        await this.mouse('mouseReleased', point, button, 0);
    }

    async touch(type, point) {
        const touchPoints = [];
        if (point) {
            const at = await this.toPage(point);
            touchPoints.push({x: at.x, y: at.y, id: 1});
        }
        await this.page.send('Input.dispatchTouchEvent', {type, touchPoints});
    }

    async tap(point) {
        await this.touch('touchStart', point);
        await this.touch('touchEnd');
    }

    // A tap on an element of the page (a button), by its id.
    async tapElement(id) {
        const at = await this.evaluate(`(() => {
            const r = document.getElementById('${id}').getBoundingClientRect();
            return r.width > 0 && r.height > 0 ? [r.left + r.width / 2, r.top + r.height / 2] : null;
        })()`);
        check(at, `the page shows no #${id}`);
        await this.page.send('Input.dispatchTouchEvent', {type: 'touchStart',
            touchPoints: [{x: at[0], y: at[1], id: 1}]});
        await this.page.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    }

    // A tap on a touch screen, a click elsewhere, on an element of the page by its id.
    async tapOrClickElement(id) {
        if (this.size.touch)
            return this.tapElement(id);
        const at = await this.evaluate(`(() => {
            const r = document.getElementById('${id}').getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];
        })()`);
        for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased'])
            await this.page.send('Input.dispatchMouseEvent', {type, x: at[0], y: at[1],
                button: type === 'mouseMoved' ? 'none' : 'left', clickCount: 1});
    }

    async key(key, code, keyCode) {
        for (const type of ['rawKeyDown', 'keyUp'])
            await this.page.send('Input.dispatchKeyEvent', {type, key, code,
                windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode});
    }

    async canvasHasFocus() {
        return this.evaluate(`document.activeElement === document.getElementById('canvas')`);
    }

    async soundNoteShown() {
        return this.evaluate(`!document.getElementById('sound-note').hidden`);
    }

    audioState() {
        return this.evaluate(`window.Module && Module.SDL2 && Module.SDL2.audioContext ?
            Module.SDL2.audioContext.state : 'none'`);
    }
}

// ---- The steps ---------------------------------------------------------------------------

async function loads(player) {
    await player.open();
    await player.waitForState('running', 'game running after loading the page');
    check(await player.evaluate('document.title') === 'Vesk',
        `the page's title is "${await player.evaluate('document.title')}", not "Vesk"`);
    check(await player.canvasHasFocus(), 'the canvas does not have the focus after loading');
    // The picture is a whole multiple of the game's pixels when the page has room for it, and
    // scaled down to fit on a smaller screen.
    const layout = await player.evaluate(`(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {width: r.width, height: r.height, left: r.left, right: r.right,
            viewport: document.documentElement.clientWidth, rendering:
            getComputedStyle(document.getElementById('canvas')).imageRendering};
    })()`);
    const scale = layout.width / WIDTH;
    check(Math.abs(layout.height - HEIGHT * scale) < 1,
        `the canvas is ${layout.width} × ${layout.height} on the page: not the game's shape`);
    check(player.size.name !== 'desktop' || scale === player.size.scale,
        `the canvas is shown at ${scale} × on ${player.size.width} × ${player.size.height}, ` +
        `not ${player.size.scale} ×`);
    check(layout.left >= 0 && layout.right <= layout.viewport + 0.5,
        `the canvas (${layout.left} to ${layout.right}) leaves the ${layout.viewport} px page`);
    check(layout.rendering === 'pixelated', `the canvas is scaled ${layout.rendering}, not sharp`);
    // What the page links to is served beside it, the version filled in.
    const files = await player.evaluate(`Promise.all(['favicon.png', 'icon-192.png',
        'LICENSE.txt', 'how-to-play.html'].map(name => fetch(name).then(answer =>
            answer.ok ? answer.text().then(text => [name, text]) : [name, null])))`);
    for (const [name, text] of files)
        check(text !== null, `the page's ${name} is not served beside it`);
    const howToPlay = files.find(([name]) => name === 'how-to-play.html')[1];
    for (const part of ['The goal.', 'Controls.', 'In the browser.', 'data:image/png;base64,'])
        check(howToPlay.includes(part), `how-to-play.html lacks "${part}"`);
    const below = await player.evaluate(`document.getElementById('below').innerText`);
    check(/Vesk \d+\.\d+\.\d+/.test(below) && !below.includes('@'),
        `the page does not give the game's version: ${below}`);
    await player.shoot('loaded');
    await player.frame();
    player.checkConsole('after loading');
    pass(`the page loads with no error on the console; the game is shown at ${scale.toFixed(3)} ×`);
}

// Frames of the title over a while: the pixels that never change are its still parts.
async function stillParts(player) {
    const first = await player.waitForFrame('title on the canvas', frame => {
        let lit = 0;
        for (let i = 0; i < frame.length; i += 4)
            lit += frame[i] + frame[i + 1] + frame[i + 2] > 30;
        return lit > WIDTH * HEIGHT / 2;
    });
    const still = new Uint8Array(WIDTH * HEIGHT).fill(1);
    const until = Date.now() + 2000;
    let moved = 0;
    while (Date.now() < until) {
        await sleep(100);
        const frame = await player.frame();
        for (let p = 0; p < WIDTH * HEIGHT; p++) {
            if (still[p] && frame.compare(first, p * 4, p * 4 + 3, p * 4, p * 4 + 3) !== 0) {
                still[p] = 0;
                moved++;
            }
        }
    }
    return {first, still, moved};
}

async function titleMatchesLinux(player) {
    const {first, still, moved} = await stillParts(player);
    await player.shoot('title');
    const stillCount = WIDTH * HEIGHT - moved;
    check(stillCount > WIDTH * HEIGHT / 2,
        `most of the title moves (${moved} pixels changed in 2 s): no still parts to compare`);
    if (!referencePath) {
        pass(`the title is shown (${stillCount} still pixels); no Linux frame given to compare`);
        return {title: first, still};
    }
    const reference = readPng(fs.readFileSync(referencePath), referencePath);
    check(reference.width === WIDTH && reference.height === HEIGHT,
        `${referencePath} is ${reference.width} × ${reference.height}`);
    // The two SDL libraries widen 16-bit colours to 8 bits with different rounding.
    const tolerance = 8;
    const differing = changedPixels(first, reference.pixels, {x: 0, y: 0, w: WIDTH, h: HEIGHT},
        tolerance, still);
    if (differing > stillCount / 500) {
        const map = Buffer.from(first);
        for (let p = 0; p < WIDTH * HEIGHT; p++) {
            const x = p % WIDTH, y = Math.floor(p / WIDTH);
            const box = {x, y, w: 1, h: 1};
            const bad = still[p] && changedPixels(first, reference.pixels, box, tolerance) > 0;
            map.set(bad ? [255, 0, 255, 255] : still[p] ? map.subarray(p * 4, p * 4 + 4) :
                [0, 0, 0, 255], p * 4);
        }
        const file = path.join(player.folder, 'title-difference.png');
        fs.writeFileSync(file, writePng({width: WIDTH, height: HEIGHT, pixels: map}));
        throw new Failure(`${differing} of the title's ${stillCount} still pixels differ from ` +
            `the Linux frame by more than ${tolerance} (magenta in ${file})`);
    }
    pass(`the title's ${stillCount} still pixels match the Linux frame (${differing} differ)`);
    return {title: first, still};
}

// Over SETUP the title highlights SETUP instead of PLAY: the pointer lands where it points.
async function pointerLands(player, title, still, where) {
    // The highlight tints a whole button; the pointer drawn over one changes far fewer.
    const half = SETUP_BOX.w * SETUP_BOX.h / 2;
    const asOnTitle = (frame, box) => changedPixels(title, frame, box, 0, still) < half;
    await player.mouse('mouseMoved', centre(PLAY_BOX));
    await player.waitForFrame(`PLAY highlighted ${where}`, frame =>
        asOnTitle(frame, PLAY_BOX) && asOnTitle(frame, SETUP_BOX));
    await player.mouse('mouseMoved', centre(SETUP_BOX));
    await player.waitForFrame(`SETUP highlighted ${where}`, frame =>
        !asOnTitle(frame, PLAY_BOX) && !asOnTitle(frame, SETUP_BOX));
}

// The pointer lands where it points whatever the page's size: at twice the game's size, on a
// screen smaller than the game (the picture scaled down to the page's width) and back at the
// desktop's size.
async function pointerAtEverySize(player, title, still) {
    const sizes = [
        {width: 1000, height: 1300, what: 'at 2 ×', fits: (shown, page) => shown === 2 * WIDTH},
        {width: 300, height: 480, what: 'scaled down to fit the page with what is below it',
            fits: (shown, page, room) => shown <= page + 0.5 &&
                (Math.abs(shown - page) < 0.5 || Math.abs(shown / WIDTH * HEIGHT - room) < 0.5)},
        {width: player.size.width, height: player.size.height, what: `at ${player.size.scale} ×`,
            fits: shown => shown === player.size.scale * WIDTH},
    ];
    for (const {width, height, what, fits} of sizes) {
        await player.resize(width, height);
        await waitFor(`canvas ${what} in ${width} × ${height}`, async note => {
            const [shown, page, room] = await player.evaluate(`[
                document.getElementById('canvas').getBoundingClientRect().width,
                document.documentElement.clientWidth,
                innerHeight - document.getElementById('below').offsetHeight]`);
            note.note = `it is ${shown} px wide in a page ${page} px wide`;
            return fits(shown, page, room);
        }, LIMIT);
        await pointerLands(player, title, still, `in ${width} × ${height}`);
        await player.shoot(`pointer-${width}x${height}`);
        pass(`in ${width} × ${height}, with the game ${what}, the pointer over SETUP ` +
            'highlights it');
    }
}

// F11 makes the canvas fill the screen: the picture at the largest whole multiple that fits,
// centred, the pointer still landing where it points; F11 again brings the page back.
async function fullscreenByF11(player, title, still) {
    const [width, height] = [1280, 1200];
    await player.resize(width, height);
    const fullscreen = `document.fullscreenElement === document.getElementById('canvas')`;
    await player.key('F11', 'F11', 122);
    await waitFor('canvas in fullscreen after F11', () => player.evaluate(fullscreen), LIMIT);
    const box = await waitFor('picture at 2 × centred in the fullscreen canvas', async note => {
        const box = await player.pictureBox();
        note.note = `it is at ${box.scale} × from (${box.left}, ${box.top})`;
        return box.scale === 2 && box.left === (width - 2 * WIDTH) / 2 &&
            box.top === (height - 2 * HEIGHT) / 2 && box;
    }, LIMIT);
    await pointerLands(player, title, still, 'in fullscreen');
    await player.shoot('fullscreen');
    pass(`F11 fills the ${width} × ${height} screen with the game at ${box.scale} ×, centred; ` +
        'the pointer lands where it points');
    await player.key('F11', 'F11', 122);
    await waitFor('page back from fullscreen after F11', async () =>
        !await player.evaluate(fullscreen), LIMIT);
    await player.resize(player.size.width, player.size.height);
    await waitFor('canvas back at its size on the page', async () =>
        (await player.pictureBox()).scale === player.size.scale, LIMIT);
    pass('F11 again brings the page back');
}

async function playStarts(player, title) {
    await waitFor('line saying that sound starts with a click', async note => {
        note.note = `audio ${await player.audioState()}`;
        return await player.audioState() === 'suspended' && await player.soundNoteShown();
    }, LIMIT);
    if (player.size.touch)
        await player.tap(centre(PLAY_BOX));
    else
        await player.click(centre(PLAY_BOX));
    await player.waitForFrame('game on the board after PLAY', frame =>
        changedPixels(title, frame, BOARD_BOX) > 60000);
    await player.shoot('game');
    pass(`a ${player.size.touch ? 'tap' : 'click'} on PLAY starts a game`);
    await waitFor('sound running after the first click', async note => {
        note.note = `audio ${await player.audioState()}, note shown ${await player.soundNoteShown()}`;
        return await player.audioState() === 'running' && !await player.soundNoteShown();
    }, LIMIT);
    check(await player.canvasHasFocus(), 'the canvas does not have the focus after PLAY');
    pass('sound runs after it, and the line about sound is gone');
}

// Drags a tile into a hole beside it, with the mouse or a finger, and waits until it is there.
async function dragMovesTile(player, withFinger) {
    const board = await player.frame();
    const slide = findSlide(board);
    if (!slide) {
        await player.shoot('no-slide');
        throw new Failure('no hole with a tile beside it on the board');
    }
    const from = cellCentre(slide.from), to = cellCentre(slide.to);
    const along = step => ({x: Math.round(from.x + (to.x - from.x) * step / 4),
        y: Math.round(from.y + (to.y - from.y) * step / 4)});
    if (withFinger && !player.size.touch)
        await player.page.send('Emulation.setTouchEmulationEnabled', {enabled: true,
            maxTouchPoints: 1});
    if (withFinger) {
        await player.touch('touchStart', from);
    } else {
        await player.mouse('mouseMoved', from);
        await player.mouse('mousePressed', from, 'left', 1);
    }
    await player.passes(2);
    for (let step = 1; step <= 4; step++) {
        if (withFinger)
            await player.touch('touchMove', along(step));
        else
            await player.mouse('mouseMoved', along(step), 'left', 1);
    }
    const moved = frame => cellIsHole(frame, slide.from.row, slide.from.column) &&
        !cellIsHole(frame, slide.to.row, slide.to.column);
    try {
        await player.waitForFrame(`tile moved from cell (${slide.from.row}, ${slide.from.column}) ` +
            `into the hole at (${slide.to.row}, ${slide.to.column})`, moved);
    } finally {
        if (withFinger)
            await player.touch('touchEnd');
        else
            await player.mouse('mouseReleased', to, 'left', 0);
        await player.shoot(withFinger ? 'finger-drag' : 'mouse-drag');
    }
    pass(`a ${withFinger ? 'finger' : 'mouse'} drag moves a tile into its hole`);
}

// A finger on a tube releases its balls, as the left button does: a ball falls onto the board.
// (Even a short touch lets one go; that the button stays held while the finger does, the finger
// drag shows.) The tubes fill at random moments, so each is held in turn until one lets a ball go.
async function fingerReleasesBalls(player) {
    const before = await player.frame();
    const tube = column => ({x: 51 + 59 * column, y: 44});
    let column = 0;
    await waitFor('ball on the board after holding a finger on the tubes', async note => {
        await player.touch('touchStart', tube(column));
        let fell = false;
        const until = Date.now() + 1500;
        while (!fell && Date.now() < until)
            fell = changedPixels(before, await player.frame(), BOARD_BOX) > 100;
        await player.touch('touchEnd');
        note.note = `tubes held in turn up to tube ${column + 1}`;
        column = (column + 1) % 6;
        return fell;
    }, LIMIT);
    await player.shoot('finger-hold');
    pass('a finger on a tube releases its balls onto the board');
}

async function menuOpensAndCloses(player) {
    const how = player.size.touch ? 'the Menu button' : 'Escape';
    const press = () => player.size.touch ? player.tapElement('menu-key') :
        player.key('Escape', 'Escape', 27);
    const before = await player.frame();
    await press();
    const open = await player.waitForFrame(`menu after ${how}`, frame =>
        changedPixels(before, frame, MENU_BOX) > 10000);
    await player.shoot('menu');
    pass(`${how} opens the menu`);
    await press();
    await player.waitForFrame(`menu closed after ${how} again`, frame =>
        changedPixels(open, frame, MENU_BOX) > 10000);
    check(await player.canvasHasFocus(), `the canvas lost the focus to ${how}`);
    if (!player.size.touch) {
        await player.click(centre(BOARD_BOX), 'right');
        const byButton = await player.waitForFrame('menu after the right button', frame =>
            changedPixels(open, frame, MENU_BOX) < 2000);
        await player.key('Escape', 'Escape', 27);
        await player.waitForFrame('menu closed after Escape', frame =>
            changedPixels(byButton, frame, MENU_BOX) > 10000);
        pass('the right button opens the menu too, without the browser\'s own menu');
    }
}

// The game's high score file in the player's folder, as the page's file system holds it, and as
// IndexedDB stores it.
const SCORE_FILE = '/save/vesk/highscore.vsk';
const readScore = `(() => {
    try { return new TextDecoder().decode(Module.FS.readFile('${SCORE_FILE}')); }
    catch (e) { return null; } })()`;
const storedScore = `new Promise(resolve => {
    const opened = indexedDB.open('/save');
    opened.onerror = () => resolve(null);
    opened.onsuccess = () => {
        const db = opened.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(null); return; }
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('${SCORE_FILE}');
        get.onsuccess = () => { db.close();
            resolve(get.result && get.result.contents ?
                new TextDecoder().decode(get.result.contents) : null); };
        get.onerror = () => { db.close(); resolve(null); };
    };
})`;

async function highScoreSurvivesReload(player) {
    const hook = 'Module._vesk_test_game_over';
    check(await player.evaluate(`typeof ${hook} === 'function'`),
        `the build has no test hook ${hook}(score): a game cannot be ended with a score`);
    const score = player.size.name === 'desktop' ? 4321 : 1234;
    await player.evaluate(`${hook}(${score})`);
    await waitFor(`high score ${score} in ${SCORE_FILE}`, async note => {
        note.note = `it holds ${JSON.stringify(await player.evaluate(readScore))}`;
        return (await player.evaluate(readScore))?.trim() === String(score);
    }, LIMIT);
    await player.shoot('game-over');
    await waitFor(`high score ${score} stored in IndexedDB`, async note => {
        note.note = `it holds ${JSON.stringify(await player.evaluate(storedScore))}`;
        return (await player.evaluate(storedScore))?.trim() === String(score);
    }, LIMIT);
    // The page ends the game when it goes away; a listener added after the page's own sees
    // what that left behind.
    await player.evaluate(`addEventListener('pagehide', () =>
        sessionStorage.setItem('state-at-pagehide', document.body.dataset.state))`);
    player.checkConsole('before reloading');
    await player.page.send('Page.reload');
    await player.waitForState('running', 'game running again after the reload');
    const atPageHide = await player.evaluate(`sessionStorage.getItem('state-at-pagehide')`);
    check(atPageHide === 'ended',
        `leaving the page did not end the game first (the page was ${atPageHide})`);
    await waitFor(`high score ${score} read back after the reload`, async note => {
        note.note = `${SCORE_FILE} holds ${JSON.stringify(await player.evaluate(readScore))}`;
        return (await player.evaluate(readScore))?.trim() === String(score);
    }, LIMIT);
    await player.shoot('reloaded');
    pass(`a high score of ${score} made in a game survives a reload, which ends the game first`);
}

async function tabEndsGame(player) {
    const how = player.size.touch ? 'the Quit button' : 'Tab';
    // Tab as the first key after a load asks SDL to resume the sound and ends the game, whose
    // shut-down closes the sound: a resume still pending then fails. Such a race, made sure of
    // here, must leave nothing on the console.
    await player.evaluate(`(() => { const c = new AudioContext(); c.resume(); c.close(); })()`);
    if (player.size.touch) {
        await player.tapElement('quit-key');
    } else {
        // The keys belong to the canvas only once it has the focus again after the reload.
        check(await player.canvasHasFocus(), 'the canvas does not have the focus after reloading');
        await player.key('Tab', 'Tab', 9);
    }
    await player.waitForState('ended', `end of the game after ${how}`);
    const shown = await player.evaluate(`(() => {
        const ended = document.getElementById('ended');
        return {text: ended.innerText, lines: document.getElementById('ended-lines').textContent,
            visible: ended.getBoundingClientRect().height > 0};
    })()`);
    check(shown.visible && shown.text.includes('Vesk has ended'),
        `the page does not say "Vesk has ended" after ${how}: ${shown.text}`);
    check(shown.lines === '', `the game ended with an error after ${how}: ${shown.lines}`);
    check(shown.text.includes('Play again'), 'no "Play again" button on the end page');
    // An ended game runs no more passes: they would work on a world that is gone.
    const passNumber = () => player.evaluate(`Browser.mainLoop.currentFrameNumber`);
    const passesAtTheEnd = await passNumber();
    await sleep(1000);
    const passesAfter = await passNumber();
    check(passesAfter === passesAtTheEnd, `the ended game ran ${passesAfter - passesAtTheEnd} ` +
        'more passes of its loop in a second');
    await player.shoot('ended');
    pass(`${how} ends the game and the page says "Vesk has ended"`);
    await player.tapOrClickElement('play-again');
    await player.waitForState('running', 'a new game after "Play again"');
    await player.shoot('again');
    player.checkConsole('at the end');
    pass('"Play again" starts a new game; no error on the console all along');
}

// Stops the game's loop without stopping its clock, lets `act` send input, and starts the loop
// again once a frame is due: the first pass then holds everything `act` sent at once, as a pass
// on a slow phone does. Resolves with the first frame composed after that.
async function inOnePass(player, act) {
    await player.evaluate(`Browser.mainLoop.pause()`);
    try {
        await sleep(100);
        await act();
    } finally {
        await player.evaluate(`(() => {
            const context = document.getElementById('canvas').getContext('2d');
            window.veskFirstFrame = new Promise(resolve => {
                context.putImageData = function (...args) {
                    delete context.putImageData;
                    context.putImageData(...args);
                    resolve();
                };
            });
            Browser.mainLoop.resume();
        })()`);
    }
    await player.evaluate(`veskFirstFrame`);
    return player.frame();
}

// A key moves the board's cursor in the very frame after it, as on the desktop: the pass takes
// the events before it composes. The cursor's cell lights up.
async function keyShowsInNextFrame(player) {
    const before = await player.frame();
    const after = await inOnePass(player, async () => {
        await player.key('ArrowDown', 'ArrowDown', 40);
        await player.key('ArrowRight', 'ArrowRight', 39);
    });
    const changed = changedPixels(before, after, BOARD_BOX);
    check(changed > 2000, `the first frame after two arrow keys shows no cursor moved (${changed} ` +
        'pixels of the board changed)');
    pass(`arrow keys move the cursor in the first frame after them (${changed} pixels changed)`);
}

// A quick flick: the press and the moves away all reach the game in one pass. The drag starts
// from the tile pressed, not from where the pointer went on to.
async function flickDragsFromPressedTile(player) {
    const slide = findSlide(await player.frame());
    check(slide, 'no hole with a tile beside it on the board');
    const from = cellCentre(slide.from), to = cellCentre(slide.to);
    await inOnePass(player, async () => {
        await player.mouse('mouseMoved', from);
        await player.mouse('mousePressed', from, 'left', 1);
        await player.mouse('mouseMoved', to, 'left', 1);
    });
    try {
        await player.waitForFrame(`tile flicked from cell (${slide.from.row}, ` +
            `${slide.from.column}) into the hole at (${slide.to.row}, ${slide.to.column})`,
        frame => cellIsHole(frame, slide.from.row, slide.from.column) &&
            !cellIsHole(frame, slide.to.row, slide.to.column));
    } finally {
        await player.mouse('mouseReleased', to, 'left', 0);
    }
    pass('a flick whose press and move come in one pass drags the tile that was pressed');
}

// Where things are on a touch screen: nothing scrolls, the game, Menu and Quit are all on the
// screen and apart, every button and link is a finger's size, the desktop's key line is gone.
async function touchLayout(player) {
    const layout = await player.evaluate(`(() => {
        const box = id => { const r = document.getElementById(id).getBoundingClientRect();
            return {left: r.left, top: r.top, right: r.right, bottom: r.bottom,
                width: r.width, height: r.height}; };
        const targets = [...document.querySelectorAll('#below button, #below a')]
            .filter(e => e.getBoundingClientRect().width > 0)
            .map(e => { const r = e.getBoundingClientRect();
                return {what: e.id || e.textContent.trim(), width: r.width, height: r.height}; });
        return {canvas: box('canvas'), menu: box('menu-key'), quit: box('quit-key'), targets,
            keysShown: document.querySelector('.keys').getBoundingClientRect().height > 0,
            scrollWidth: document.documentElement.scrollWidth,
            scrollHeight: document.documentElement.scrollHeight,
            width: innerWidth, height: innerHeight};
    })()`);
    const {width, height} = layout;
    check(layout.scrollWidth <= width && layout.scrollHeight <= height,
        `the ${width} × ${height} page scrolls: it is ${layout.scrollWidth} × ${layout.scrollHeight}`);
    const inside = r => r.left >= -0.5 && r.top >= -0.5 && r.right <= width + 0.5 &&
        r.bottom <= height + 0.5 && r.width > 0;
    const apart = (a, b) => a.right <= b.left + 0.5 || b.right <= a.left + 0.5 ||
        a.bottom <= b.top + 0.5 || b.bottom <= a.top + 0.5;
    for (const [name, r] of [['the game', layout.canvas], ['Menu', layout.menu],
        ['Quit', layout.quit]])
        check(inside(r), `${name} is not wholly on the ${width} × ${height} screen: ` +
            JSON.stringify(r));
    check(apart(layout.canvas, layout.menu) && apart(layout.canvas, layout.quit),
        'Menu or Quit lies over the game');
    for (const target of layout.targets)
        check(target.width >= 44 && target.height >= 44, `"${target.what}" is ` +
            `${target.width.toFixed(1)} × ${target.height.toFixed(1)} CSS px, under a fingertip's 44`);
    check(!layout.keysShown, 'a touch screen shows the desktop\'s line of keys');
    const scale = layout.canvas.width / WIDTH;
    const wanted = player.size.scale;
    check(wanted === undefined || Math.abs(scale - wanted) < 0.001,
        `the game is shown at ${scale.toFixed(3)} ×, not ${wanted} ×`);
    await player.shoot('layout');
    pass(`on ${width} × ${height} the game (${scale.toFixed(3)} ×), Menu and Quit fit without ` +
        `scrolling; ${layout.targets.length} buttons and links are all 44 CSS px or more`);
}

// Touch screens other than the phone the game is played on: only their layout is looked at.
async function layoutOnly(size, server) {
    console.log(`== ${size.name}: ${size.width} × ${size.height}, device pixel ratio ` +
        `${size.deviceScaleFactor}, touch`);
    const browser = await startBrowser(size.width, size.height);
    const player = new Player(size, browser, server.url);
    try {
        await player.open();
        await player.waitForState('running', 'game running after loading the page');
        await touchLayout(player);
        player.checkConsole('after loading');
    } catch (error) {
        await player.shoot('failure').catch(() => {});
        error.message = `${size.name}: ${error.message}`;
        throw error;
    } finally {
        await browser.stop();
    }
}


async function play(size, server) {
    console.log(`== ${size.name}: ${size.width} × ${size.height}, device pixel ratio ` +
        `${size.deviceScaleFactor}${size.touch ? ', touch' : ''}`);
    const browser = await startBrowser(size.width, size.height);
    const player = new Player(size, browser, server.url);
    let title, still;
    const desktopOnly = steps => size.touch ? [] : steps;
    const steps = [
        ['loading', () => loads(player)],
        ['the title', async () => ({title, still} = await titleMatchesLinux(player))],
        ...desktopOnly([
            ['the pointer at every size', () => pointerAtEverySize(player, title, still)],
            ['fullscreen', () => fullscreenByF11(player, title, still)],
        ]),
        ...(size.touch ? [['the layout', () => touchLayout(player)]] : []),
        ['PLAY', () => playStarts(player, title)],
        ...desktopOnly([
            ['a key in the next frame', () => keyShowsInNextFrame(player)],
            ['a flick', () => flickDragsFromPressedTile(player)],
        ]),
        ['the mouse drag', () => dragMovesTile(player, false)],
        ['the finger drag', () => dragMovesTile(player, true)],
        ['the finger on a tube', () => fingerReleasesBalls(player)],
        ['the menu', () => menuOpensAndCloses(player)],
        ['the high score', () => highScoreSurvivesReload(player)],
        ['the end', () => tabEndsGame(player)],
    ];
    let step = '';
    try {
        for (const [name, run] of steps) {
            step = name;
            await run();
        }
    } catch (error) {
        await player.shoot('failure').catch(() => {});
        error.message = `${size.name}, ${step}: ${error.message}`;
        throw error;
    } finally {
        await browser.stop();
    }
}

// The page says plainly why the game cannot run: no WebAssembly, a file that does not come, that
// stops coming or that comes damaged; it never waits for ever, and never calls a load that
// failed an ending. Without its own script, the page's first words say what to do.
async function failures() {
    console.log('== failures the page must explain');
    const cases = [
        {what: 'a browser without WebAssembly', noWasm: true, says: 'WebAssembly'},
        {what: 'vesk.data missing on the server', missing: ['vesk.data'], says: 'vesk.data'},
        {what: 'vesk.wasm missing on the server', missing: ['vesk.wasm'], says: 'vesk.wasm'},
        {what: 'vesk.js missing on the server', missing: ['vesk.js'], says: 'vesk.js'},
        {what: 'vesk.data stalling after 100 KB', stall: ['vesk.data'], says: 'vesk.data stopped'},
        {what: 'vesk.wasm stalling after 100 KB', stall: ['vesk.wasm'], says: 'vesk.wasm stopped'},
        {what: 'vesk.js stalling after 100 KB', stall: ['vesk.js'], says: 'vesk.js stopped'},
        {what: 'vesk.data cut short on the server', short: ['vesk.data'],
            says: 'vesk.data came damaged'},
        {what: 'page.js missing on the server', missing: ['page.js'], says: 'page.js',
            staysLoading: true},
    ];
    for (const test of cases) {
        const server = await startServer(root, site, {missing: test.missing, stall: test.stall,
            short: test.short});
        const browser = await startBrowser(800, 700);
        const player = new Player({name: `failure-${test.what.replace(/\W+/g, '-')}`, width: 800,
            height: 700, deviceScaleFactor: 1, mobile: false}, browser, server.url);
        try {
            if (test.noWasm)
                await player.page.send('Page.addScriptToEvaluateOnNewDocument',
                    {source: 'delete window.WebAssembly;'});
            await player.open();
            let text;
            if (test.staysLoading) {
                text = await waitFor(`the page's own words for ${test.what}`, async () => {
                    const shown = await player.evaluate(`(() => {
                        const words = document.getElementById('script-missing');
                        return words && getComputedStyle(words).opacity === '1' &&
                            document.body.dataset.state === 'loading' && words.innerText;
                    })()`);
                    return shown || null;
                }, LIMIT);
            } else {
                await player.waitForState('failed', `failure shown for ${test.what}`);
                text = await player.evaluate(`document.getElementById('failed').innerText`);
                check(text.includes('Try again'), `for ${test.what} the page offers no "Try again"`);
            }
            check(text.includes(test.says), `for ${test.what} the page says: ${text}`);
            await player.shoot('failed');
            pass(`for ${test.what} the page says so: "${text.split('\n').filter(Boolean)
                .slice(0, 2).join(' / ')}"`);
        } finally {
            await browser.stop();
            await server.stop();
        }
    }
}

// A browser that refuses the page its sound (NotAllowedError) gets a silent game, as a machine
// without a sound device does.
async function refusedSound(server) {
    console.log('== a browser that refuses the sound');
    const browser = await startBrowser(800, 700);
    const player = new Player({name: 'refused-sound', width: 800, height: 700,
        deviceScaleFactor: 1, mobile: false}, browser, server.url);
    try {
        await player.page.send('Page.addScriptToEvaluateOnNewDocument', {source: `
            window.AudioContext = window.webkitAudioContext = class {
                constructor() { throw new DOMException('Refused', 'NotAllowedError'); }
            };`});
        await player.open();
        await player.waitForState('running', 'game running without sound');
        const {first: title} = await stillParts(player);
        await player.click(centre(PLAY_BOX));
        await player.waitForFrame('game on the board after PLAY', frame =>
            changedPixels(title, frame, BOARD_BOX) > 60000);
        await player.shoot('silent-game');
        player.checkConsole('in a silent game');
        pass('with its sound refused, the game starts and plays, silent');
    } finally {
        await browser.stop();
    }
}

// The page players get has none of the test's hooks; the test page has them.
function hooksOnlyInTestPage() {
    const hook = 'vesk_test_game_over';
    const player = path.join(path.dirname(site), 'vesk-web', 'vesk.js');
    check(fs.existsSync(player), `no player's page beside the test page (${player})`);
    check(!fs.readFileSync(player, 'utf8').includes(hook), `${player} carries the test hook`);
    check(fs.readFileSync(path.join(site, 'vesk.js'), 'utf8').includes(hook),
        `the test page ${site} has no test hook`);
    pass('the test hooks are in the test page only, not in the page players get');
}

// The parts of the test, in the order they run; --only PART[,PART...] runs some of them.
const PARTS = {
    desktop: server => play({name: 'desktop', width: 1280, height: 800, deviceScaleFactor: 1,
        mobile: false, touch: false, scale: 1}, server),
    phone: server => play({name: 'phone', width: 390, height: 844, deviceScaleFactor: 3,
        mobile: true, touch: true}, server),
    layouts: async server => {
        await layoutOnly({name: 'phone-landscape', width: 844, height: 390,
            deviceScaleFactor: 3, mobile: true, touch: true}, server);
        await layoutOnly({name: 'tablet', width: 820, height: 1180, deviceScaleFactor: 2,
            mobile: true, touch: true, scale: 2}, server);
        await layoutOnly({name: 'tablet-landscape', width: 1180, height: 820,
            deviceScaleFactor: 2, mobile: true, touch: true, scale: 1}, server);
    },
    silent: server => refusedSound(server),
    failures: () => failures(),
    keeping: () => keepingChecks({root, site, shots}),
};

async function main() {
    for (const file of ['index.html', 'page.js', 'page.css', 'vesk.js', 'vesk.wasm', 'vesk.data'])
        check(fs.existsSync(path.join(site, file)), `${site} has no ${file}`);
    const parts = only ? only.split(',') : Object.keys(PARTS);
    for (const part of parts)
        check(PARTS[part], `no part "${part}" (the parts: ${Object.keys(PARTS).join(', ')})`);
    hooksOnlyInTestPage();
    fs.rmSync(shots, {recursive: true, force: true});
    fs.mkdirSync(shots, {recursive: true});
    const server = await startServer(root, site);
    try {
        for (const part of parts)
            await PARTS[part](server);
    } finally {
        await server.stop();
    }
    console.log(`All checks passed. Screenshots: ${shots}`);
}

try {
    await main();
    process.exit(0);
} catch (error) {
    // A fault of the test itself comes with its stack; any other failure says what it saw.
    const ownFault = [TypeError, ReferenceError, SyntaxError, RangeError].some(kind =>
        error instanceof kind);
    console.error(`player-test: FAILED: ${ownFault ? error.stack : error.message}`);
    console.error(`Screenshots: ${shots}`);
    process.exit(1);
}
