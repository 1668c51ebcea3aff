// web_test.mjs - the browser test (make web-test): the page of build/web in
// headless Chromium against the native headless host.
//
//   node tests/web/web_test.mjs --chromium PROGRAM --page FOLDER --headless PROGRAM
//        [--census NATIVE_CENSUS WEB_CENSUS_JS] [--maths NATIVE_CENSUS WEB_CENSUS_JS] [--pace PACE]
//        [SCRIPT...]
//
// PACE is the page's pace for the scripts: instant (the default), fast,
// eink or desktop (see src/platform/web_host.cpp).
//
// Every script (tests/device/*.script and tests/web/*.script unless named)
// is played in the page through real input events - key presses, mouse
// clicks and held mouse buttons (and for one script touches) sent through
// the browser's own input pipeline - for each of its "# clock: N" lines.
// A script line the reader's events name is played as the input that gives
// it: "key" and "repeat" as a key press, "tap" as a click (which the host
// delivers as a press and a tap, so the native host is given both), "long"
// and the "hold" lines after it as the button held until the host has
// delivered them (then released: a tap).  The native headless host runs
// that equivalent script, and the two
// must agree byte for byte on every panel shot and screen memory (and the
// canvas must show the panel), every JSON state, the refresh log, the
// standard output and the data files; the page's recording of the events it
// delivered must be the equivalent script's events.  The page is then
// reloaded and must find the same data files in its IndexedDB.
//
// Besides: the glyph census of the page's glyph table against the native
// one; the maths census (every sine, cosine and tangent of the game's and
// the tap aim's angles) of the browser's maths against the native one; a page reloaded in the middle of writing a file keeps the old file or
// the new one, whole; the page's plain-words messages when WebAssembly, the
// storage or the glyph table is missing; one script at the reader's and at
// the desktop's pace, at twice the scale; input dropped while the game is
// busy.  It prints what each part cost, then "N passed, N
// failed".  Exit status 0 when all passed.  The runs' files (each side's
// shots, states, refresh logs and data files) go into a folder of the
// system's temporary folder, removed when all passed and kept, and named,
// when anything failed.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import {launchBrowser, openTab, serveFolder} from './browser.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const sourceDir = path.resolve(here, '../..');

// --- Arguments -----------------------------------------------------------------

const options = {scripts: [], pace: 'instant'};
{
    const args = process.argv.slice(2);
    for (let i = 0; i < args.length; ++i) {
        const arg = args[i];
        if (arg === '--chromium' || arg === '--page' || arg === '--headless')
            options[arg.slice(2)] = path.resolve(args[++i] ?? '');
        else if (arg === '--pace') options.pace = args[++i];
        else if (arg === '--census') options.census = [path.resolve(args[++i] ?? ''), path.resolve(args[++i] ?? '')];
        else if (arg === '--maths') options.maths = [path.resolve(args[++i] ?? ''), path.resolve(args[++i] ?? '')];
        else if (arg === '--help') usage('', 0);
        else if (arg.startsWith('--')) usage(`unknown option ${arg}`);
        else options.scripts.push(path.resolve(arg));
    }
    if (!options.chromium || !options.page || !options.headless) usage('--chromium, --page and --headless are needed');
    if (!options.scripts.length) {
        for (const folder of ['tests/device', 'tests/web'])
            for (const name of fs.readdirSync(path.join(sourceDir, folder)).sort())
                if (name.endsWith('.script')) options.scripts.push(path.join(sourceDir, folder, name));
    }
}

function usage(message, status = 2) {
    const say = status ? console.error : console.log;
    if (message) say(`web_test: ${message}`);
    say('usage: node tests/web/web_test.mjs --chromium PROGRAM --page FOLDER --headless PROGRAM ' +
        '[--census NATIVE WEB_JS] [--maths NATIVE WEB_JS] [--pace instant|fast|eink|desktop] [SCRIPT...]');
    process.exit(status);
}

// --- Scripts and their real input --------------------------------------------

// The browser's names of the keys the page maps to each key code.
const keysOf = {
    17: {key: 'ArrowUp', code: 'ArrowUp', keyCode: 38},
    18: {key: 'ArrowDown', code: 'ArrowDown', keyCode: 40},
    19: {key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37},
    20: {key: 'ArrowRight', code: 'ArrowRight', keyCode: 39},
    10: {key: 'Enter', code: 'Enter', keyCode: 13},
    27: {key: ' ', code: 'Space', keyCode: 32},
    8: {key: 'Escape', code: 'Escape', keyCode: 27},
};

// The steps of real input for a script, and the equivalent script of the
// events they give, with its shot, memory and state lines.  Throws on a line
// no real input gives.
export function Translate(text) {
    const steps = [], equivalent = [];
    const lines = text.split('\n').map((line) => line.replace(/\r$/, '').trim());
    for (let index = 0; index < lines.length; ++index) {
        const words = lines[index].split(/\s+/);
        const verb = words[0];
        if (!verb || verb.startsWith('#')) continue;
        const number = (i) => {
            if (!/^-?[0-9]+$/.test(words[i] ?? '')) throw new Error(`line ${index + 1}: '${lines[index]}'`);
            return Number(words[i]);
        };
        if (verb === 'key' || verb === 'repeat') {
            const code = number(1);
            if (!keysOf[code]) throw new Error(`line ${index + 1}: no key of the page gives key code ${code}`);
            steps.push({kind: 'key', code, repeat: verb === 'repeat'});
            equivalent.push(`${verb} ${code}`);
        } else if (verb === 'tap') {
            const x = number(1), y = number(2);
            steps.push({kind: 'click', x, y});
            equivalent.push(`press ${x} ${y}`, `tap ${x} ${y}`);
        } else if (verb === 'long') {
            const x = number(1), y = number(2);
            let holds = 0;
            while (lines[index + 1]?.split(/\s+/)[0] === 'hold') ++index, ++holds;
            steps.push({kind: 'long', x, y, events: 2 + holds});
            equivalent.push(`press ${x} ${y}`, `long ${x} ${y}`);
            for (let i = 0; i < holds; ++i) equivalent.push(`hold ${x} ${y}`);
            equivalent.push(`tap ${x} ${y}`);
        } else if (verb === 'shot' || verb === 'memory' || verb === 'state') {
            steps.push({kind: verb, file: words[1]});
            equivalent.push(lines[index]);
        } else {
            throw new Error(`line ${index + 1}: '${verb}' has no real input in the browser`);
        }
    }
    return {steps, equivalent: equivalent.join('\n') + '\n'};
}

function ClocksOf(text) {
    const clocks = [...text.matchAll(/^#\s*clock:\s*([0-9]+)\s*$/gm)].map((m) => m[1]);
    return clocks.length ? clocks : ['1'];
}

function ExpectsOf(text) {
    return [...text.matchAll(/^#\s*expect\s+(\S+)\s+(.*\S)\s*$/gm)].map((m) => ({file: m[1], text: m[2]}));
}

// --- The native host ----------------------------------------------------------

// Runs the equivalent script on the native host in `folder`.
function RunNative(script, clock, folder) {
    fs.mkdirSync(path.join(folder, 'out'), {recursive: true});
    fs.writeFileSync(path.join(folder, 'equivalent.script'), script);
    const started = process.hrtime.bigint();
    const run = spawnSync(options.headless,
                          ['--storage', '../storage', '--clock', clock, '--refresh-log', '../refresh.log',
                           '../equivalent.script'],
                          {cwd: path.join(folder, 'out'), encoding: 'latin1', timeout: 600000});
    const seconds = Number(process.hrtime.bigint() - started) / 1e9;
    return {status: run.status, stdout: run.stdout ?? '', stderr: run.stderr ?? String(run.error), seconds};
}

// The grey pixels of an 8-bit grey PNG as the native host writes them.
function GreyPixels(file) {
    const data = fs.readFileSync(file);
    let at = 8, width = 0, height = 0;
    const parts = [];
    while (at < data.length) {
        const length = data.readUInt32BE(at), kind = data.toString('latin1', at + 4, at + 8);
        const body = data.subarray(at + 8, at + 8 + length);
        if (kind === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            if (body[8] !== 8 || body[9] !== 0) throw new Error(`${file} is not an 8-bit grey PNG`);
        } else if (kind === 'IDAT') {
            parts.push(body);
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(parts));
    const pixels = Buffer.alloc(width * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (width + 1)];
        for (let x = 0; x < width; ++x) {
            const value = raw[y * (width + 1) + 1 + x];
            const left = x ? pixels[y * width + x - 1] : 0, up = y ? pixels[(y - 1) * width + x] : 0;
            const corner = x && y ? pixels[(y - 1) * width + x - 1] : 0;
            let predicted = 0;
            if (filter === 1) predicted = left;
            else if (filter === 2) predicted = up;
            else if (filter === 3) predicted = (left + up) >> 1;
            else if (filter === 4) {
                const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
                predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
            }
            pixels[y * width + x] = (value + predicted) & 255;
        }
    }
    return pixels;
}

function FilesUnder(folder) {
    const files = {};
    (function walk(dir, prefix) {
        if (!fs.existsSync(dir)) return;
        for (const name of fs.readdirSync(dir).sort()) {
            const full = path.join(dir, name);
            if (fs.statSync(full).isDirectory()) walk(full, prefix + name + '/');
            else files[prefix + name] = fs.readFileSync(full).toString('base64');
        }
    })(folder, '');
    return files;
}

// Names the first pixel where two grey pictures differ.
function PixelDifference(a, b) {
    if (a.length !== b.length) return `pictures of ${a.length} and ${b.length} pixels`;
    let count = 0, first = -1;
    for (let i = 0; i < a.length; ++i)
        if (a[i] !== b[i]) {
            ++count;
            if (first < 0) first = i;
        }
    if (!count) return null;
    return `${count} pixels differ; the first at (${first % 800}, ${Math.floor(first / 800)}): ` +
        `${a[first]} against ${b[first]}`;
}

// --- The page -------------------------------------------------------------------

const waitUntilIdle = `new Promise((resolve) => {
    const started = performance.now();
    (function check() {
        if (window.vorlixTest) vorlixTest.whenIdle().then(resolve);
        else if (performance.now() - started > 120000) resolve(false);
        else setTimeout(check, 5);
    })();
    setTimeout(() => resolve(false), 120000);
})`;

const delivered = (count) => `new Promise((resolve) => {
    const started = performance.now();
    (function check() {
        const page = vorlixTest.page;
        if (page.delivered >= ${count} || page.closedStatus !== null) resolve(true);
        else if (performance.now() - started > 20000) resolve(false);
        else setTimeout(check, 1);
    })();
})`;

async function Idle(tab) {
    if (!(await tab.evaluate(waitUntilIdle, true))) throw new Error('the page did not wait for input within 120 s');
    const failure = await tab.evaluate('vorlixTest.page.failure');
    if (failure) throw new Error(`the page failed: ${failure}: ${await tab.evaluate('vorlixTest.page.stderr')}`);
}

// Opens the page in `tab` and waits until the game waits for input.
async function OpenGame(tab, server, query) {
    await tab.navigate(`${server.url}index.html?${query}`);
    await Idle(tab);
}

// Where on the window the panel's pixel (x, y) lies: its centre.
async function PanelToWindow(tab) {
    const box = await tab.evaluate(
        '(() => { const b = document.getElementById("panel").getBoundingClientRect(); ' +
        'return [b.left, b.top, b.width / 800, b.height / 600]; })()');
    return (x, y) => [box[0] + (x + 0.5) * box[2], box[1] + (y + 0.5) * box[3]];
}

async function Mouse(tab, type, at) {
    await tab.send('Input.dispatchMouseEvent', {
        type, x: at[0], y: at[1], button: 'left', buttons: type === 'mouseReleased' ? 0 : 1, clickCount: 1,
    });
}

// Puts the mouse button or a finger (tab.touch) down at `at`, or lifts it.
async function PointerDown(tab, at) {
    if (tab.touch) {
        await tab.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: at[0], y: at[1]}]});
        return;
    }
    await Mouse(tab, 'mouseMoved', at);
    await Mouse(tab, 'mousePressed', at);
}

async function PointerUp(tab, at) {
    if (tab.touch) await tab.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    else await Mouse(tab, 'mouseReleased', at);
}

// Plays the steps; writes what the file lines ask for into `folder`.
async function PlaySteps(tab, steps, folder) {
    const toWindow = await PanelToWindow(tab);
    const problems = [];
    for (const step of steps) {
        if (await tab.evaluate('vorlixTest.page.closedStatus !== null')) break;
        if (step.kind === 'key') {
            const key = keysOf[step.code];
            await tab.send('Input.dispatchKeyEvent', {
                type: 'rawKeyDown', key: key.key, code: key.code, windowsVirtualKeyCode: key.keyCode,
                autoRepeat: step.repeat,
            });
            await tab.send('Input.dispatchKeyEvent', {
                type: 'keyUp', key: key.key, code: key.code, windowsVirtualKeyCode: key.keyCode,
            });
        } else if (step.kind === 'click') {
            const at = toWindow(step.x, step.y);
            await PointerDown(tab, at);
            await PointerUp(tab, at);
        } else if (step.kind === 'long') {
            const at = toWindow(step.x, step.y);
            const before = await tab.evaluate('vorlixTest.page.delivered');
            await PointerDown(tab, at);
            if (!(await tab.evaluate(delivered(before + step.events), true)))
                problems.push(`a press held at (${step.x}, ${step.y}) gave no long press`);
            await PointerUp(tab, at);
        } else {
            await Idle(tab);
            const target = path.join(folder, step.file);
            if (step.kind === 'state') {
                fs.writeFileSync(target, (await tab.evaluate('vorlixTest.state()')) ?? '');
            } else {
                const which = step.kind === 'shot' ? 'panel' : 'memory';
                const pixels = Buffer.from(await tab.evaluate(`vorlixTest.${which}()`), 'base64');
                fs.writeFileSync(target + '.grey', pixels);
                if (step.kind === 'shot') {
                    const canvas = Buffer.from(await tab.evaluate('vorlixTest.canvas()'), 'base64');
                    const difference = PixelDifference(pixels, canvas);
                    if (difference) problems.push(`the canvas does not show the panel at ${step.file}: ${difference}`);
                }
            }
            continue;
        }
        await Idle(tab);
    }
    return problems;
}

// --- The parts of the test ----------------------------------------------------

const results = {passed: 0, failed: 0};
function Report(name, problems, note = '') {
    if (problems.length === 0) {
        ++results.passed;
        console.log(`agree   ${name}${note ? ': ' + note : ''}`);
    } else {
        ++results.failed;
        console.log(`DIFFER  ${name}:`);
        for (const problem of problems) console.log(`    ${problem}`);
    }
}

// One script with one clock: the page against the native host.
// With `touch` the taps and presses are a finger's, not the mouse's.
async function CompareScript(browser, server, work, scriptPath, clock, query, size, touch = false) {
    const text = fs.readFileSync(scriptPath, 'utf8');
    const name = `${path.basename(scriptPath, '.script')} (clock ${clock}, ${query} pace${touch ? ', touch' : ''})`;
    const folder = fs.mkdtempSync(path.join(work, path.basename(scriptPath, '.script') + '-'));
    const problems = [];
    let translated;
    try {
        translated = Translate(text);
    } catch (error) {
        Report(name, [error.message]);
        return;
    }
    const native = RunNative(translated.equivalent, clock, path.join(folder, 'native'));
    if (native.status !== 0) problems.push(`the native host exited with ${native.status}: ${native.stderr.slice(0, 300)}`);

    const webOut = path.join(folder, 'web');
    fs.mkdirSync(webOut, {recursive: true});
    const tab = await openTab(browser, size[0], size[1]);
    tab.touch = touch;
    let seconds = 0, busy = 0;
    try {
        await OpenGame(tab, server, `test&clock=${clock}&${query}`);
        const started = process.hrtime.bigint();
        problems.push(...await PlaySteps(tab, translated.steps, webOut));
        await Idle(tab);
        seconds = Number(process.hrtime.bigint() - started) / 1e9;
        const page = await tab.evaluate('({stdout: vorlixTest.page.stdout, busy: vorlixTest.page.busyMs, ' +
                                        'log: vorlixTest.refreshLog(), ' +
                                        'recording: vorlixTest.recording(), files: vorlixTest.files()})');
        await tab.evaluate('vorlixTest.saving()', true);
        busy = page.busy / 1000;

        // Everything the native host wrote, against the page's.
        const nativeOut = path.join(folder, 'native', 'out');
        for (const step of translated.steps) {
            if (!step.file) continue;
            const nativeFile = path.join(nativeOut, step.file), webFile = path.join(webOut, step.file);
            if (!fs.existsSync(nativeFile)) {
                if (fs.existsSync(webFile) || fs.existsSync(webFile + '.grey'))
                    problems.push(`only the page wrote ${step.file}`);
                continue;
            }
            if (step.kind === 'state') {
                if (!fs.existsSync(webFile)) problems.push(`only the native host wrote ${step.file}`);
                else if (!fs.readFileSync(webFile).equals(fs.readFileSync(nativeFile)))
                    problems.push(`${step.file} differs`);
            } else if (!fs.existsSync(webFile + '.grey')) {
                problems.push(`only the native host wrote ${step.file}`);
            } else {
                const difference = PixelDifference(GreyPixels(nativeFile), fs.readFileSync(webFile + '.grey'));
                if (difference) problems.push(`${step.file}: ${difference}`);
            }
        }
        for (const expect of ExpectsOf(text)) {
            const file = path.join(webOut, expect.file);
            if (!fs.existsSync(file) || !fs.readFileSync(file, 'utf8').includes(expect.text))
                problems.push(`${expect.file} does not contain ${expect.text}`);
        }
        const nativeLog = fs.readFileSync(path.join(folder, 'native', 'refresh.log'), 'utf8');
        if (page.log !== nativeLog)
            problems.push(`the refresh logs differ (${page.log.split('\n').length - 1} and ` +
                          `${nativeLog.split('\n').length - 1} lines)`);
        if (page.stdout !== native.stdout) problems.push(`the standard outputs differ: ${JSON.stringify(page.stdout)}`);
        const events = (script) => script.split('\n').filter((line) => /^(key|repeat|tap|press|long|hold) /.test(line));
        const recorded = events(page.recording), wanted = events(translated.equivalent);
        if (recorded.join('\n') !== wanted.slice(0, recorded.length).join('\n') ||
            (recorded.length < wanted.length && page.stdout === native.stdout && native.status === 0 &&
             !(await tab.evaluate('vorlixTest.page.closedStatus !== null'))))
            problems.push(`the page delivered other events than the script's: ${recorded.length} of ` +
                          `${wanted.length}, first apart at ${recorded.findIndex((e, i) => e !== wanted[i])}`);
        const nativeFiles = FilesUnder(path.join(folder, 'native', 'storage'));
        const sorted = (files) => JSON.stringify(Object.keys(files).sort().map((name) => [name, files[name]]));
        const sameFiles = (files) => sorted(files) === sorted(nativeFiles);
        if (!sameFiles(page.files))
            problems.push(`the data files differ: ${Object.keys(page.files).filter((f) => page.files[f] !== nativeFiles[f])}`);

        // The data files come back from IndexedDB after a reload.
        await OpenGame(tab, server, `test&clock=${clock}&${query}`);
        const reloaded = await tab.evaluate('vorlixTest.files()');
        if (!sameFiles(reloaded)) problems.push('the data files after a reload are not those written');
    } catch (error) {
        problems.push(error.message);
    } finally {
        await tab.close();
    }
    Report(name, problems,
           `${translated.steps.length} steps alike; browser ${seconds.toFixed(2)} s (the game's own work ` +
           `${busy.toFixed(2)} s), native ${native.seconds.toFixed(2)} s`);
    return {seconds, busy, native: native.seconds};
}

// The glyph census of the page's glyph table against the native one.
function CompareCensus() {
    const [nativeCensus, webCensus] = options.census;
    const native = spawnSync(nativeCensus, [], {encoding: 'utf8'});
    const web = spawnSync(process.execPath, ['--no-experimental-fetch', path.resolve(webCensus)],
                          {encoding: 'utf8', cwd: path.dirname(path.resolve(webCensus))});
    const problems = [];
    if (native.status !== 0 || web.status !== 0)
        problems.push(`exit statuses ${native.status} and ${web.status}: ${web.stderr.slice(0, 300)}`);
    const a = native.stdout.split('\n'), b = web.stdout.split('\n');
    const differing = a.filter((line, i) => line !== b[i]).length + Math.max(0, b.length - a.length);
    if (differing) problems.push(`${differing} of ${a.length - 1} fonts differ; first: ${a.find((l, i) => l !== b[i])}`);
    if (a.length < 2) problems.push('the native census printed nothing');
    Report('glyph census of the glyph table', problems, `${a.length - 1} fonts drawn alike`);
}

// The maths census of the browser build (Node.js) against the native one,
// which runs with the GNU library's maths of the reader.  Where a use
// differs, the first argument where it does is named.  The native maths
// that the library picks for this processor are compared with the
// reader's too, and the note says whether they agree.
function CompareMaths() {
    const [nativeCensus, webCensus] = options.maths;
    const run = (args, web) => web ?
        spawnSync(process.execPath, ['--no-experimental-fetch', webCensus, ...args],
                  {encoding: 'utf8', cwd: path.dirname(webCensus), maxBuffer: 1 << 30}) :
        spawnSync(nativeCensus, args, {encoding: 'utf8', maxBuffer: 1 << 30});
    const native = run([], false), web = run([], true), asIs = run(['--as-is'], false);
    const problems = [];
    for (const [who, result] of [['native', native], ['browser', web]])
        if (result.status !== 0) problems.push(`the ${who} census exited with ${result.status}: ${result.stderr.slice(0, 300)}`);
    const lines = (result) => result.stdout.split('\n').filter(Boolean);
    const a = lines(native), b = lines(web);
    // A line is USE FUNCTION COUNT DIGEST.
    const use = (line) => line.split(' ').slice(0, -3).join(' ');
    const named = (line) => line.split(' ').slice(0, -2).join(' ');
    const differing = a.filter((line, i) => line !== b[i]);
    if (a.length !== b.length) problems.push(`${a.length} and ${b.length} lines`);
    if (!a.length) problems.push('the native census printed nothing');
    if (differing.length) {
        const first = use(differing[0]);
        const listed = (web) => run(['--list', first], web).stdout.split('\n');
        const x = listed(false), y = listed(true);
        const at = x.findIndex((line, i) => line !== y[i]);
        problems.push(`${differing.length} of ${a.length} uses differ: ${differing.map(named).join(', ')}; ` +
                      `the first in "${first}": native ${JSON.stringify(x[at])}, browser ${JSON.stringify(y[at])}`);
    }
    const calls = a.reduce((sum, line) => sum + Number(line.split(' ').at(-2)), 0);
    Report('maths census of the browser build', problems, `${calls} results of ${a.length} uses alike`);
    const own = lines(asIs).filter((line, i) => line !== a[i]);
    console.log(own.length ? `note    this processor's own maths round ${own.length} of ${a.length} uses otherwise ` +
                             `than the reader's: ${own.map(named).join(', ')}` :
                             "note    this processor's own maths agree with the reader's");
}

// A page reloaded while it writes a file keeps the old file or the new one:
// "Назад" on the settings screen writes the settings after an option was
// switched, and the page is reloaded after the game wrote the file but
// before the page began to store it, as soon as it began, or some
// milliseconds later; or the browser abandons the store, and the page
// stores the file with the next save, even of the same bytes.
async function ReloadDuringSave(browser, server) {
    const tab = await openTab(browser, 1000, 700);
    const problems = [], outcomes = {old: 0, new: 0};
    const settings = 'system/vorlix/vorlix.ini';
    const interruptions = ['before', 'before', 'at once', 'at once', 0, 0, 1, 2, 3, 5, 8, 12, 20, 50, 'abort'];
    try {
        await OpenGame(tab, server, 'test&instant&clock=5');
        const toWindow = await PanelToWindow(tab);
        // Opens the settings, switches the first option, and leaves with
        // "Назад", which writes them.
        const switchAndSave = async (option = true) => {
            for (let i = 0; i < 4; ++i) await PlaySteps(tab, [{kind: 'key', code: 18, repeat: false}], '');
            await PlaySteps(tab, [{kind: 'key', code: 10, repeat: false}], '');
            if (option) await PlaySteps(tab, [{kind: 'click', x: 130, y: 80}], '');
            const at = toWindow(130, 300);
            await Mouse(tab, 'mousePressed', at);
            await Mouse(tab, 'mouseReleased', at);
        };
        // The stored settings: the old ones, or the new ones whole (one line
        // apart from the old), or a problem.
        const judge = (before, after, when) => {
            for (const name of new Set([...Object.keys(before), ...Object.keys(after)]))
                if (name !== settings && before[name] !== after[name]) problems.push(`${name} changed (${when})`);
            if (after[settings] === before[settings]) return 'old';
            const lines = Buffer.from(after[settings] ?? '', 'base64').toString('latin1').split('\n');
            const oldLines = Buffer.from(before[settings] ?? '', 'base64').toString('latin1').split('\n');
            if (lines.length === 11 && lines[10] === '' && lines.every((l, i) => i === 10 || /^[A-Z]+ -?[0-9]+$/.test(l)) &&
                lines.filter((l, i) => l !== oldLines[i]).length === 1)
                return 'new';
            problems.push(`the settings ${when} are neither old nor new: ${JSON.stringify(lines.join('\n'))}`);
            return 'broken';
        };
        for (const how of interruptions) {
            const when = typeof how === 'number' ? `after a reload ${how} ms into the store` :
                how === 'abort' ? 'after an abandoned store' : `after a reload ${how} the store`;
            const before = await tab.evaluate('vorlixTest.files()');
            await tab.evaluate(`vorlixTest.interruptStore(${JSON.stringify(how)})`);
            if (how === 'abort') {
                // The store of the switched option is abandoned; then the
                // settings are saved again unchanged, the same bytes as
                // the game wrote before, which must now be stored.
                await switchAndSave();
                await Idle(tab);
                await tab.evaluate('vorlixTest.saving()', true);
                const written = await tab.evaluate('vorlixTest.files()');
                await switchAndSave(false);
                await Idle(tab);
                await tab.evaluate('vorlixTest.saving()', true);
                const loaded = browser.waitFor('Page.loadEventFired', tab.sessionId);
                await tab.evaluate('setTimeout(() => location.reload(), 0), true');
                await loaded;
                await Idle(tab);
                const stored = await tab.evaluate('vorlixTest.files()');
                if (judge(before, stored, when) !== 'new' || stored[settings] !== written[settings])
                    problems.push('after an abandoned store the same file saved again was not stored');
                continue;
            }
            const loaded = browser.waitFor('Page.loadEventFired', tab.sessionId);
            await switchAndSave();
            await loaded;
            await Idle(tab);
            ++outcomes[judge(before, await tab.evaluate('vorlixTest.files()'), when)];
        }
        if (!outcomes.new) problems.push('no reload came after the store: the new settings never reached the storage');
        if (!outcomes.old) problems.push('no reload came before the store: the test did not reach into it');
    } catch (error) {
        problems.push(error.message);
    } finally {
        await tab.close();
    }
    Report('a reload during a save', problems,
           `${outcomes.old} reloads kept the old settings, ${outcomes.new} the new, all whole; ` +
           'after an abandoned store the next save was stored');
}

// The texts of the desktop's key help (src/platform/key_help.h): every
// string of capitals there is a line of the help or a part of one.
function KeyHelpTexts() {
    const source = fs.readFileSync(path.join(sourceDir, 'src/platform/key_help.h'), 'utf8');
    return [...source.matchAll(/"([A-Z][^"]*)"/g)].map((match) => match[1]);
}

// At the e-ink pace the game is busy while the panel refreshes; input
// that arrives then is dropped, as on the reader: keys pressed while the
// first screen shows, and a second key pressed while the first one's
// refresh holds.  F1 shows the desktop's key help over the picture and
// gives the game nothing.
async function BusyInput(browser, server) {
    const tab = await openTab(browser, 1000, 700);
    const problems = [];
    const press = async (name, keyCode) => {
        await tab.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', key: name, code: name, windowsVirtualKeyCode: keyCode});
        await tab.send('Input.dispatchKeyEvent', {type: 'keyUp', key: name, code: name, windowsVirtualKeyCode: keyCode});
    };
    try {
        await tab.navigate(`${server.url}index.html?test&eink&clock=9`);
        // Keys while the first screen shows (its refreshes hold for 900 ms).
        await tab.evaluate(`new Promise((resolve) => {
            (function check() { if (window.vorlixTest && vorlixTest.page.stdout.includes('6')) resolve();
                                else setTimeout(check, 1); })(); })`, true);
        await press('ArrowDown', 40);
        await press('ArrowDown', 40);
        await Idle(tab);
        const events = async () => (await tab.evaluate('vorlixTest.recording()'))
            .split('\n').filter((line) => /^(key|repeat|tap|press|long|hold) /.test(line));
        if ((await events()).length) problems.push(`keys during the first screen reached the game: ${await events()}`);
        // Two keys at once: the second arrives while the first one's
        // refresh holds.
        await press('ArrowDown', 40);
        await press('ArrowDown', 40);
        await Idle(tab);
        const played = await events();
        if (played.join(',') !== 'key 18') problems.push(`two quick keys gave ${JSON.stringify(played)}`);
        const state = JSON.parse(await tab.evaluate('vorlixTest.state()'));
        if (state.handler !== 'MainMenuHandler') problems.push(`the game is at ${state.handler}`);
        // F1 shows the keys and hides them again; it shows every text of
        // the desktop's key help.
        await press('F1', 112);
        const shown = await tab.evaluate('!document.getElementById("keys").hidden');
        const help = await tab.evaluate('document.getElementById("keys").innerText');
        await press('F1', 112);
        const hidden = await tab.evaluate('document.getElementById("keys").hidden');
        if (!shown || !hidden) problems.push(`F1 showed the keys: ${shown}, and hid them: ${hidden}`);
        const missing = KeyHelpTexts().filter((text) => !help.includes(text));
        if (missing.length) problems.push(`F1 does not say ${JSON.stringify(missing.slice(0, 5))}`);
        if ((await events()).length !== 1) problems.push('F1 reached the game');
    } catch (error) {
        problems.push(error.message);
    } finally {
        await tab.close();
    }
    Report('input while the game is busy', problems, 'dropped, as on the reader');
}

// The page says in plain words why it cannot start.
async function Refusals(browser, server) {
    const cases = [
        {name: 'without WebAssembly', before: 'delete window.WebAssembly;', words: 'WebAssembly'},
        {
            name: 'with the storage refused',
            before: 'Object.defineProperty(window, "indexedDB", {get() { return {open() { ' +
                'throw new DOMException("refused", "SecurityError"); }}; }});',
            words: 'хранилище',
        },
        {name: 'without the glyph table', hold: 'vorlix-glyphs.bin.gz', words: 'Не удалось загрузить'},
    ];
    for (const c of cases) {
        const tab = await openTab(browser, 1000, 700);
        const problems = [];
        try {
            if (c.before) await tab.send('Page.addScriptToEvaluateOnNewDocument', {source: c.before});
            if (c.hold) server.hold(c.hold);
            await tab.navigate(`${server.url}index.html`);
            const said = await tab.evaluate(`new Promise((resolve) => {
                const started = performance.now();
                (function check() {
                    const box = document.getElementById('message');
                    if (!box.hidden || performance.now() - started > 10000) resolve(box.hidden ? '' : box.textContent);
                    else setTimeout(check, 10);
                })();
            })`, true);
            if (!said.includes(c.words)) problems.push(`the page said ${JSON.stringify(said)}`);
        } catch (error) {
            problems.push(error.message);
        } finally {
            if (c.hold) server.release(c.hold);
            await tab.close();
        }
        Report(`the page ${c.name}`, problems, 'says so on the page');
    }
}

// From opening the page to the menu waiting for input, at the desktop's
// pace and at the reader's.
async function TimeToMenu(browser, server) {
    for (const pace of ['desktop', 'eink']) {
        const tab = await openTab(browser, 1000, 700);
        const problems = [];
        let note = '';
        try {
            const started = process.hrtime.bigint();
            await OpenGame(tab, server, pace);
            const wall = Number(process.hrtime.bigint() - started) / 1e6;
            const menuAt = await tab.evaluate('vorlixTest.page.menuAt');
            note = `${Math.round(menuAt)} ms from the page's start, ${Math.round(wall)} ms from opening it`;
            // The start-up screens end with a full refresh and a fine one:
            // on the reader's panel they take 900 ms.
            if (pace === 'eink' && menuAt < 900)
                problems.push(`the menu came after ${menuAt} ms, faster than the panel refreshes`);
            const shot = await tab.send('Page.captureScreenshot', {format: 'png'});
            fs.writeFileSync(path.join(options.work, `menu-${pace}.png`), Buffer.from(shot.data, 'base64'));
        } catch (error) {
            problems.push(error.message);
        } finally {
            await tab.close();
        }
        Report(`the menu at the ${pace} pace`, problems, note);
    }
}

// --- Main -------------------------------------------------------------------------

const server = await serveFolder(path.resolve(options.page));
const browser = await launchBrowser(options.chromium);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlix-web-test-'));
options.work = work;
let browserTotal = 0, busyTotal = 0, nativeTotal = 0;
try {
    if (options.census) CompareCensus();
    if (options.maths) CompareMaths();
    for (const script of options.scripts) {
        for (const clock of ClocksOf(fs.readFileSync(script, 'utf8'))) {
            const cost = await CompareScript(browser, server, work, script, clock, options.pace, [1000, 700]);
            if (cost) {
                browserTotal += cost.seconds;
                busyTotal += cost.busy;
                nativeTotal += cost.native;
            }
        }
    }
    console.log(`cost    all scripts: browser ${browserTotal.toFixed(2)} s (the game's own work ` +
                `${busyTotal.toFixed(2)} s), native ${nativeTotal.toFixed(2)} s`);
    // At the reader's pace with the mouse and at the desktop's with a
    // finger, the panel twice the size on the window.
    const pointerScript = path.join(sourceDir, 'tests/web/pointer.script');
    await CompareScript(browser, server, work, pointerScript, '3', 'eink', [1700, 1300]);
    await CompareScript(browser, server, work, pointerScript, '3', 'desktop', [1700, 1300], true);
    await ReloadDuringSave(browser, server);
    await BusyInput(browser, server);
    await Refusals(browser, server);
    await TimeToMenu(browser, server);
} catch (error) {
    Report('the test itself', [error.stack ?? String(error)]);
} finally {
    await browser.close();
    await server.close();
}
// The runs' files are kept for a look when anything failed.
if (results.failed) console.log(`(the runs' files are kept in ${work})`);
else fs.rmSync(work, {recursive: true, force: true});
console.log(`${results.passed} passed, ${results.failed} failed`);
process.exit(results.failed ? 1 : 0);
