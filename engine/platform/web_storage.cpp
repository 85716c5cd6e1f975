// IDBFS loads the folder at the start. Saves write the changed files themselves (a few
// milliseconds for the store's files); changes are found by the files' sizes and time stamps, read
// straight from emscripten's in-memory file system once a frame. The JavaScript side keeps its
// state in Module.motoflipStorage: the load's outcome, what each file was when last saved, and the
// error of the last failed save.

#include "engine/platform/web_storage.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace {

// JavaScript, which clang-format would mangle.
// clang-format off
EM_JS(void, motoflip_storage_mount, (const char* folder), {
    const path = UTF8ToString(folder);
    const state = Module.motoflipStorage = {loaded: 0, error: "", saved: null};
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        state.loaded = -1;
        state.error = String(e.message || e);
        return;
    }
    const fail = (e) => {
        state.loaded = -1;
        state.error = String((e && (e.message || e.name)) || e);
    };
    try {
        if (typeof indexedDB === 'undefined' || !indexedDB) {
            throw new Error('IndexedDB is not available');
        }
        FS.syncfs(
            true, (e) => {
                if (e) {
                    fail(e);
                    return;
                }
                // SQLite's WAL index (the -shm file) belongs to the connections of one run: one
                // saved by an earlier page no longer matches its journal, and SQLite would trust it
                // (file locks are no-ops here), reading an old state. Without it SQLite rebuilds
                // the index from the journal.
                for (const name of FS.readdir(path)) {
                    if (name.endsWith('-shm')) {
                        FS.unlink(path + '/' + name);
                    }
                }
                state.loaded = 1;
            });
    } catch (e) {
        fail(e);
    }
});

EM_JS(int, motoflip_storage_loaded, (), { return Module.motoflipStorage.loaded; });

EM_JS(char*, motoflip_storage_error, (), {
    const text = Module.motoflipStorage.error;
    Module.motoflipStorage.error = "";
    if (!text) {
        return 0;
    }
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Writes every file of the folder that changed since the last save (MEMFS keeps a millisecond
// time stamp and the size of each) into IDBFS's own database, as IDBFS stores them, in one
// transaction started right here: the browser has the writes before the frame ends, where
// FS.syncfs would first read the whole database back and write frames later. The WAL index is
// left out (see the load).
EM_JS(void, motoflip_storage_save_changes, (const char* folder), {
    const state = Module.motoflipStorage;
    const path = UTF8ToString(folder);
    const db = IDBFS.dbs[path];
    const root = FS.lookupPath(path).node;
    const saved = state.saved || (state.saved = {});
    const now = {};
    const puts = [];
    for (const name of Object.keys(root.contents)) {
        const node = root.contents[name];
        if (name.endsWith('-shm') || !FS.isFile(node.mode)) {
            continue;
        }
        now[name] = node.timestamp + ':' + node.usedBytes;
        if (saved[name] !== now[name]) {
            puts.push(name);
        }
    }
    const gone = Object.keys(saved).filter((name) => !(name in now));
    if (!puts.length && !gone.length) {
        return;
    }
    try {
        const transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        // (No destructuring here: emscripten 3.1.6's JavaScript optimizer mangles it.)
        for (const name of puts) {
            const node = root.contents[name];
            store.put({
                timestamp : new Date(node.timestamp),
                mode : node.mode,
                contents : MEMFS.getFileDataAsTypedArray(node)
            },
                      path + '/' + name);
        }
        for (const name of gone) {
            store.delete(path + '/' + name);
        }
        transaction.onabort = () => {
            state.error = String(
                (transaction.error && (transaction.error.message || transaction.error.name)) ||
                'the transaction was aborted');
            state.saved = {};  // write everything again next time
        };
        state.saved = now;
    } catch (e) {
        state.error = String(e.message || e);
    }
});
// clang-format on

std::string TakeError() {
    std::unique_ptr<char, decltype(&std::free)> text(motoflip_storage_error(), &std::free);
    return text ? std::string(text.get()) : std::string();
}

}  // namespace

namespace engine {

WebStorage::WebStorage(std::filesystem::path folder) : folder_(std::move(folder)) {
    motoflip_storage_mount(folder_.c_str());
}

WebStorage::State WebStorage::Poll() {
    if (state_ == State::Loading) {
        int loaded = motoflip_storage_loaded();
        if (loaded > 0) {
            state_ = State::Ready;
        } else if (loaded < 0) {
            state_ = State::Failed;
            error_ = "the browser's storage (IndexedDB) can't be used: " + TakeError();
        }
    }
    return state_;
}

std::optional<std::string> WebStorage::SaveChanges() {
    if (state_ != State::Ready) {
        return std::nullopt;
    }
    motoflip_storage_save_changes(folder_.c_str());
    std::string error = TakeError();
    if (error.empty()) {
        return std::nullopt;
    }
    return "cannot save the data to the browser's storage (IndexedDB): " + error;
}

}  // namespace engine
