// browser.mjs - what the browser test needs of the outside world: a small
// static file server on the loopback address, and headless Chromium driven
// over its DevTools protocol through a pipe (--remote-debugging-pipe), with
// no client library.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.gz': 'application/octet-stream',
};

// Serves the files of `folder` on 127.0.0.1 at a free port.  `hold(name)`
// makes the server hold back a file, to test the page without it.
export async function serveFolder(folder) {
    const missing = new Set();
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/^\/+/, '') ||
            'index.html';
        const file = path.join(folder, name);
        if (missing.has(name) || !file.startsWith(folder + path.sep) || !fs.existsSync(file)) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, {
            'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream',
            'Cache-Control': 'no-store',
        });
        fs.createReadStream(file).pipe(response);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        hold: (name) => missing.add(name),
        release: (name) => missing.delete(name),
        close: () => new Promise((resolve) => server.close(resolve)),
    };
}

// Starts headless Chromium with a fresh profile; the result sends protocol
// commands (`send`) and waits for events (`waitFor`).
export async function launchBrowser(executable) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlix-chromium-'));
    const args = [
        '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--no-default-browser-check', '--mute-audio',
        `--user-data-dir=${profile}`, '--remote-debugging-pipe', 'about:blank',
    ];
    // The sandbox needs a user namespace that root is not given; users keep it.
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    // In a process group of its own, so that closing it ends its helper
    // processes too, before its profile is removed.
    const child = spawn(executable, args, {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true});
    let errorText = '';
    child.stderr.on('data', (chunk) => { errorText = (errorText + chunk).slice(-4000); });

    let nextId = 1;
    const pending = new Map();
    const listeners = [];
    let buffer = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
        buffer = Buffer.concat([buffer, chunk]);
        let end;
        while ((end = buffer.indexOf(0)) >= 0) {
            const message = JSON.parse(buffer.subarray(0, end).toString('utf8'));
            buffer = buffer.subarray(end + 1);
            if (message.id && pending.has(message.id)) {
                const {resolve, reject, method} = pending.get(message.id);
                pending.delete(message.id);
                if (message.error) reject(new Error(`${method}: ${message.error.message}`));
                else resolve(message.result);
            } else if (message.method) {
                for (const listener of [...listeners]) listener(message);
            }
        }
    });
    const exited = new Promise((resolve) => child.on('exit', resolve));
    exited.then(() => {
        for (const {reject, method} of pending.values())
            reject(new Error(`${method}: Chromium ended\n${errorText}`));
        pending.clear();
    });

    const browser = {
        send(method, params = {}, sessionId = undefined) {
            const id = nextId++;
            const message = {id, method, params};
            if (sessionId) message.sessionId = sessionId;
            return new Promise((resolve, reject) => {
                pending.set(id, {resolve, reject, method});
                child.stdio[3].write(JSON.stringify(message) + '\0');
            });
        },
        // The next event `method` (of `sessionId`) that `accept` takes.
        waitFor(method, sessionId, accept = () => true, timeoutMs = 30000) {
            return new Promise((resolve, reject) => {
                const timer = setTimeout(() => {
                    listeners.splice(listeners.indexOf(listener), 1);
                    reject(new Error(`no ${method} within ${timeoutMs} ms`));
                }, timeoutMs);
                const listener = (message) => {
                    if (message.method !== method || message.sessionId !== sessionId || !accept(message.params))
                        return;
                    clearTimeout(timer);
                    listeners.splice(listeners.indexOf(listener), 1);
                    resolve(message.params);
                };
                listeners.push(listener);
            });
        },
        async close() {
            try {
                await Promise.race([browser.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
            } catch { /* already gone */ }
            if (child.exitCode === null) child.kill('SIGKILL');
            await exited;
            // Helper processes of the browser may still be writing into the
            // profile for a moment: end the whole group, then remove it,
            // trying again for a while.  A profile left behind in the
            // temporary folder is only reported.
            try { process.kill(-child.pid, 'SIGKILL'); } catch { /* the group is gone */ }
            for (let attempt = 0;; ++attempt) {
                try {
                    fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
                    break;
                } catch (error) {
                    if (attempt >= 20) {
                        console.log(`note    the browser's profile ${profile} could not be removed: ${error.code}`);
                        break;
                    }
                    await new Promise((r) => setTimeout(r, 250));
                }
            }
        },
    };
    await browser.send('Browser.getVersion');
    return browser;
}

// A tab of its own, in a browser context of its own (so with storage of its
// own), sized `width` x `height` CSS pixels.
export async function openTab(browser, width, height, contextId = undefined) {
    if (!contextId) ({browserContextId: contextId} = await browser.send('Target.createBrowserContext'));
    const {targetId} = await browser.send('Target.createTarget', {url: 'about:blank', browserContextId: contextId});
    const {sessionId} = await browser.send('Target.attachToTarget', {targetId, flatten: true});
    const send = (method, params = {}) => browser.send(method, params, sessionId);
    await send('Page.enable');
    await send('Runtime.enable');
    await send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: false});
    const tab = {
        contextId, targetId, sessionId, send,
        async evaluate(expression, awaitPromise = false) {
            const result = await send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise});
            if (result.exceptionDetails)
                throw new Error(`${expression}: ${result.exceptionDetails.exception?.description ||
                                                  result.exceptionDetails.text}`);
            return result.result.value;
        },
        async navigate(url) {
            const loaded = browser.waitFor('Page.loadEventFired', sessionId);
            await send('Page.navigate', {url});
            await loaded;
        },
        async close() {
            await browser.send('Target.closeTarget', {targetId});
        },
    };
    return tab;
}
