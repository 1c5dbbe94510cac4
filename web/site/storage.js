// SPDX-License-Identifier: GPL-3.0-or-later
// The journals in the browser's storage (IndexedDB): one record per journal, its name and its whole text, written
// again after every command, and the name of the journal whose session ended, which is not resumed.

const databaseName = "vantora";
const journals = "journals";
const marks = "marks";

function request(r) {
    return new Promise((resolve, reject) => {
        r.onsuccess = () => resolve(r.result);
        r.onerror = () => reject(r.error);
    });
}

function done(transaction) {
    return new Promise((resolve, reject) => {
        transaction.oncomplete = () => resolve();
        transaction.onerror = () => reject(transaction.error);
        transaction.onabort = () => reject(transaction.error);
    });
}

export async function openStorage() {
    const open = indexedDB.open(databaseName, 1);
    open.onupgradeneeded = () => {
        open.result.createObjectStore(journals, {keyPath: "name"});
        open.result.createObjectStore(marks);
    };
    const db = await request(open);
    // Asked once: a browser that grants it keeps the journals when it runs short of room.
    if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().catch(() => false);
    }
    return {
        async all() {
            return request(db.transaction(journals).objectStore(journals).getAll());
        },
        // Resolves once the browser has the text on its disk (the transaction's end).
        async put(name, bytes) {
            const t = db.transaction(journals, "readwrite", {durability: "strict"});
            t.objectStore(journals).put({name, bytes});
            return done(t);
        },
        async mark(key, value) {
            const t = db.transaction(marks, "readwrite", {durability: "strict"});
            t.objectStore(marks).put(value, key);
            return done(t);
        },
        async marked(key) {
            return request(db.transaction(marks).objectStore(marks).get(key));
        },
    };
}
