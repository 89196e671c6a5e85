// The page around the game: it sizes the canvas, shows the loading and its failures, hands the
// keyboard, the mouse and the fingers to the game, and says when the game has ended.
//
// The game is emscripten's classic output (vesk.js, vesk.wasm, vesk.data). It reads `Module`
// defined here, draws into #canvas through SDL, and calls Module.onGameEnd(exitCode) once its
// shut-down has run; Module._vesk_end() runs that shut-down at once when the page goes away.
(function () {
    'use strict';

    // The game's picture, in its own pixels.
    const WIDTH = 398;
    const HEIGHT = 558;

    const canvas = document.getElementById('canvas');
    const stage = document.getElementById('stage');
    const below = document.getElementById('below');
    const soundNote = document.getElementById('sound-note');

    // What the game wrote on its error stream: a start-up problem, such as a missing picture,
    // is told there and nowhere else. Only the last lines are kept.
    const errorLines = [];
    const keptErrorLines = 40;

    // The page's state, also read by the stylesheet: loading, running, ended or failed.
    function state() {
        return document.body.dataset.state;
    }

    function setState(next) {
        document.body.dataset.state = next;
    }

    function isRunning() {
        return state() === 'running';
    }

    function leaveFullscreen() {
        const full = document.fullscreenElement || document.webkitFullscreenElement;
        if (!full)
            return;
        const leave = document.exitFullscreen || document.webkitExitFullscreen;
        const done = leave.call(document);
        if (done && done.catch)
            done.catch(function () {});
    }

    // The game could not be loaded, or stopped on an error: say so, with what it wrote.
    function fail(text) {
        if (state() === 'failed' || state() === 'ended')
            return;
        leaveFullscreen();
        document.getElementById('failed-text').textContent = text;
        document.getElementById('failed-lines').textContent = errorLines.join('\n');
        setState('failed');
    }

    function describe(error) {
        if (error && error.message)
            return error.message;
        return String(error);
    }

    // ---- Size ----------------------------------------------------------------------------

    // The largest whole multiple of the picture that fits beside what is below it; on a
    // screen too small for the picture itself, the picture scaled down to fit the screen.
    function fitStage() {
        const width = document.documentElement.clientWidth;
        const height = window.innerHeight;
        const room = height - below.offsetHeight;
        let scale = Math.floor(Math.min(width / WIDTH, room / HEIGHT));
        if (scale < 1)
            scale = Math.min(1, width / WIDTH, height / HEIGHT);
        stage.style.width = WIDTH * scale + 'px';
        stage.style.height = HEIGHT * scale + 'px';
    }

    // The fullscreen canvas is stretched over the whole screen by the browser and cannot be
    // sized; padding it leaves a whole multiple of the picture inside, centred on black.
    function fitFullscreen() {
        const full = document.fullscreenElement || document.webkitFullscreenElement;
        if (full !== canvas) {
            canvas.style.padding = '';
            return;
        }
        canvas.style.padding = '0';
        const screenRect = canvas.getBoundingClientRect();
        const scale = Math.floor(Math.min(screenRect.width / WIDTH, screenRect.height / HEIGHT));
        if (scale < 1)
            return;
        const padX = (screenRect.width - WIDTH * scale) / 2;
        const padY = (screenRect.height - HEIGHT * scale) / 2;
        canvas.style.padding = padY + 'px ' + padX + 'px';
    }

    function fit() {
        fitStage();
        fitFullscreen();
    }

    // Where the picture is on the screen: the canvas's content box, and in it the picture
    // fitted whole (object-fit: contain, which only matters in fullscreen).
    function pictureRect() {
        const box = canvas.getBoundingClientRect();
        const style = getComputedStyle(canvas);
        const inset = function (side) {
            return parseFloat(style['padding' + side]) + parseFloat(style['border' + side + 'Width']);
        };
        const left = box.left + inset('Left');
        const top = box.top + inset('Top');
        const width = box.width - inset('Left') - inset('Right');
        const height = box.height - inset('Top') - inset('Bottom');
        const scale = Math.min(width / WIDTH, height / HEIGHT);
        return {
            left: left + (width - WIDTH * scale) / 2,
            top: top + (height - HEIGHT * scale) / 2,
            scale: scale,
            box: box,
        };
    }

    // ---- Pointer -------------------------------------------------------------------------

    // SDL takes a pointer's place in the picture from the canvas's bounding box. Where the
    // picture fills that box the two agree; in fullscreen it does not (padding, fitting), so
    // the page tells SDL the place in the box that stands for the same pixel of the picture.
    function sdlPoint(clientX, clientY) {
        const picture = pictureRect();
        const x = (clientX - picture.left) / picture.scale;
        const y = (clientY - picture.top) / picture.scale;
        return {
            x: picture.box.left + x * picture.box.width / WIDTH,
            y: picture.box.top + y * picture.box.height / HEIGHT,
        };
    }

    function pictureFillsCanvas() {
        const picture = pictureRect();
        return Math.abs(picture.left - picture.box.left) < 0.5 &&
            Math.abs(picture.top - picture.box.top) < 0.5 &&
            Math.abs(picture.scale * WIDTH - picture.box.width) < 0.5;
    }

    // Hands SDL a mouse event at the given place on the screen. False when SDL declined it
    // (it prevents the default of what it takes).
    function sendMouse(type, clientX, clientY, buttons, from) {
        const point = sdlPoint(clientX, clientY);
        return canvas.dispatchEvent(new MouseEvent(type, {
            bubbles: true,
            cancelable: true,
            view: window,
            clientX: point.x,
            clientY: point.y,
            screenX: from ? from.screenX : point.x,
            screenY: from ? from.screenY : point.y,
            button: from && from.button !== undefined ? from.button : 0,
            buttons: buttons,
            ctrlKey: from ? from.ctrlKey : false,
            shiftKey: from ? from.shiftKey : false,
            altKey: from ? from.altKey : false,
            metaKey: from ? from.metaKey : false,
        }));
    }

    // A real mouse event over a canvas whose picture does not fill it goes to SDL re-placed.
    function replaceMouse(event) {
        if (!event.isTrusted || event.target !== canvas || pictureFillsCanvas())
            return;
        event.stopImmediatePropagation();
        if (!sendMouse(event.type, event.clientX, event.clientY, event.buttons, event))
            event.preventDefault();
    }

    // The game knows one pointer. The first finger down on the canvas is it: touching is
    // pressing the left button there, moving the finger moves the pointer with the button
    // held (a tile is dragged, a tube keeps releasing), lifting it releases the button. SDL's
    // own touch handling is kept away, so that nothing reaches the game twice, and the browser
    // neither scrolls nor zooms under the finger.
    let finger = null;

    function onTouch(event) {
        if (event.target !== canvas || !isRunning())
            return;
        event.preventDefault();
        event.stopImmediatePropagation();
        for (const touch of event.changedTouches) {
            if (event.type === 'touchstart') {
                if (finger !== null)
                    continue;
                finger = touch.identifier;
                canvas.focus({preventScroll: true});
                sendMouse('mousemove', touch.clientX, touch.clientY, 0);
                sendMouse('mousedown', touch.clientX, touch.clientY, 1);
            } else if (touch.identifier === finger) {
                if (event.type === 'touchmove') {
                    sendMouse('mousemove', touch.clientX, touch.clientY, 1);
                } else {
                    sendMouse('mouseup', touch.clientX, touch.clientY, 0);
                    finger = null;
                }
            }
        }
    }

    // ---- Keyboard ------------------------------------------------------------------------

    // With the canvas focused, these are the game's and not the browser's (Tab would move the
    // focus, the arrows scroll, F-keys and Escape have their own uses).
    const gameKeys = new Set(['Tab', 'Escape', 'Enter', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
        'ArrowRight', 'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F11']);

    // SDL takes the key from `code` (its scancode) and `keyCode`.
    function keyEvent(type, key) {
        return new KeyboardEvent(type, {key: key.key, code: key.code, keyCode: key.keyCode,
            which: key.keyCode, bubbles: true, cancelable: true, view: window});
    }

    // Presses and releases a key for the game. SDL listens for keys on the canvas.
    function pressKey(key) {
        canvas.focus({preventScroll: true});
        canvas.dispatchEvent(keyEvent('keydown', key));
        setTimeout(function () { canvas.dispatchEvent(keyEvent('keyup', key)); }, 100);
    }

    function toggleFullscreen(event) {
        if (event.key !== 'F11' || event.target !== canvas)
            return;
        event.preventDefault();
        event.stopImmediatePropagation();
        if (event.repeat)
            return;
        const full = document.fullscreenElement || document.webkitFullscreenElement;
        const request = full ? (document.exitFullscreen || document.webkitExitFullscreen)
            : (canvas.requestFullscreen || canvas.webkitRequestFullscreen);
        const done = request && request.call(full ? document : canvas);
        if (done && done.catch)
            done.catch(function () { /* the browser refused; the page stays as it was */ });
    }

    const ESCAPE = {key: 'Escape', code: 'Escape', keyCode: 27};
    const TAB = {key: 'Tab', code: 'Tab', keyCode: 9};

    // ---- Sound ---------------------------------------------------------------------------

    // SDL opens its AudioContext suspended, as browsers want until the player has done
    // something; it resumes it on the first click or key. A tap arrives as a mouse event
    // made by the page, which the browser does not count, so the page resumes it too.
    function audioContext() {
        const sdl = window.Module && window.Module.SDL2;
        return sdl ? sdl.audioContext : undefined;
    }

    function resumeSound() {
        const context = audioContext();
        if (context && context.state === 'suspended')
            context.resume();
        showSoundNote();
    }

    // A resume still pending when the game's shut-down closes the context fails. That is
    // no fault, and SDL leaves its own resumes unanswered: Tab as the first key after a
    // load asks for sound and ends the game at once. Every resume's failure is answered
    // here; sound that does not start leaves the line about sound shown.
    function answerFailedResumes() {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context)
            return;
        const resume = Context.prototype.resume;
        Context.prototype.resume = function () {
            const resumed = resume.apply(this, arguments);
            if (resumed && resumed.catch)
                resumed.catch(function () {});
            return resumed;
        };
    }

    function showSoundNote() {
        const context = audioContext();
        soundNote.hidden = !(isRunning() && context && context.state !== 'running');
    }

    // ---- Loading -------------------------------------------------------------------------

    // Bytes of the program (vesk.wasm) and of the data (vesk.data) so far, and in all.
    const downloads = {program: {loaded: 0, total: 0}, data: {loaded: 0, total: 0}};

    function showProgress(text) {
        let loaded = 0;
        let total = 0;
        for (const name in downloads) {
            loaded += downloads[name].loaded;
            total += Math.max(downloads[name].total, downloads[name].loaded);
        }
        const share = total > 0 ? loaded / total : 0;
        document.getElementById('loading-bar').style.width = (share * 100).toFixed(1) + '%';
        const megabytes = function (bytes) { return (bytes / 1048576).toFixed(1); };
        document.getElementById('loading-text').textContent = text ||
            (total > 0 ? 'Loading … ' + megabytes(loaded) + ' of ' + megabytes(total) + ' MB'
                : 'Loading …');
    }

    // emscripten reports the data's download as "Downloading data... (loaded/total)".
    function setStatus(text) {
        if (state() !== 'loading' || !text)
            return;
        const counts = /\((\d+)\/(\d+)\)/.exec(text);
        if (counts) {
            downloads.data.loaded = Number(counts[1]);
            downloads.data.total = Number(counts[2]);
            showProgress();
        } else if (/^Running/.test(text)) {
            showProgress('Starting …');
        }
    }

    // Fetches the program with its progress shown; a browser without streams reads it whole.
    function fetchProgram(url) {
        return fetch(url, {credentials: 'same-origin'}).then(function (response) {
            if (!response.ok)
                throw new Error(url + ': ' + response.status + ' ' + response.statusText);
            downloads.program.total = Number(response.headers.get('Content-Length')) || 0;
            if (!response.body || !response.body.getReader)
                return response.arrayBuffer();
            const reader = response.body.getReader();
            const chunks = [];
            function read() {
                return reader.read().then(function (part) {
                    if (part.done)
                        return new Blob(chunks).arrayBuffer();
                    chunks.push(part.value);
                    downloads.program.loaded += part.value.length;
                    showProgress();
                    return read();
                });
            }
            return read();
        });
    }

    function instantiateWasm(imports, receiveInstance) {
        fetchProgram('vesk.wasm')
            .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
            .then(function (result) { receiveInstance(result.instance, result.module); })
            .catch(function (error) {
                fail('The game\'s program could not be loaded: ' + describe(error));
            });
        return {};
    }

    function gameStarted() {
        if (state() !== 'loading')
            return;
        setState('running');
        canvas.focus({preventScroll: true});
        showSoundNote();
    }

    // The page is closed or reloaded: the game's shut-down runs now, as at Tab. It has ended
    // when the call returns; only the last store of its files may still be under way.
    function onPageHide() {
        if (isRunning() && window.Module && typeof window.Module._vesk_end === 'function') {
            window.Module._vesk_end();
            setState('ended');
        }
    }

    function onGameEnd(exitCode) {
        if (state() === 'failed' || state() === 'ended')
            return;
        leaveFullscreen();
        const lines = exitCode === 0 ? [] : errorLines.concat(['(exit code ' + exitCode + ')']);
        document.getElementById('ended-lines').textContent = lines.join('\n');
        setState('ended');
        soundNote.hidden = true;
        document.getElementById('play-again').focus();
    }

    // ---- Start ---------------------------------------------------------------------------

    function listen() {
        window.addEventListener('resize', fit);
        window.addEventListener('orientationchange', fit);
        document.addEventListener('fullscreenchange', fit);
        document.addEventListener('webkitfullscreenchange', fit);
        if (window.ResizeObserver)
            new ResizeObserver(fit).observe(below);

        // F11 is the page's, as it is the window's on the desktop: the canvas goes fullscreen
        // in the key's own handler, which browsers require, and the game never sees the key.
        window.addEventListener('keydown', toggleFullscreen, true);
        window.addEventListener('keyup', function (event) {
            if (event.key === 'F11' && event.target === canvas)
                event.stopImmediatePropagation();
        }, true);
        canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
        canvas.addEventListener('keydown', function (event) {
            if (gameKeys.has(event.key))
                event.preventDefault();
        });
        // SDL keeps a click on the canvas from focusing it; the keys need the focus.
        canvas.addEventListener('pointerdown', function () {
            canvas.focus({preventScroll: true});
        });

        window.addEventListener('mousemove', replaceMouse, true);
        window.addEventListener('mousedown', replaceMouse, true);
        for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
            window.addEventListener(type, onTouch, {capture: true, passive: false});

        for (const type of ['pointerup', 'keydown', 'touchend', 'click'])
            window.addEventListener(type, resumeSound, true);
        setInterval(showSoundNote, 250);

        document.getElementById('menu-key').addEventListener('click', function () {
            pressKey(ESCAPE);
        });
        document.getElementById('quit-key').addEventListener('click', function () {
            pressKey(TAB);
        });
        for (const button of document.querySelectorAll('.reload'))
            button.addEventListener('click', function () { location.reload(); });

        window.addEventListener('pagehide', onPageHide);
        // An error thrown out of the game stops its loop. A promise the game lets fail once
        // it runs (a refused pointer lock, say) stops nothing; while loading, one is a file
        // or the program that did not come. An ended game has nothing left to tell anyone.
        window.addEventListener('error', function (event) {
            fail((isRunning() ? 'Vesk stopped: ' : 'Vesk could not be loaded: ') +
                describe(event.error || event.message));
        });
        window.addEventListener('unhandledrejection', function (event) {
            if (state() === 'loading')
                fail('Vesk could not be loaded: ' + describe(event.reason));
            else if (state() === 'ended')
                event.preventDefault();
        });
    }

    function start() {
        if ('ontouchstart' in window || navigator.maxTouchPoints > 0)
            document.documentElement.classList.add('touch');
        answerFailedResumes();
        listen();
        fit();
        showProgress();

        if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
            fail('This browser cannot run WebAssembly, which Vesk needs. A current web ' +
                'browser can.');
            return;
        }

        window.Module = {
            canvas: canvas,
            print: function (text) { console.log(text); },
            printErr: function (text) {
                errorLines.push(text);
                if (errorLines.length > keptErrorLines)
                    errorLines.shift();
                // emscripten tells why it aborted after calling onAbort.
                if (state() === 'failed')
                    document.getElementById('failed-lines').textContent = errorLines.join('\n');
                console.warn(text);
            },
            setStatus: setStatus,
            monitorRunDependencies: function (left) {
                if (left === 0 && state() === 'loading')
                    showProgress('Starting …');
            },
            onAbort: function (what) { fail('Vesk stopped: ' + describe(what)); },
            onGameEnd: onGameEnd,
            postRun: [gameStarted],
        };
        // Pages opened from a file cannot fetch; emscripten then loads the program its way.
        if (typeof fetch === 'function' && location.protocol !== 'file:')
            window.Module.instantiateWasm = instantiateWasm;

        const script = document.createElement('script');
        script.src = 'vesk.js';
        script.onerror = function () {
            fail('The game\'s program (vesk.js) could not be loaded.');
        };
        document.body.appendChild(script);
    }

    start();
})();
