// SPDX-License-Identifier: GPL-3.0-or-later
// The page's start and its events: loads the module and the kept journals, takes the one-tab lock, builds the page
// from the description and forwards what the player does, one command at a time. What a command does, the module
// decides; this file only carries it there and back.
import loadVantora from "./vantora.mjs";
import {openStorage} from "./storage.js";
import {buildDialogs, buildWindow, render, showMessage} from "./view.js";
import {download, pickFile} from "./journal_file.js";

const windowRoot = document.getElementById("window");
const layers = document.getElementById("layers");

if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
}

// One command at a time: the next waits until the one before, its dialogs included, has run and been kept. What the
// player types into the input meanwhile stays there for the next command: the input shows the session's text only
// while it holds what the running command found in it.
let running = Promise.resolve();
let taken = "";
function queue(work) {
    running = running.then(() => {
        taken = parts.input.value;
        return work();
    }).catch((error) => console.error(error));
    return running;
}

// Held as long as the page lives: one tab writes the journals at a time.
function takeLock() {
    if (!navigator.locks) {
        return Promise.resolve(true);
    }
    return new Promise((granted) => {
        navigator.locks.request("vantora-journal", {ifAvailable: true}, (lock) => {
            granted(lock !== null);
            return lock === null ? undefined : new Promise(() => {});
        });
    });
}

const storage = await openStorage();
let current = await storage.marked("current");
let description;
let parts;
let dialogs;
const message = (text, kind) =>
    showMessage(layers, description.applicationTitle, text, description.okCaption, description.closeCaption, kind);

const page = {
    render(shown) {
        render(shown, parts, description.historyColours);
    },
    showDialog(dialog, texts) {
        dialogs[dialog].show(texts);
    },
    nextPress(dialog) {
        return dialogs[dialog].next();
    },
    showFields(dialog, texts) {
        dialogs[dialog].fields(texts);
    },
    closeDialog(dialog) {
        dialogs[dialog].close();
    },
    showError(text) {
        return message(text, "error");
    },
    showWarning(text) {
        return message(text, "warning");
    },
    focusInput() {
        if (document.activeElement !== parts.input) {
            parts.input.focus();
            parts.input.select();
        }
    },
    selectInput() {
        parts.input.select();
    },
    // The journal's whole text into the storage, before the next command is taken.
    // The journal written to is the one to resume when the page opens again.
    async keep(path) {
        const name = path.slice(path.lastIndexOf("/") + 1);
        await storage.put(name, vantora.FS.readFile(path));
        if (name !== current) {
            await storage.mark("current", name);
            current = name;
        }
    },
};

const vantora = await loadVantora({page});
description = vantora.description();
parts = buildWindow(windowRoot, description);
dialogs = buildDialogs(layers, description);
parts.date.textContent = new Date().toLocaleDateString("de-DE", {day: "2-digit", month: "2-digit", year: "numeric"});
parts.date.setAttribute("aria-label", `${description.window.date.accessibleName}: ${parts.date.textContent}`);

vantora.FS.mkdirTree(description.folder);
for (const journal of await storage.all()) {
    vantora.FS.writeFile(`${description.folder}/${journal.name}`, journal.bytes);
}

const games = () => parts.games.reduce((bits, box, i) => bits | (box.checked ? 1 << i : 0), 0);
const call = (name, types, args) => vantora.ccall(name, "number", types, args, {async: true});
async function afterCommand() {
    if (vantora.ended()) {
        // "Beenden": the session is over, and the page starts the next one, as the program does when started again.
        await storage.mark("current", null);
        current = null;
        location.reload();
    }
}
// A coup typed and entered, or a cell's number tapped, which goes into the input as if typed.
const coup = (text, tapped = false) => queue(async () => {
    if (tapped) {
        parts.input.value = text;
    }
    taken = text;
    await call("vantora_coup", ["string", "number"], [text, games()]);
    await afterCommand();
});
const open = (dialog) => queue(async () => {
    await call("vantora_open", ["number", "string", "number"], [dialog, parts.input.value, games()]);
    await afterCommand();
});
const reset = () => queue(() => call("vantora_reset", ["string", "number"], [parts.input.value, games()]));
const takeBack = () => queue(() => call("vantora_take_back", [], []));

function wire() {
    parts.input.addEventListener("keydown", (event) => {
        if (event.key === "Enter" && !event.shiftKey && !event.ctrlKey && !event.altKey) {
            event.preventDefault();
            coup(parts.input.value);
        }
    });
    for (const cell of parts.cells) {
        cell.addEventListener("click", () => coup(cell.textContent, true));
    }
    for (const button of parts.buttons) {
        const control = description.window.controls.find((c) => c.name === button.dataset.name);
        button.addEventListener("click", () => (control.opens !== undefined ? open(control.opens) : reset()));
    }
    for (const item of parts.menuItems) {
        item.addEventListener("click", () => {
            closeMenus();
            open(Number(item.dataset.opens)).then(() => page.focusInput());
        });
    }
    const closeMenus = () => {
        for (const opener of parts.menu.querySelectorAll(".menu-title[aria-haspopup]")) {
            opener.setAttribute("aria-expanded", "false");
            opener.nextElementSibling.hidden = true;
        }
    };
    for (const opener of parts.menu.querySelectorAll(".menu-title[aria-haspopup]")) {
        opener.addEventListener("click", (event) => {
            event.stopPropagation();
            const popup = opener.nextElementSibling;
            const show = popup.hidden;
            closeMenus();
            popup.hidden = !show;
            opener.setAttribute("aria-expanded", String(show));
            if (show) {
                popup.querySelector("button").focus();
            }
        });
    }
    document.addEventListener("click", closeMenus);
    // A click where nothing lies puts the focus into the input.
    parts.client.addEventListener("mousedown", (event) => {
        if (event.target === parts.client || event.target.classList.contains("panel")) {
            event.preventDefault();
            page.focusInput();
        }
    });
    // Ctrl+Z: the input's own typing first, then the last command.
    document.addEventListener("keydown", (event) => {
        if ((event.ctrlKey || event.metaKey) && !event.shiftKey && event.key.toLowerCase() === "z" &&
            !windowRoot.inert) {
            if (event.target === parts.input && parts.input.value !== parts.shownInput()) {
                return;
            }
            event.preventDefault();
            takeBack();
        }
    });
    parts.takeBack.addEventListener("click", () => takeBack().then(() => page.focusInput()));
    parts.menuAction("exportJournal").addEventListener("click", () => {
        closeMenus();
        const path = vantora.journalPath();
        if (path) {
            download(path.slice(path.lastIndexOf("/") + 1), vantora.FS.readFile(path));
        }
    });
    parts.menuAction("importJournal").addEventListener("click", async () => {
        closeMenus();
        const file = await pickFile(description.journalSuffix);
        if (file) {
            await storage.put(file.name, file.bytes);
            await storage.mark("current", file.name);
            location.reload();
        }
    });
}

let shownInput = "";
const renderShown = page.render;
page.render = (shown) => {
    if (parts.input.value !== taken) {
        shown = {...shown, input: parts.input.value};
    }
    taken = shown.input;
    shownInput = shown.input;
    renderShown(shown);
};
parts.shownInput = () => shownInput;

if (!(await takeLock())) {
    // One tab writes a journal at a time: a second one would write its own commands between the first one's.
    await message(vantora.inUseMessage(current ? `${description.folder}/${current}` : ""), "warning");
} else {
    wire();
    const named = current && vantora.FS.analyzePath(`${description.folder}/${current}`).exists ? current : "";
    document.body.dataset.ready = "true";
    await queue(() => call("vantora_start", ["string"], [named ? `${description.folder}/${named}` : ""]));
}
