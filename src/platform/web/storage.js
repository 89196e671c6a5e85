// The player's files across visits, tabs and windows. The game keeps them in memory, in the
// folder /save; IndexedDB keeps them for good. Every tab and window of the site shares that one
// database, so no tab ever makes it a copy of its own memory: a file the game has just written
// is merged into it in one readwrite transaction, which IndexedDB runs alone, whatever other tabs
// do: a number only ever rises there, a log only ever grows. Nothing is ever deleted.
//
// The database keeps the layout earlier versions of the page stored their files in (one record
// per file, keyed by its path in memory), so a player's best score and log carry over.
//
// Storage that is missing, refuses, is full or does not answer never stops the game: it plays
// with its files in memory, and the page is told once (Module.onStorageProblem).
Module["veskStorage"] = (function() {
    var FOLDER = "/save";
    var DATABASE = FOLDER;
    var VERSION = 21;
    var STORE = "FILE_DATA";
    // How long the start and the end wait for the storage to answer.
    var PATIENCE_MS = 3000;
    // A regular file that all may read and write, as the game makes them.
    var FILE_MODE = 33206;

    var database = null;
    var opening = null;
    // An open that another page keeps waiting; a new one would only queue behind it.
    var blocked = false;
    var told = false;
    // Every merge in turn, one tab's merges never overtaking each other.
    var queue = Promise.resolve();
    // For a log: how many of its bytes in memory the database already holds.
    var keptLength = {};

    function tellProblem(error) {
        var why = error && error.message ? error.message : String(error);
        console.warn("Vesk cannot keep the player's files: " + why);
        if (told)
            return;
        told = true;
        if (Module["onStorageProblem"])
            Module["onStorageProblem"](why);
    }

    function delay(ms, value) {
        return new Promise(function(resolve) { setTimeout(resolve, ms, value); });
    }

    function withPatience(promise, what) {
        return Promise.race([promise, delay(PATIENCE_MS).then(function() {
            throw new Error(what + " did not answer within " + PATIENCE_MS / 1000 + " s");
        })]);
    }

    // The open connection, or a new one. Another tab that needs the database upgraded makes
    // this one close, so that it never waits for us.
    function open() {
        if (database)
            return Promise.resolve(database);
        if (opening)
            return opening;
        if (blocked)
            return Promise.reject(new Error("another page of this site holds the storage"));
        opening = new Promise(function(resolve, reject) {
            if (typeof indexedDB === "undefined" || !indexedDB)
                throw new Error("this browser has no IndexedDB");
            var request = indexedDB.open(DATABASE, VERSION);
            request.onupgradeneeded = function() {
                var made = request.result;
                if (!made.objectStoreNames.contains(STORE))
                    made.createObjectStore(STORE).createIndex("timestamp", "timestamp",
                                                              {unique: false});
            };
            request.onsuccess = function() {
                blocked = false;
                var opened = request.result;
                opened.onversionchange = function() {
                    opened.close();
                    if (database === opened)
                        database = null;
                };
                opened.onclose = opened.onversionchange;
                database = opened;
                resolve(opened);
            };
            request.onerror = function() {
                blocked = false;
                reject(request.error);
            };
            // Another page of the site holds an older version open and will not let go: this
            // page plays without the storage rather than wait. Should the other page let go,
            // the open still completes, and the next file kept finds the database open.
            request.onblocked = function() {
                blocked = true;
                reject(new Error("another page of this site holds the storage"));
            };
        });
        opening.then(function() { opening = null; }, function() { opening = null; });
        return opening;
    }

    function transaction(db, mode) {
        var options = mode === "readwrite" ? {durability: "strict"} : undefined;
        return db.transaction(STORE, mode, options);
    }

    function finished(tx) {
        return new Promise(function(resolve, reject) {
            tx.oncomplete = function() { resolve(); };
            tx.onabort = function() {
                reject(tx.error || new Error("the storage gave up the transaction"));
            };
        });
    }

    // Every stored file of the player's folder: [path, bytes, mode].
    function readStored(db) {
        var tx = transaction(db, "readonly");
        var files = [];
        tx.objectStore(STORE).openCursor().onsuccess = function(event) {
            var cursor = event.target.result;
            if (!cursor)
                return;
            var path = String(cursor.key);
            var value = cursor.value;
            if (path.indexOf(FOLDER + "/") === 0 && value && value.contents)
                files.push([path, new Uint8Array(value.contents), value.mode]);
            cursor.continue();
        };
        return finished(tx).then(function() { return files; });
    }

    function putInMemory(path, bytes, mode) {
        FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
        FS.writeFile(path, bytes);
        if (mode)
            FS.chmod(path, mode & 511);
    }

    // The number a file begins with, read as the game reads it: white space, a sign, digits,
    // kept within 32 bits; no number is 0.
    function numberIn(bytes) {
        var match = /^[ \t\n\v\f\r]*([+-]?)([0-9]*)/.exec(new TextDecoder().decode(bytes));
        var value = match[2] ? Number(match[1] + match[2]) : 0;
        return Math.max(-2147483648, Math.min(2147483647, value));
    }

    function concatenated(a, b) {
        var joined = new Uint8Array(a.length + b.length);
        joined.set(a);
        joined.set(b, a.length);
        return joined;
    }

    // What the database and this tab's memory should hold once `bytes` meets `stored`.
    function merged(path, keeping, stored, bytes) {
        if (keeping === "largest") {
            if (stored === null || numberIn(bytes) > numberIn(stored))
                return {store: bytes};
            return {memory: numberIn(stored) > numberIn(bytes) ? stored : null};
        }
        var added = bytes.subarray(Math.min(keptLength[path] || 0, bytes.length));
        return {store: added.length ? concatenated(stored || new Uint8Array(0), added) : null,
                keptLength: bytes.length};
    }

    function merge(path, keeping, bytes, mode) {
        return open().then(function(db) {
            var tx = transaction(db, "readwrite");
            var files = tx.objectStore(STORE);
            var outcome = null;
            var get = files.get(path);
            get.onsuccess = function() {
                var stored = get.result && get.result.contents ?
                                 new Uint8Array(get.result.contents) : null;
                outcome = merged(path, keeping, stored, bytes);
                if (outcome.store)
                    files.put({timestamp: new Date(), mode: mode, contents: outcome.store}, path);
                if (tx.commit)
                    tx.commit();
            };
            return finished(tx).then(function() {
                if (outcome.keptLength !== undefined)
                    keptLength[path] = outcome.keptLength;
                if (outcome.memory)
                    putInMemory(path, outcome.memory, mode);
            });
        });
    }

    return {
        // Before the game starts: the stored files into memory. A storage that does not answer
        // in time is given up for the start, and the game begins with no files.
        load: function() {
            FS.mkdir(FOLDER);
            addRunDependency("player-files");
            withPatience(open().then(readStored), "the browser's storage")
                .then(function(files) {
                    files.forEach(function(file) {
                        putInMemory(file[0], file[1], file[2]);
                        keptLength[file[0]] = file[1].length;
                    });
                })
                .catch(tellProblem)
                .then(function() { removeRunDependency("player-files"); });
        },
        // A file of the player's folder, just completed, merged into the database.
        keep: function(path, keeping) {
            var bytes, mode;
            try {
                bytes = FS.readFile(path);
                mode = FS.stat(path).mode || FILE_MODE;
            } catch (error) {
                return;
            }
            queue = queue.then(function() {
                return withPatience(merge(path, keeping, bytes, mode), "the browser's storage");
            }).catch(tellProblem);
        },
        // Resolves once every merge asked for so far has ended, or the storage has had its time.
        settled: function() {
            return Promise.race([queue, delay(PATIENCE_MS)]);
        },
    };
})();
