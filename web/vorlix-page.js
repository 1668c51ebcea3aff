// vorlix-page.js - the page around the game (index.html): it checks that
// the browser can run it, loads the glyph table and the game, scales the
// panel to the window, queues the keys and the pointer for the host
// (src/platform/web_host.cpp), shows what the host draws, and keeps the
// game's storage folder in IndexedDB.
//
// The host calls the routines of `page` (Module.vorlixPage).  The page's
// address may carry ?eink, ?fast or ?instant, clock=N and ?test (see
// web_host.cpp).  Through
// window.vorlixTest the browser test (tests/web/) reads the screen memory,
// the panel, the refresh log and the recording (with ?test), the game's records
// and the data files.
(function () {
    'use strict';

    var params = new URLSearchParams(window.location.search);
    var canvas = document.getElementById('panel');
    var messageBox = document.getElementById('message');
    var keysBox = document.getElementById('keys');
    var context = canvas.getContext('2d', {alpha: false});
    var ScreenWidth = canvas.width, ScreenHeight = canvas.height;
    context.fillStyle = '#fff';  // the panel starts white, as the host takes it
    context.fillRect(0, 0, ScreenWidth, ScreenHeight);

    var texts = {
        wasm: 'Этот браузер не умеет выполнять WebAssembly, а без него игра VORLIX не запускается. ' +
            'Откройте страницу в современном браузере.',
        unpack: 'Этот браузер не умеет распаковывать файлы (DecompressionStream), а шрифты игры VORLIX ' +
            'приходят упакованными. Откройте страницу в более новом браузере.',
        download: 'Не удалось загрузить файлы игры VORLIX. Откройте страницу через веб-сервер ' +
            '(например, «python3 -m http.server» в папке игры), а не как файл с диска, и обновите её.',
        storage: 'Браузер не дал игре VORLIX хранилище (IndexedDB), где она держит настройки, ' +
            'сохранённую игру и таблицу рекордов. Разрешите сайту хранить данные (в приватном окне ' +
            'это часто запрещено) и обновите страницу.',
        fonts: 'Шрифты игры VORLIX повреждены или не загрузились. Обновите страницу.',
        recording: 'Игра VORLIX не смогла начать запись сеанса для проверки.',
        crashed: 'Игра VORLIX остановилась из-за ошибки. Обновите страницу, чтобы начать снова.',
        notSaved: 'Браузер не сохранил файлы игры VORLIX: настройки и сохранённая игра могут ' +
            'пропасть после обновления страницы.',
        closed: 'Игра VORLIX закрыта. Обновите страницу, чтобы сыграть снова.'
    };

    // --- What the host calls --------------------------------------------------

    var page = {
        queue: [],      // raw input for the host: {kind, a, b, time}
        received: 0,    // raw inputs queued so far
        taken: 0,       // raw inputs the host has handled or dropped
        delivered: 0,   // events the host has delivered to the game
        busyMs: 0,      // and the time the game spent on them
        waiting: false, // the host waits for input
        wake: null,
        menuAt: 0,      // when the host first waited for input: the menu is up
        stdout: '',
        stderr: '',
        failure: '',
        shown: '',      // the message on the page, if any
        closedStatus: null,

        option: function (name) { return params.has(name) ? 1 : 0; },
        // The clock to seed the game with, or NaN for the time.  Only a
        // whole number a double holds exactly is taken.
        clockOption: function () {
            var text = params.get('clock');
            return text !== null && /^-?[0-9]{1,15}$/.test(text) ? Number(text) : NaN;
        },
        show: function (x, y, w, h, pixels) {
            context.putImageData(new ImageData(new Uint8ClampedArray(pixels), w, h), x, y);
        },
        flash: function () {
            context.fillStyle = '#000';
            context.fillRect(0, 0, ScreenWidth, ScreenHeight);
        },
        take: function () { return page.queue.shift() || null; },
        push: function (kind, a, b) {
            page.queue.push({kind: kind, a: a, b: b, time: performance.now()});
            page.received += 1;
            if (page.wake) page.wake();
        },
        waitForInput: function (timeoutMs, taken) {
            page.taken = taken;
            if (!page.menuAt) page.menuAt = performance.now();
            if (page.queue.length) return Promise.resolve();
            return new Promise(function (resolve) {
                var timer = null;
                page.waiting = true;
                page.tellIdle();
                page.wake = function () {
                    page.waiting = false;
                    page.wake = null;
                    if (timer !== null) clearTimeout(timer);
                    resolve();
                };
                if (timeoutMs >= 0) timer = setTimeout(page.wake, timeoutMs);
            });
        },
        // Who waits for the host to wait for input with nothing queued, or
        // for the game to end (the browser test).
        idleWaiters: [],
        tellIdle: function () {
            var done = page.failure || page.closedStatus !== null || (page.waiting && page.taken === page.received);
            if (!done) return;
            var waiters = page.idleWaiters;
            page.idleWaiters = [];
            waiters.forEach(function (wake) { wake(true); });
        },
        // A line of the key help: above the screens, a screen's name, one
        // of its lines, or below them (web_host.cpp: KeyHelpPart).
        keyHelpLine: function (part, text) {
            var screens = keysBox.querySelector('.screens');
            if (!screens) {
                screens = document.createElement('div');
                screens.className = 'screens';
                keysBox.appendChild(screens);
            }
            var line = document.createElement(part === 1 ? 'h2' : 'p');
            line.textContent = text;
            if (part === 0) keysBox.insertBefore(line, screens);
            else if (part === 3) keysBox.appendChild(line);
            else if (part === 1) screens.appendChild(document.createElement('section')).appendChild(line);
            else (screens.lastElementChild || screens).appendChild(line);
        },
        mountStorage: function (folder) { return storage.mount(folder); },
        persist: function () { storage.persist(); },
        failed: function (why) {
            page.failure = why;
            say(why);
            page.tellIdle();
        },
        closed: function (status) {
            page.closedStatus = status;
            page.tellIdle();
            return storage.chain.then(function () { if (!page.failure) say('closed'); });
        }
    };

    function say(what) {
        page.shown = what;
        messageBox.textContent = texts[what] || what;
        messageBox.hidden = false;
    }

    function unsay() {
        page.shown = '';
        messageBox.hidden = true;
    }

    // --- The storage folder in IndexedDB ----------------------------------------
    // One record a file or folder under the storage folder, keyed by its path
    // inside it: {dir: true} or {bytes: Uint8Array}.  After every event the
    // folder is compared with what was last written, and every change goes
    // into one transaction, which IndexedDB carries out whole or not at all.

    var storage = {
        db: null,
        folder: '',
        saved: new Map(),
        chain: Promise.resolve(),
        interrupt: null,  // how the test interrupts the next store (vorlixTest.interruptStore)

        open: function () {
            return new Promise(function (resolve, reject) {
                var request = window.indexedDB.open('vorlix', 1);
                request.onupgradeneeded = function () { request.result.createObjectStore('files'); };
                request.onsuccess = function () { resolve(request.result); };
                request.onerror = function () { reject(request.error); };
                request.onblocked = function () { reject(new Error('blocked')); };
                setTimeout(function () { reject(new Error('no answer')); }, 15000);
            });
        },
        readAll: function (db) {
            return new Promise(function (resolve, reject) {
                var records = new Map();
                var transaction = db.transaction('files', 'readonly');
                var request = transaction.objectStore('files').openCursor();
                request.onsuccess = function () {
                    var cursor = request.result;
                    if (!cursor) return;
                    records.set(String(cursor.key), cursor.value);
                    cursor.continue();
                };
                transaction.oncomplete = function () { resolve(records); };
                transaction.onerror = transaction.onabort = function () { reject(transaction.error); };
            });
        },
        // Lays out the folder from IndexedDB; 0 when the browser refuses.
        mount: function (folder) {
            var FS = Module.FS;
            storage.folder = folder;
            return Promise.resolve().then(function () {
                if (!window.indexedDB) throw new Error('no IndexedDB');
                return storage.open();
            }).then(function (db) {
                storage.db = db;
                return storage.readAll(db);
            }).then(function (records) {
                FS.mkdirTree(folder);
                Array.from(records.keys()).sort().forEach(function (key) {
                    var value = records.get(key), path = folder + '/' + key;
                    if (!value || (!value.dir && !(value.bytes instanceof Uint8Array))) return;
                    if (value.dir) {
                        FS.mkdirTree(path);
                    } else {
                        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
                        FS.writeFile(path, value.bytes);
                    }
                });
                storage.saved = storage.snapshot();
                return 1;
            }).catch(function (error) {
                console.error('VORLIX storage:', error);
                storage.db = null;
                page.failed('storage');
                return 0;
            });
        },
        // Every folder and file under the storage folder.
        snapshot: function () {
            var FS = Module.FS, found = new Map();
            (function walk(path, key) {
                FS.readdir(path).forEach(function (name) {
                    if (name === '.' || name === '..') return;
                    var child = path + '/' + name, childKey = key + name;
                    if (FS.isDir(FS.stat(child).mode)) {
                        found.set(childKey + '/', {dir: true});
                        walk(child, childKey + '/');
                    } else {
                        found.set(childKey, {bytes: FS.readFile(child)});
                    }
                });
            })(storage.folder, '');
            return found;
        },
        persist: function () {
            if (!storage.db) return;
            var now = storage.snapshot(), puts = [], deletes = [];
            now.forEach(function (value, key) {
                if (!same(value, storage.saved.get(key))) puts.push([key, value]);
            });
            storage.saved.forEach(function (value, key) { if (!now.has(key)) deletes.push(key); });
            if (!puts.length && !deletes.length) return;
            if (storage.interrupt === 'before') {
                storage.interrupt = null;
                window.location.reload();
                return;
            }
            storage.saved = now;
            storage.chain = storage.chain.then(function () {
                return storage.write(puts, deletes);
            }).then(function () {
                if (page.shown === 'notSaved') unsay();
            }).catch(function (error) {
                console.error('VORLIX storage:', error);
                storage.saved = new Map();  // everything is written again next time
                say('notSaved');
            });
        },
        write: function (puts, deletes) {
            return new Promise(function (resolve, reject) {
                var transaction = storage.db.transaction('files', 'readwrite');
                var store = transaction.objectStore('files');
                puts.forEach(function (entry) { store.put(entry[1], entry[0]); });
                deletes.forEach(function (key) { store.delete(key); });
                // The test's interruption of the store (vorlixTest).
                var how = storage.interrupt;
                storage.interrupt = null;
                if (how === 'abort') transaction.abort();
                else if (how === 'at once') window.location.reload();
                else if (typeof how === 'number') setTimeout(function () { window.location.reload(); }, how);
                transaction.oncomplete = function () { resolve(); };
                transaction.onerror = transaction.onabort = function () { reject(transaction.error); };
            });
        }
    };

    function same(a, b) {
        if (!a || !b || Boolean(a.dir) !== Boolean(b.dir)) return false;
        if (a.dir) return true;
        if (a.bytes.length !== b.bytes.length) return false;
        for (var i = 0; i < a.bytes.length; ++i)
            if (a.bytes[i] !== b.bytes[i]) return false;
        return true;
    }

    // --- The panel on the window ----------------------------------------------
    // The largest whole number of device pixels per panel pixel that fits;
    // a window smaller than the panel shrinks it to fit.

    function fit() {
        var ratio = window.devicePixelRatio || 1;
        var scale = Math.min(window.innerWidth * ratio / ScreenWidth, window.innerHeight * ratio / ScreenHeight);
        if (scale >= 1) scale = Math.floor(scale);
        canvas.style.width = (ScreenWidth * scale / ratio) + 'px';
        canvas.style.height = (ScreenHeight * scale / ratio) + 'px';
    }
    window.addEventListener('resize', fit);
    fit();

    // --- Input ------------------------------------------------------------------
    // The desktop's key map; the pointer in panel pixels.

    var RawKey = 1, RawDown = 2, RawMove = 3, RawUp = 4;
    var gameKeys = {
        ArrowUp: 17, ArrowDown: 18, ArrowLeft: 19, ArrowRight: 20,
        Enter: 10, ' ': 27, Escape: 8, Backspace: 8
    };

    window.addEventListener('keydown', function (event) {
        if (event.ctrlKey || event.altKey || event.metaKey) return;
        if (event.key === 'F1') {
            event.preventDefault();
            if (!event.repeat) keysBox.hidden = !keysBox.hidden;
            return;
        }
        var code = gameKeys[event.key];
        if (!code) return;
        event.preventDefault();
        page.push(RawKey, code, event.repeat ? 1 : 0);
    });

    var pointer = {id: null, x: -1, y: -1};

    function panelPoint(event) {
        var box = canvas.getBoundingClientRect();
        var x = Math.floor((event.clientX - box.left) * ScreenWidth / box.width);
        var y = Math.floor((event.clientY - box.top) * ScreenHeight / box.height);
        return [Math.min(Math.max(x, 0), ScreenWidth - 1), Math.min(Math.max(y, 0), ScreenHeight - 1)];
    }

    canvas.addEventListener('pointerdown', function (event) {
        if (!event.isPrimary || event.button !== 0 || pointer.id !== null) return;
        event.preventDefault();
        canvas.focus();
        try { canvas.setPointerCapture(event.pointerId); } catch (ignored) { /* not captured: still works */ }
        var at = panelPoint(event);
        pointer.id = event.pointerId;
        pointer.x = at[0];
        pointer.y = at[1];
        page.push(RawDown, at[0], at[1]);
    });
    canvas.addEventListener('pointermove', function (event) {
        if (event.pointerId !== pointer.id) return;
        var at = panelPoint(event);
        if (at[0] === pointer.x && at[1] === pointer.y) return;
        pointer.x = at[0];
        pointer.y = at[1];
        page.push(RawMove, at[0], at[1]);
    });
    function release(event) {
        if (event.pointerId !== pointer.id) return;
        var at = event.type === 'pointercancel' ? [pointer.x, pointer.y] : panelPoint(event);
        pointer.id = null;
        page.push(RawUp, at[0], at[1]);
    }
    canvas.addEventListener('pointerup', release);
    canvas.addEventListener('pointercancel', release);
    canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

    // --- The test's window on the game -------------------------------------------

    function base64(bytes) {
        var text = '';
        for (var i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(text);
    }

    {
        window.vorlixTest = {
            page: page,
            idle: function () { return page.waiting && page.taken === page.received; },
            // Resolves when the game waits for input with nothing queued, has
            // ended or failed.
            whenIdle: function () {
                return new Promise(function (resolve) {
                    page.idleWaiters.push(resolve);
                    page.tellIdle();
                });
            },
            memory: function () {
                return base64(Module.HEAPU8.subarray(Module._WebScreenMemory(),
                                                     Module._WebScreenMemory() + ScreenWidth * ScreenHeight));
            },
            panel: function () {
                return base64(Module.HEAPU8.subarray(Module._WebPanelImage(),
                                                     Module._WebPanelImage() + ScreenWidth * ScreenHeight));
            },
            canvas: function () {
                var rgba = context.getImageData(0, 0, ScreenWidth, ScreenHeight).data;
                var grey = new Uint8Array(ScreenWidth * ScreenHeight);
                for (var i = 0; i < grey.length; ++i) grey[i] = rgba[4 * i];
                return base64(grey);
            },
            state: function () {
                var path = Module._WebWriteState();
                return path ? Module.FS.readFile(Module.UTF8ToString(path), {encoding: 'utf8'}) : null;
            },
            refreshLog: function () { return Module.UTF8ToString(Module._WebRefreshLog()); },
            recording: function () {
                return Module.FS.readFile(Module.UTF8ToString(Module._WebRecordingFile()), {encoding: 'utf8'});
            },
            files: function () {
                var files = {};
                storage.snapshot().forEach(function (value, key) { if (!value.dir) files[key] = base64(value.bytes); });
                return files;
            },
            saving: function () { return storage.chain; },
            // The next store of changed files is interrupted: 'before' reloads
            // the page before the store begins, 'at once' as soon as it has
            // begun, a number of milliseconds later; 'abort' abandons it.
            interruptStore: function (how) { storage.interrupt = how; }
        };
    }

    // --- Start-up ---------------------------------------------------------------

    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
        page.failed('wasm');
        return;
    }
    if (typeof DecompressionStream !== 'function') {
        page.failed('unpack');
        return;
    }

    var glyphTable = null;
    var Module = window.Module = {
        vorlixPage: page,
        print: function (text) {
            page.stdout += text + '\n';
            console.log(text);
        },
        printErr: function (text) {
            page.stderr += text + '\n';
            console.warn(text);
        },
        preRun: [function () { Module.FS.writeFile('vorlix-glyphs.bin', glyphTable); glyphTable = null; }],
        onAbort: function () { page.failed('crashed'); }
    };

    fetch('vorlix-glyphs.bin.gz').then(function (response) {
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        return new Response(response.body.pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
    }).then(function (table) {
        glyphTable = new Uint8Array(table);
        var script = document.createElement('script');
        script.src = 'vorlix.js';
        script.onerror = function () { page.failed('download'); };
        document.body.appendChild(script);
    }).catch(function (error) {
        console.error('VORLIX:', error);
        page.failed('download');
    });
    canvas.focus();
})();
