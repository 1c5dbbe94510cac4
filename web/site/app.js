// SPDX-License-Identifier: GPL-3.0-or-later
// The page's start and its events: loads the module and the kept journals, takes the one-tab lock, builds the page
// from the description, hands what the player does to the session, one call at a time, and carries out the steps
// that come back. What a tap, a key or a press does, the session's controller decides; this file only carries it
// there and back, and keeps the journal after every reply.
import loadVantora from "./vantora.mjs";
import {openStorage} from "./storage.js";
import {buildDialogs, buildWindow, render, showMessage} from "./view.js";
import {download, pickFile} from "./journal_file.js";

const windowRoot = document.getElementById("window");
const layers = document.getElementById("layers");

if ("serviceWorker" in navigator) {
    navigator.serviceWorker.register("sw.js").catch(() => {});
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
const vantora = await loadVantora();
const description = vantora.description();
const parts = buildWindow(windowRoot, description);
const message = (text, kind) =>
    showMessage(layers, description.applicationTitle, text, description.okCaption, description.closeCaption, kind);

vantora.FS.mkdirTree(description.folder);
for (const journal of await storage.all()) {
    vantora.FS.writeFile(`${description.folder}/${journal.name}`, journal.bytes);
}
const session = new vantora.PageSession();

// One call at a time: the next waits until the steps of the one before have been carried out and its journal kept.
// What the player types into the input meanwhile stays there: a redraw shows the session's input only while the
// input holds what it held when the call was made.
let running = Promise.resolve();
let taken = "";
let shownInput = "";
let passedKey = "";
let pending = 0;
function queue(work) {
    // The body is marked while calls wait or run, for whoever watches the page (its tests).
    document.body.dataset.busy = String(++pending);
    running = running.then(() => {
        taken = parts.input.value;
        return work();
    }).catch((error) => console.error(error)).finally(() => {
        if (--pending === 0) {
            delete document.body.dataset.busy;
        }
    });
    return running;
}
// Whether the player has typed into the input since the last call was queued. A Ctrl+Z pressed while calls before it
// still wait sees the input as it stood before them; only typing after them is the input's own to undo, as in a
// window, which takes each call before the next key.
let typedSinceCall = false;
const act = (call) => {
    typedSinceCall = false;
    return queue(async () => carryOut(call()));
};

// The journal's whole text into the storage, before the next call is taken; the journal written to is the one to
// resume when the page opens again.
// Storage that fails (full, or taken away) is said once, as a journal that cannot be written is in the windows, and
// play goes on without it.
let keptSize = -1;
let storageFailed = false;
async function keepJournal() {
    const path = session.journalPath();
    if (!path || storageFailed) {
        return;
    }
    const name = path.slice(path.lastIndexOf("/") + 1);
    const bytes = vantora.FS.readFile(path);
    if (name === current && bytes.length === keptSize) {
        return;
    }
    try {
        await storage.put(name, bytes);
        keptSize = bytes.length;
        if (name !== current) {
            await storage.mark("current", name);
            current = name;
        }
    } catch (error) {
        storageFailed = true;
        await message(vantora.storageFailure(path, error?.message ?? String(error)), "warning");
    }
}

function element(control) {
    if (control.window !== undefined) {
        return control.window === description.takeBack.index ? parts.takeBack : parts.controls[control.window];
    }
    return null;
}

function focus(control) {
    if (control.dialog !== undefined) {
        dialogs[control.dialog].focus(control.index);
        return;
    }
    const e = element(control);
    if (e === parts.input) {
        if (document.activeElement !== e) {
            e.focus();
            e.select();
        }
    } else if (e) {
        (e.querySelector("input") ?? e).focus();
    }
}

async function carryOut(steps) {
    // What the call wrote to the journal is kept first: what the page shows, a reload finds.
    await keepJournal();
    for (const step of steps) {
        switch (step.kind) {
        case "redraw": {
            const state = parts.input.value === taken ? step.state : {...step.state, input: parts.input.value};
            taken = state.input;
            shownInput = step.state.input;
            render(state, parts, description.historyColours);
            break;
        }
        case "focus":
            focus(step.control);
            break;
        case "selectInput":
            parts.input.select();
            break;
        case "passKey":
            parts.input.setRangeText(passedKey, parts.input.selectionStart, parts.input.selectionEnd, "end");
            session.typed(parts.input.value);
            taken = parts.input.value;
            break;
        case "undoTyping":
            document.execCommand("undo");
            break;
        case "showError":
            await message(step.text, "error");
            break;
        case "openDialog":
            dialogs[step.dialog].show(step.texts, step.control.index);
            break;
        case "showFields":
            dialogs[step.dialog].fields(step.texts);
            break;
        case "closeDialog":
            dialogs[step.dialog].close();
            break;
        case "started":
            parts.date.textContent =
                new Date().toLocaleDateString("de-DE", {day: "2-digit", month: "2-digit", year: "numeric"});
            parts.date.setAttribute("aria-label", `${description.window.date.accessibleName}: ${parts.date.textContent}`);
            break;
        case "journalFailed":
        case "resumeRefused":
        case "refuse":
            await message(step.text, "warning");
            break;
        case "close":
            // "Beenden": the session is over, and the page starts the next one, as the program does started again.
            await storage.mark("current", null);
            current = null;
            location.reload();
            return;
        default:
            break;
        }
    }
}

const dialogs = buildDialogs(layers, description, (dialog, button, texts) => act(() => session.press(dialog, button, texts)));

// The control of the main window that has the focus, by its place in the description's list; -1 for none.
function focused() {
    const active = document.activeElement;
    if (active === parts.takeBack) {
        return description.takeBack.index;
    }
    return parts.controls.findIndex((c) => c === active || c.contains(active));
}

function wire() {
    parts.input.addEventListener("input", () => {
        typedSinceCall = true;
        const text = parts.input.value;
        queue(() => session.typed(text));
    });
    parts.games.forEach((box) => {
        const index = parts.controls.findIndex((c) => c.contains(box));
        box.addEventListener("change", () => {
            const on = box.checked;
            queue(() => session.switched(index, on));
        });
    });
    windowRoot.addEventListener("keydown", (event) => {
        const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
        const at = focused();
        if (event.key === "Enter" && plain && !event.shiftKey && !event.target.closest(".menu-bar")) {
            event.preventDefault();
            act(() => session.enter(at));
        } else if ((event.ctrlKey || event.metaKey) && !event.shiftKey && event.key.toLowerCase() === "z") {
            event.preventDefault();
            // Whether the input holds typing of its own is read when the call is made, after the calls before it,
            // unless those calls were still waiting with nothing typed since: then it is theirs to clear.
            const inInput = event.target === parts.input && (pending === 0 || typedSinceCall);
            act(() => session.undo(at, inInput && parts.input.value !== shownInput));
        } else if (plain && event.key.length === 1 && event.key !== " " && event.target !== parts.input &&
                   !event.target.closest(".menu-bar")) {
            // A character typed on a button or a check box: the session says whether it starts the next coup.
            event.preventDefault();
            const key = event.key;
            act(() => {
                passedKey = key;
                return session.key(at, key);
            });
        }
    });
    parts.controls.forEach((control, index) => {
        if (control.tagName === "BUTTON") {
            control.addEventListener("click", () => act(() => session.click(index)));
        }
    });
    parts.takeBack.addEventListener("click", () => act(() => session.click(description.takeBack.index)));
    parts.cells.forEach((cell, n) => {
        cell.addEventListener("click", () => act(() => session.tap(n)));
    });
    const closeMenus = () => {
        for (const opener of parts.menu.querySelectorAll(".menu-title[aria-haspopup]")) {
            opener.setAttribute("aria-expanded", "false");
            opener.nextElementSibling.hidden = true;
        }
    };
    for (const item of parts.menuItems) {
        item.addEventListener("click", () => {
            closeMenus();
            act(() => session.menu(Number(item.dataset.top), Number(item.dataset.item)));
        });
    }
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
    // The menu bar by the keyboard, as a desktop's: F10, or Alt pressed and released alone, marks its first title;
    // the arrows walk the titles and a menu's items, Enter or the down arrow opens a menu, Esc goes back.
    const titles = [...parts.menu.querySelectorAll(".menu-title")];
    let altAlone = false;
    document.addEventListener("keydown", (event) => {
        altAlone = event.key === "Alt";
        if (event.key === "F10" && !windowRoot.inert) {
            event.preventDefault();
            titles[0].focus();
        }
    });
    document.addEventListener("keyup", (event) => {
        if (event.key === "Alt" && altAlone && !windowRoot.inert) {
            event.preventDefault();
            titles[0].focus();
        }
        altAlone = false;
    });
    parts.menu.addEventListener("keydown", (event) => {
        const popup = event.target.closest(".menu-popup");
        const title = popup ? popup.previousElementSibling : event.target;
        const at = titles.indexOf(title);
        const next = (step) => {
            closeMenus();
            titles[(at + step + titles.length) % titles.length].focus();
        };
        if (event.key === "ArrowRight" || event.key === "ArrowLeft") {
            event.preventDefault();
            next(event.key === "ArrowRight" ? 1 : -1);
        } else if (!popup && event.key === "ArrowDown" && title.getAttribute("aria-haspopup")) {
            event.preventDefault();
            title.click();
        } else if (popup && (event.key === "ArrowDown" || event.key === "ArrowUp")) {
            event.preventDefault();
            const items = [...popup.querySelectorAll("button")];
            const i = items.indexOf(event.target) + (event.key === "ArrowDown" ? 1 : -1);
            items[(i + items.length) % items.length].focus();
        } else if (event.key === "Escape") {
            event.preventDefault();
            closeMenus();
            if (popup) {
                title.focus();
            } else {
                act(() => session.clickNowhere());
            }
        }
    });
    parts.client.addEventListener("mousedown", (event) => {
        if (event.target === parts.client || event.target.classList.contains("panel")) {
            event.preventDefault();
            act(() => session.clickNowhere());
        }
    });
    parts.menuAction("exportJournal").addEventListener("click", () => {
        closeMenus();
        const path = session.journalPath();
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

if (!(await takeLock())) {
    // One tab writes a journal at a time: a second one would write its own commands between the first one's.
    await message(vantora.inUseMessage(current ? `${description.folder}/${current}` : ""), "warning");
} else {
    wire();
    const named = current && vantora.FS.analyzePath(`${description.folder}/${current}`).exists ? current : "";
    document.body.dataset.ready = "true";
    await act(() => session.start(named ? `${description.folder}/${named}` : ""));
}
