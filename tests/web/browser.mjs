// Headless Chromium and the static server for the player's test, each started as a process of
// its own and ended again whatever happens, and a DevTools protocol session on one page. Needs
// Node's WebSocket: node --experimental-websocket.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// Every process started here, ended at exit even when the test throws or is interrupted. Each
// leads a process group of its own (Chromium starts helpers), and the whole group is ended.
const started = new Set();
// Browser profiles not yet removed.
const profiles = new Set();

function endGroup(child, signal) {
    try {
        process.kill(-child.pid, signal);
    } catch {
        // Already gone.
    }
}

process.on('exit', () => {
    for (const child of started)
        endGroup(child, 'SIGKILL');
    for (const profile of profiles)
        fs.rmSync(profile, {recursive: true, force: true});
});
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP'])
    process.on(signal, () => process.exit(128 + os.constants.signals[signal]));

function startProcess(program, args) {
    const child = spawn(program, args, {detached: true, stdio: ['ignore', 'pipe', 'pipe']});
    started.add(child);
    child.output = '';
    child.stdout.on('data', data => { child.output += data; });
    child.stderr.on('data', data => { child.output = (child.output + data).slice(-20000); });
    child.ended = new Promise(resolve => child.on('exit', (code, signal) => {
        started.delete(child);
        resolve(signal || code);
    }));
    child.on('error', error => { child.output += String(error); });
    return child;
}

// Ends the process: asked first, then forced when it lingers.
async function stopProcess(child) {
    if (!started.has(child))
        return;
    endGroup(child, 'SIGTERM');
    const gone = await Promise.race([child.ended.then(() => true), sleep(5000).then(() => false)]);
    if (!gone) {
        endGroup(child, 'SIGKILL');
        await child.ended;
    }
}

// Polls `check` until it gives something other than undefined, null or false, and returns that.
// Fails after `seconds`, naming `what` and the last thing `check` said through `note`.
export async function waitFor(what, check, seconds) {
    const deadline = Date.now() + seconds * 1000;
    const state = {note: ''};
    for (;;) {
        const result = await check(state);
        if (result !== undefined && result !== null && result !== false)
            return result;
        if (Date.now() > deadline)
            throw new Error(`no ${what} within ${seconds} s${state.note ? ` (${state.note})` : ''}`);
        await sleep(100);
    }
}

// The folder served on 127.0.0.1, on a port the system chose. `faults` names files the server
// answers 404 for (missing), stops sending after 100 KB (stall) or cuts short (short).
export async function startServer(root, folder, faults = {}) {
    const options = ['missing', 'stall', 'short'].flatMap(fault =>
        (faults[fault] ?? []).flatMap(name => [`--${fault}`, name]));
    const child = startProcess('python3', [path.join(root, 'scripts/web/serve.py'), folder,
        ...options]);
    const port = await waitFor('port from the web server', () => {
        if (child.exitCode !== null)
            throw new Error(`the web server ended: ${child.output}`);
        const match = /^port (\d+)$/m.exec(child.output);
        return match && Number(match[1]);
    }, 30);
    return {url: `http://127.0.0.1:${port}/`, stop: () => stopProcess(child)};
}

// A DevTools session on one page: commands, and the events kept as they come.
class Session {
    constructor(socket) {
        this.socket = socket;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = [];
        socket.addEventListener('message', message => {
            const data = JSON.parse(message.data);
            if (data.id && this.pending.has(data.id)) {
                const {resolve, reject, method} = this.pending.get(data.id);
                this.pending.delete(data.id);
                if (data.error)
                    reject(new Error(`${method}: ${data.error.message}`));
                else
                    resolve(data.result);
            } else if (data.method) {
                for (const listener of this.listeners)
                    listener(data);
            }
        });
        socket.addEventListener('close', () => {
            for (const {reject, method} of this.pending.values())
                reject(new Error(`${method}: the browser closed the connection`));
            this.pending.clear();
        });
    }

    // A command's answer; a browser that gives none within a minute has hung.
    send(method, params = {}) {
        return new Promise((resolve, reject) => {
            const id = this.nextId++;
            const timer = setTimeout(() => {
                this.pending.delete(id);
                reject(new Error(`${method}: no answer from the browser within 60 s`));
            }, 60000);
            const settle = action => value => {
                clearTimeout(timer);
                action(value);
            };
            this.pending.set(id, {resolve: settle(resolve), reject: settle(reject), method});
            this.socket.send(JSON.stringify({id, method, params}));
        });
    }

    onEvent(listener) {
        this.listeners.push(listener);
    }

    // The value of a JavaScript expression in the page (awaited when it is a promise).
    async evaluate(expression) {
        const answer = await this.send('Runtime.evaluate', {expression, returnByValue: true,
            awaitPromise: true});
        if (answer.exceptionDetails) {
            const details = answer.exceptionDetails;
            throw new Error(`the page could not evaluate ${expression.slice(0, 80)}: ` +
                (details.exception?.description ?? details.text));
        }
        return answer.result.value;
    }
}

async function connect(url) {
    const socket = new WebSocket(url);
    await new Promise((resolve, reject) => {
        socket.addEventListener('open', resolve, {once: true});
        socket.addEventListener('error', () => reject(new Error('no DevTools connection')),
            {once: true});
    });
    return new Session(socket);
}

// Debian's Chromium, headless, with a profile of its own that goes when the browser is stopped.
// Given the `profile` of a browser that was killed, it starts again on it, as after a crash.
export async function startBrowser(width, height, {profile} = {}) {
    profile ??= fs.mkdtempSync(path.join(os.tmpdir(), 'vesk-chromium-'));
    profiles.add(profile);
    // With port 0 the browser picks a free port and writes it into its profile; a killed
    // browser leaves its own there.
    const portFile = path.join(profile, 'DevToolsActivePort');
    fs.rmSync(portFile, {force: true});
    const program = fs.existsSync('/usr/bin/chromium') ? '/usr/bin/chromium' : 'chromium';
    const child = startProcess(program, ['--headless=new', '--no-sandbox', '--disable-gpu',
        '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--no-default-browser-check',
        `--user-data-dir=${profile}`, '--remote-debugging-port=0',
        `--window-size=${width},${height}`, 'about:blank']);
    const port = await waitFor('DevTools port from Chromium', () => {
        if (child.exitCode !== null)
            throw new Error(`Chromium ended at start: ${child.output.slice(-2000)}`);
        const text = fs.existsSync(portFile) ? fs.readFileSync(portFile, 'utf8') : '';
        return /^\d+\n/.test(text) && Number(text.split('\n')[0]);
    }, 60);
    const page = await waitFor('page in Chromium', async () => {
        const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
        return list.find(target => target.type === 'page');
    }, 30);
    const session = await connect(page.webSocketDebuggerUrl);
    session.targetId = page.id;
    const sessions = [session];
    // The browser's own session, for opening and closing pages.
    const control = await connect(
        (await (await fetch(`http://127.0.0.1:${port}/json/version`)).json()).webSocketDebuggerUrl);
    sessions.push(control);
    const closeSessions = () => sessions.forEach(each => each.socket.close());
    return {
        session,
        profile,
        // A further page of the browser, a tab or a window of its own, showing nothing yet.
        async openPage({newWindow = false} = {}) {
            const {targetId} = await control.send('Target.createTarget',
                {url: 'about:blank', newWindow});
            const opened = await connect(`ws://127.0.0.1:${port}/devtools/page/${targetId}`);
            opened.targetId = targetId;
            sessions.push(opened);
            return opened;
        },
        closePage(page) {
            return control.send('Target.closeTarget', {targetId: page.targetId});
        },
        // Ends the browser at once, as a crash would, and leaves its profile as it was.
        async kill() {
            closeSessions();
            endGroup(child, 'SIGKILL');
            await child.ended;
        },
        async stop() {
            closeSessions();
            await stopProcess(child);
            fs.rmSync(profile, {recursive: true, force: true});
            profiles.delete(profile);
        },
    };
}
