// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the page's elements from the windows' description and shows what the session hands over: the main window,
// the dialogs as modal layers, the message boxes. Places, captions and colours all come from the description; the
// style sheet decides only how the two layouts (the classic window, the phone) arrange them.

function element(tag, className, text) {
    const e = document.createElement(tag);
    if (className) {
        e.className = className;
    }
    if (text !== undefined) {
        e.textContent = text;
    }
    return e;
}

// The place and look that the description gives a control, as properties that the classic layout reads.
function placed(e, control) {
    const {x, y, width, height} = control.place;
    e.style.setProperty("--x", x);
    e.style.setProperty("--y", y);
    if (width > 0 || height > 0) {
        e.style.setProperty("--w", width);
        e.style.setProperty("--h", height);
        e.classList.add("sized");
    }
    if (control.font) {
        e.style.setProperty("--font-size", control.font.face === "arial" ? `${control.font.size}px` : `${control.font.size}pt`);
        e.classList.add(control.font.face, ...(control.font.bold ? ["bold"] : []));
    }
    if (control.colour) {
        e.style.setProperty("--colour", control.colour);
    }
    if (control.background) {
        e.style.setProperty("--background", control.background);
    }
    e.classList.add(`align-${control.align}`, ...(control.top ? ["top"] : []));
    if (control.name) {
        e.dataset.name = control.name;
    }
    if (control.accessibleName) {
        e.setAttribute("aria-label", control.accessibleName);
    }
    return e;
}

function build(control) {
    switch (control.kind) {
    case "field": {
        const input = placed(element("input", "field"), control);
        input.type = "text";
        input.autocomplete = "off";
        input.spellcheck = false;
        if (control.name) {
            input.id = control.name;
        }
        return input;
    }
    case "button": {
        const button = placed(element("button", "button", control.caption), control);
        button.type = "button";
        if (control.name) {
            button.id = control.name;
        }
        return button;
    }
    case "checkBox": {
        const label = placed(element("label", "check-box"), control);
        const box = element("input");
        box.type = "checkbox";
        box.id = control.name;
        label.append(box, element("span", "", control.caption));
        return label;
    }
    default:
        return placed(element("span", control.kind, control.caption), control);
    }
}

function panel(description, className) {
    const e = placed(element("div", `panel ${className}`), description);
    e.id = description.name;
    e.setAttribute("role", "group");
    if (description.accessibleName) {
        e.setAttribute("aria-label", description.accessibleName);
    }
    const built = description.controls.map(build);
    e.append(...built);
    return {element: e, built};
}

// The main window: title bar, menu bar, controls and the three panels; returns the elements the session writes to.
export function buildWindow(root, description) {
    const w = description.window;
    root.style.setProperty("--w", w.outer.width);
    root.style.setProperty("--h", w.outer.height);
    document.title = w.caption;
    const title = element("div", "title-bar", w.caption);
    const menu = element("nav", "menu-bar");
    menu.setAttribute("role", "menubar");
    const menuItems = [];
    const menuButton = (entry, className) => {
        const b = element("button", className, entry.caption);
        b.type = "button";
        b.setAttribute("role", "menuitem");
        if (entry.action) {
            b.id = entry.action;
        } else {
            b.dataset.top = entry.top;
            b.dataset.item = entry.item;
            menuItems.push(b);
        }
        return b;
    };
    for (const item of w.menu) {
        if (item.items.length > 0) {
            const holder = element("div", "menu");
            const opener = element("button", "menu-title", item.caption);
            opener.type = "button";
            opener.setAttribute("aria-haspopup", "menu");
            opener.setAttribute("aria-expanded", "false");
            const popup = element("div", "menu-popup");
            popup.setAttribute("role", "menu");
            popup.setAttribute("aria-label", item.caption);
            popup.hidden = true;
            popup.append(...item.items.map((entry) => menuButton(entry, "menu-item")));
            holder.append(opener, popup);
            menu.append(holder);
        } else if (item.opens) {
            menu.append(menuButton(item, "menu-title"));
        } else {
            const gap = element("span", "menu-gap", item.caption);
            gap.setAttribute("aria-label", item.accessibleName);
            menu.append(gap);
        }
    }
    const client = element("div", "client");
    const controls = w.controls.map(build);
    const permanence = panel(w.permanence, "permanence");
    permanence.element.setAttribute("role", "list");
    for (const cell of permanence.built) {
        cell.setAttribute("role", "listitem");
    }
    const grid = panel(w.grid, "grid");
    const cells = [];
    grid.built.forEach((built, i) => {
        const control = w.grid.controls[i];
        if (control.number >= 0) {
            // A cell is a button: tapped, its number is the coup.
            const cell = placed(element("button", "cell", control.caption), control);
            cell.type = "button";
            // Tapped or clicked, never in the tab order: the window's cells are displays.
            cell.tabIndex = -1;
            cell.dataset.number = control.number;
            cell.classList.add(`number-${control.number}`);
            built.replaceWith(cell);
            cells[control.number] = cell;
        }
    });
    const bankroll = panel(w.bankroll, "bankroll");
    const date = build(w.date);
    const takeBack = build(description.takeBack);
    client.append(...controls, permanence.element, grid.element, bankroll.element, date, takeBack);
    root.append(title, menu, client);
    return {
        input: controls[w.controls.findIndex((c) => c.does === "playCoup")],
        controls,
        client,
        menu,
        menuItems,
        games: w.controls.filter((c) => c.kind === "checkBox").map((c) => document.getElementById(c.name)),
        history: permanence.built,
        cells,
        grid: grid.element,
        coup: grid.built.find((b, i) => w.grid.controls[i].kind === "display" && w.grid.controls[i].number < 0),
        values: w.bankroll.controls.map((c, i) => (c.kind === "display" ? bankroll.built[i] : null)).filter(Boolean),
        captions: w.bankroll.controls.map((c, i) => ({c, i})).filter(({c}) => c.kind === "display")
            .map(({i}) => [w.bankroll.controls[i - 1].caption, w.bankroll.controls[i + 1].caption]),
        coupCaption: w.grid.controls.find((c) => c.kind === "text").caption,
        date,
        takeBack,
        menuAction: (name) => menu.querySelector(`#${name}`),
    };
}

// Shows the state the session handed over.
export function render(shown, parts, historyColours) {
    if (parts.input.value !== shown.input) {
        parts.input.value = shown.input;
    }
    parts.games.forEach((box, i) => {
        box.checked = shown.games[i];
    });
    shown.history.forEach((cell, k) => {
        const e = parts.history[k];
        e.textContent = cell.text;
        e.style.setProperty("--colour", historyColours[cell.colour]);
        e.dataset.colour = cell.colour;
    });
    shown.bets.forEach((bet, n) => {
        parts.cells[n].classList.toggle("bet", bet);
    });
    parts.grid.setAttribute("aria-label", shown.betsName);
    parts.coup.textContent = shown.coup;
    parts.coup.setAttribute("aria-label", `${parts.coupCaption} ${shown.coup}`);
    shown.bankroll.forEach((value, i) => {
        const e = parts.values[i];
        e.textContent = value;
        const [caption, unit] = parts.captions[i];
        e.setAttribute("aria-label", `${caption} ${value} ${unit}`);
    });
    parts.takeBack.disabled = !shown.canTakeBack;
}

// A modal layer over the page, with a title bar and its close box; the window beneath takes no input meanwhile.
function layer(className, caption, closeCaption) {
    const cover = element("div", `layer ${className}`);
    cover.hidden = true;
    const box = element("section", "dialog");
    box.setAttribute("role", "dialog");
    box.setAttribute("aria-modal", "true");
    const bar = element("div", "title-bar");
    const title = element("span", "caption", caption);
    title.id = `title-${Math.random().toString(36).slice(2)}`;
    box.setAttribute("aria-labelledby", title.id);
    const close = element("button", "close-box", "×");
    close.type = "button";
    close.setAttribute("aria-label", closeCaption);
    close.tabIndex = -1;
    bar.append(title, close);
    const client = element("div", "client");
    box.append(bar, client);
    cover.append(box);
    return {cover, box, client, close};
}

const shownLayers = [];

function showLayer(l) {
    document.getElementById("window").inert = true;
    for (const other of shownLayers) {
        other.cover.inert = true;
    }
    shownLayers.push(l);
    // The layer shown last stands on top, and last in the page for a screen reader.
    l.cover.parentElement.append(l.cover);
    l.cover.hidden = false;
}

function hideLayer(l) {
    l.cover.hidden = true;
    const at = shownLayers.indexOf(l);
    if (at >= 0) {
        shownLayers.splice(at, 1);
    }
    const top = shownLayers[shownLayers.length - 1];
    if (top) {
        top.cover.inert = false;
    } else {
        document.getElementById("window").inert = false;
    }
}

// The seven dialogs, built once; the session shows and closes them, and each press goes to `pressed` with the texts
// of the fields.
export function buildDialogs(root, description, pressed) {
    const closeCaption = description.closeCaption;
    return description.dialogs.map((d) => {
        const l = layer("session-dialog", d.caption, closeCaption);
        l.box.id = d.caption;
        l.box.style.setProperty("--w", d.outer.width);
        l.box.style.setProperty("--h", d.outer.height);
        if (d.description) {
            const describedBy = `${l.box.id}-text`;
            l.client.id = describedBy;
            l.box.setAttribute("aria-describedby", describedBy);
        }
        const built = d.controls.map(build);
        l.client.append(...built);
        const fields = [];
        d.controls.forEach((c, i) => {
            if (c.field !== undefined) {
                fields[c.field] = built[i];
            }
            if (c.button !== undefined) {
                built[i].addEventListener("click", () => pressed(d.dialog, c.button, fields.map((f) => f.value)));
            }
        });
        l.close.addEventListener("click", () => pressed(d.dialog, description.closeBox, fields.map((f) => f.value)));
        // Enter works only the button that has the focus, as a click; in a field it does nothing, nor does Esc.
        l.box.addEventListener("keydown", (event) => {
            if (event.key === "Enter" || event.key === "Escape") {
                if (event.key === "Enter" && event.target.tagName === "BUTTON" && event.target !== l.close) {
                    event.target.click();
                }
                event.preventDefault();
            }
        });
        root.append(l.cover);
        const setTexts = (texts) => {
            texts.forEach((t, i) => {
                fields[i].value = t;
            });
        };
        return {
            show(texts, focus) {
                setTexts(texts);
                showLayer(l);
                this.focus(focus);
            },
            focus(index) {
                built[index].focus();
                if (built[index].select) {
                    built[index].select();
                }
            },
            fields: setTexts,
            close() {
                hideLayer(l);
            },
        };
    });
}

// A message box with its text and "OK", over whatever stands; resolves once it has closed.
export function showMessage(root, caption, text, okCaption, closeCaption, kind) {
    const l = layer(`message ${kind}`, caption, closeCaption);
    l.box.id = caption;
    l.box.setAttribute("role", "alertdialog");
    const message = element("p", "message-text", text);
    message.id = `${l.box.getAttribute("aria-labelledby")}-text`;
    l.box.setAttribute("aria-describedby", message.id);
    const ok = element("button", "button message-ok", okCaption);
    ok.type = "button";
    l.client.append(message, ok);
    root.append(l.cover);
    showLayer(l);
    ok.focus();
    return new Promise((resolve) => {
        const close = () => {
            hideLayer(l);
            l.cover.remove();
            resolve();
        };
        ok.addEventListener("click", close);
        l.close.addEventListener("click", close);
        l.box.addEventListener("keydown", (event) => {
            if (event.key === "Escape") {
                close();
            }
        });
    });
}
