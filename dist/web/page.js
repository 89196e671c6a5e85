// The page around the game: it sizes the canvas, shows the loading and its failures, hands the
// keyboard, the mouse and the fingers to the game, and says when the game has ended.
//
// The game is emscripten's classic output (vesk.js, vesk.wasm, vesk.data). The page fetches all
// three itself, checked against files.json (the build's list of its files, sizes and digests),
// then starts vesk.js. It reads `Module` defined here, draws into #canvas through SDL, and calls
// Module.onGameEnd(exitCode) once its shut-down has run; Module._vesk_end() runs that shut-down
// at once when the page goes away, and Module._vesk_set_hidden(hidden) stops and restarts the
// game while the page is hidden. The service worker (sw.js) keeps the page's files for playing
// offline.
(function () {
    'use strict';

    // The game's picture, in its own pixels.
    const WIDTH = 398;
    const HEIGHT = 558;

    const canvas = document.getElementById('canvas');
    const stage = document.getElementById('stage');
    const below = document.getElementById('below');
    const soundNote = document.getElementById('sound-note');
    const storageNote = document.getElementById('storage-note');

    function isTouchScreen() {
        return document.documentElement.classList.contains('touch');
    }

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
    // screen too small for the picture itself, the picture scaled down to fit. A touch screen
    // held sideways has what is below the game beside it instead, so that the game, Menu and
    // Quit all fit without scrolling.
    function fitStage() {
        const width = document.documentElement.clientWidth;
        const height = window.innerHeight;
        const side = isTouchScreen() && width > height;
        document.documentElement.classList.toggle('side', side);
        const noteHome = side ? document.getElementById('notes') : stage;
        if (soundNote.parentNode !== noteHome)
            noteHome.insertBefore(soundNote, noteHome.firstChild);
        const roomX = side ? width - below.offsetWidth : width;
        const roomY = side ? height : height - below.offsetHeight;
        let scale = Math.floor(Math.min(roomX / WIDTH, roomY / HEIGHT));
        if (scale < 1)
            scale = Math.min(1, roomX / WIDTH, roomY / HEIGHT);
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

    // The game's three files, fetched by the page, and what of them has come so far.
    const GAME_FILES = ['vesk.js', 'vesk.wasm', 'vesk.data'];
    const downloads = {};
    // A download that brings no byte for this long has stalled: the page says so rather than
    // wait for ever.
    const STALL_MS = 20000;
    // Set by "Try again", so that the next load fetches past every cache.
    const REFETCH = 'vesk-refetch';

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

    // A failure that says which file and what went wrong.
    function fileError(name, what) {
        const error = new Error(name + ' ' + what);
        error.file = name;
        return error;
    }

    // Fetches one file whole, its progress shown, the cache bypassed when asked. A download
    // with no byte for STALL_MS is given up.
    function fetchFile(name, expected, bypassCache) {
        const progress = downloads[name] = {loaded: 0, total: expected ? expected.size : 0};
        const abort = new AbortController();
        let timer = 0;
        let stalled = false;
        function watch() {
            clearTimeout(timer);
            timer = setTimeout(function () {
                stalled = true;
                abort.abort();
            }, STALL_MS);
        }
        watch();
        return fetch(name, {credentials: 'same-origin', signal: abort.signal,
            cache: bypassCache ? 'reload' : 'no-cache'}).then(function (response) {
            if (!response.ok)
                throw fileError(name, 'did not come: the server answered ' + response.status +
                    ' ' + response.statusText);
            if (!response.body || !response.body.getReader)
                return response.arrayBuffer();
            const reader = response.body.getReader();
            const chunks = [];
            function read() {
                return reader.read().then(function (part) {
                    if (part.done)
                        return new Blob(chunks).arrayBuffer();
                    watch();
                    chunks.push(part.value);
                    progress.loaded += part.value.length;
                    showProgress();
                    return read();
                });
            }
            return read();
        }).catch(function (error) {
            if (stalled)
                throw fileError(name, 'stopped coming: nothing arrived for ' + STALL_MS / 1000 +
                    ' s. Check the connection and try again.');
            if (error.file)
                throw error;
            throw fileError(name, 'could not be loaded: ' + describe(error));
        }).finally(function () { clearTimeout(timer); });
    }

    function hex(buffer) {
        return Array.from(new Uint8Array(buffer), function (byte) {
            return byte.toString(16).padStart(2, '0');
        }).join('');
    }

    // A file that is not the one this build lists came damaged, or from another build. Its
    // digest is checked where the browser can (a secure page); its size everywhere.
    function checkFile(name, bytes, expected) {
        if (bytes.byteLength !== expected.size)
            throw fileError(name, 'came damaged: ' + bytes.byteLength + ' bytes instead of ' +
                expected.size + '. Try again.');
        if (!window.crypto || !crypto.subtle)
            return Promise.resolve(bytes);
        return crypto.subtle.digest('SHA-256', bytes).then(function (digest) {
            if (hex(digest) !== expected.sha256)
                throw fileError(name, 'came damaged: it is not the file of this version of ' +
                    'the page. Try again.');
            return bytes;
        });
    }

    // The list of this build's files. Without it the page cannot tell a whole download.
    function fetchList(bypassCache) {
        return fetch('files.json', {cache: bypassCache ? 'reload' : 'no-cache'})
            .then(function (response) {
                if (!response.ok)
                    throw fileError('files.json', 'did not come: the server answered ' +
                        response.status + ' ' + response.statusText);
                return response.json();
            });
    }

    // The checked files go into the service worker's cache for this build, so that it need
    // not fetch them a second time.
    function keepForOffline(list, files) {
        if (!window.caches)
            return;
        caches.open('vesk-' + list.build).then(function (cache) {
            return Promise.all(GAME_FILES.map(function (name) {
                return cache.put(name, new Response(files[name]));
            }));
        }).catch(function () { /* the service worker fetches them itself */ });
    }

    function fetchGame() {
        const bypassCache = sessionStorage.getItem(REFETCH) === '1';
        sessionStorage.removeItem(REFETCH);
        return fetchList(bypassCache).then(function (list) {
            for (const name of GAME_FILES) {
                if (!list.files || !list.files[name])
                    throw fileError('files.json', 'does not list ' + name + '.');
                downloads[name] = {loaded: 0, total: list.files[name].size};
            }
            return Promise.all(GAME_FILES.map(function (name) {
                return fetchFile(name, list.files[name], bypassCache).then(function (bytes) {
                    return checkFile(name, bytes, list.files[name]);
                });
            })).then(function (contents) {
                const files = {};
                GAME_FILES.forEach(function (name, i) { files[name] = contents[i]; });
                keepForOffline(list, files);
                return files;
            });
        });
    }

    // A refused sound device makes a silent game, not a game that cannot start: a browser
    // that will not make an AudioContext for the page gets none offered to SDL, which then
    // finds no sound device.
    function withoutRefusedSound() {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context)
            return;
        try {
            const probe = new Context();
            if (probe.close)
                probe.close().catch(function () {});
        } catch (error) {
            console.warn('Vesk plays silent: this browser refused its sound (' +
                describe(error) + ')');
            window.AudioContext = undefined;
            window.webkitAudioContext = undefined;
        }
    }

    function runGame(files) {
        window.Module.getPreloadedPackage = function () { return files['vesk.data']; };
        window.Module.instantiateWasm = function (imports, receiveInstance) {
            WebAssembly.instantiate(files['vesk.wasm'], imports)
                .then(function (result) { receiveInstance(result.instance, result.module); })
                .catch(function (error) {
                    fail('The game\'s program (vesk.wasm) cannot run: ' + describe(error));
                });
            return {};
        };
        showProgress('Starting …');
        const script = document.createElement('script');
        script.src = URL.createObjectURL(new Blob([files['vesk.js']],
            {type: 'text/javascript'}));
        document.body.appendChild(script);
    }

    function gameStarted() {
        if (state() !== 'loading')
            return;
        setState('running');
        canvas.focus({preventScroll: true});
        showSoundNote();
        followVisibility();
        keepOffline();
    }

    // ---- Keeping ---------------------------------------------------------------------------

    // The browser may clear a site's storage when space runs short, and Safari clears it after
    // seven days without a visit unless the game was added to the home screen. Asking for
    // persistent storage keeps the scores where the browser grants it.
    function askForPersistentStorage() {
        if (navigator.storage && navigator.storage.persist)
            navigator.storage.persist().catch(function () {});
    }

    function onStorageProblem() {
        storageNote.hidden = false;
    }

    // The service worker keeps this build's files, so that the next visit plays offline. It
    // is registered once the game runs, so that it never competes with the game's download.
    function keepOffline() {
        if (!('serviceWorker' in navigator) || !window.isSecureContext)
            return;
        navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).catch(function (error) {
            console.warn('Vesk cannot be kept for playing offline: ' + describe(error));
        });
    }

    // ---- A hidden page -------------------------------------------------------------------

    // While the page is hidden, the game stands still and its sound is held: a player who
    // comes back finds it exactly where it was.
    function followVisibility() {
        const module = window.Module;
        if (!module || typeof module._vesk_set_hidden !== 'function' || !isRunning())
            return;
        module._vesk_set_hidden(document.hidden ? 1 : 0);
        const context = audioContext();
        if (!context)
            return;
        if (document.hidden && context.state === 'running') {
            context.suspend().catch(function () {});
            heldSound = context;
        } else if (!document.hidden && heldSound === context) {
            heldSound = null;
            context.resume();
        }
    }

    // The sound context the page held while hidden, to be resumed when shown again.
    let heldSound = null;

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
        // "Try again" after a failed load fetches every file anew, past any cache.
        for (const button of document.querySelectorAll('.reload')) {
            button.addEventListener('click', function () {
                if (button.id !== 'play-again')
                    sessionStorage.setItem(REFETCH, '1');
                location.reload();
            });
        }

        window.addEventListener('pagehide', onPageHide);
        document.addEventListener('visibilitychange', followVisibility);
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
        document.getElementById('script-missing').remove();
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
        if (location.protocol === 'file:' || typeof fetch !== 'function') {
            fail('Vesk must be opened from a web server: a browser loads its program and data ' +
                'from a server only, never from files on the disk.');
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
            onAbort: function (what) { fail('Vesk stopped: ' + describe(what)); },
            onGameEnd: onGameEnd,
            onStorageProblem: onStorageProblem,
            postRun: [gameStarted],
        };
        withoutRefusedSound();
        askForPersistentStorage();
        fetchGame().then(runGame).catch(function (error) {
            fail(error.file ? 'The game\'s file ' + describe(error) :
                'Vesk could not be loaded: ' + describe(error));
        });
    }

    start();
})();
