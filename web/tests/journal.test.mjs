// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing lost in the browser: every command is kept before the next is taken, a reload resumes the session with the
// dialog that waited, Ctrl+Z and the take-back control take back, one tab writes at a time, and a journal goes out
// as a file that vantora-replay replays and comes in from a window to be resumed.
import assert from "node:assert/strict";
import {test} from "node:test";
import {answer, desktop, enter, idle, keptJournal, launch, openPage, phone, replay, serve, settled, shown,
    standing, topLayer, waitDialog} from "./browser.mjs";

const server = await serve();
const browser = await launch();
test.after(async () => {
    await browser.close();
    server.close();
});

async function started(context) {
    const page = await openPage(context, server.url);
    await answer(page, "Fiktiver Verlust", ["900"], "okButton");
    return page;
}

test("a reload while a dialog waits resumes the session to that dialog, its fields as they were typed", async () => {
    const context = await browser.newContext(phone);
    const page = await started(context);
    for (const n of ["7", "12", "30"]) {
        await page.locator(`.cell[data-number="${n}"]`).tap();
    }
    await page.locator("#hubButton").tap();
    await waitDialog(page, "Hub");
    await page.reload();
    await page.waitForSelector("body[data-ready]");
    const hub = await waitDialog(page, "Hub");
    assert.deepEqual(await hub.locator("input.field").evaluateAll((f) => f.map((e) => e.value)), ["100", "50"]);
    assert.deepEqual((await shown(page)).history.slice(0, 4), ["30", "12", "7", "--"]);
    await answer(page, "Hub", ["150", "60"], "okButton");
    await page.locator('.cell[data-number="3"]').tap();
    await settled(page);
    // The journal holds each command once, the one whose dialog waited run to its end after the reload.
    const {text} = await keptJournal(page);
    const records = replay(text, "--format", "jsonl").out.trim().split("\n").map((line) => JSON.parse(line));
    assert.deepEqual(records.map((r) => r.input).slice(-5), ["7", "12", "30", ":open hub", "3"]);
    assert.equal(records.at(-1).upper, 1060); // the goal of 60 typed after the reload, over a balance of 1000
});

test("a reload while the Hub waits inside \"Verlustbegrenzung\" shows both again, the Hub on top", async () => {
    const page = await started(await browser.newContext(phone));
    await page.locator("#hubButton").tap();
    await answer(page, "Hub", ["3", "50"], "okButton");
    for (const n of [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]) {
        await page.locator(`.cell[data-number="${n}"]`).tap();
        await idle(page);
        if (await topLayer(page) !== null) {
            break;
        }
    }
    assert.equal(await topLayer(page), "Verlustbegrenzung");
    await answer(page, "Verlustbegrenzung", [], "weiterspielenButton");
    assert.equal(await topLayer(page), "Hub");
    await page.reload();
    await page.waitForSelector("body[data-ready]");
    await idle(page);
    assert.deepEqual(await standing(page), ["Verlustbegrenzung", "Hub"]);
    assert.equal(await page.evaluate(() => document.activeElement.id), "maxLossField");
    await answer(page, "Hub", ["30", "50"], "okButton");
    assert.deepEqual(await standing(page), []);
    const {text} = await keptJournal(page);
    // The coup's answers, then the coup, once; the marks of the dialog that waited, from before and after the reload.
    assert.match(text, /:answer verlustbegrenzung weiterspielen\n(# offen: \d+\n)+:answer hub "30" "50" ok\n\d+\n$/);
    const replayed = replay(text, "--format", "jsonl");
    assert.equal(replayed.status, 0, replayed.err);
    const last = JSON.parse(replayed.out.trim().split("\n").at(-1));
    assert.deepEqual([last.displays.balance, last.displays.coup], (await shown(page)).bankroll.slice(3).concat(
        (await shown(page)).coup));
});

test("Ctrl+Z in the input and the take-back control each take back the last coup", async () => {
    const page = await started(await browser.newContext(desktop));
    for (const coup of ["4", "9", "21"]) {
        await enter(page, coup);
    }
    await page.locator("#inputBox").press("Control+z");
    await settled(page);
    assert.deepEqual((await shown(page)).history.slice(0, 3), ["9", "4", "--"]);
    await page.locator("#takeBack").click();
    await settled(page);
    assert.deepEqual((await shown(page)).history.slice(0, 2), ["4", "--"]);
    // Typing of its own in the input is undone first, by the browser, and takes nothing back.
    await page.locator("#inputBox").fill("1");
    await page.locator("#inputBox").press("Control+z");
    await settled(page);
    assert.deepEqual((await shown(page)).history.slice(0, 2), ["4", "--"]);
});

test("Ctrl+Z pressed while a slow store still holds the coup before takes that coup back", async () => {
    const page = await started(await browser.newContext(desktop));
    await enter(page, "4");
    await settled(page);
    // Each write to the storage completes 300 ms late, as on a slow phone: the keys after Enter come meanwhile.
    await page.evaluate(() => {
        const complete = Object.getOwnPropertyDescriptor(IDBTransaction.prototype, "oncomplete");
        Object.defineProperty(IDBTransaction.prototype, "oncomplete", {
            configurable: true,
            get() {
                return complete.get.call(this);
            },
            set(handler) {
                complete.set.call(this, (event) => setTimeout(() => handler(event), 300));
            },
        });
    });
    await enter(page, "17");
    await page.locator("#inputBox").press("Control+z");
    await enter(page, "8");
    await settled(page);
    assert.deepEqual((await shown(page)).history.slice(0, 3), ["8", "4", "--"]);
});

test("\"Beenden\" ends the session, and the page starts the next one, which a reload does not take back", async () => {
    const context = await browser.newContext(desktop);
    const page = await started(context);
    await enter(page, "11");
    await idle(page);
    const first = (await keptJournal(page)).name;
    await page.locator(".menu-title", {hasText: "Datei"}).click();
    await page.locator(".menu-item", {hasText: "Beenden"}).click();
    const reloaded = page.waitForEvent("load");
    await answer(page, "Beenden?", [], "beendenButton").catch(() => {});
    await reloaded;
    await waitDialog(page, "Fiktiver Verlust");
    await answer(page, "Fiktiver Verlust", ["900"], "okButton");
    const second = (await keptJournal(page)).name;
    assert.notEqual(second, first);
    assert.equal((await shown(page)).history[0], "--");
});

test("storage that fails is said once, and play goes on", async () => {
    const context = await browser.newContext(desktop);
    const page = await started(context);
    // The browser refuses every later write, as when its storage is full.
    await page.evaluate(() => {
        IDBObjectStore.prototype.put = function refuse() {
            throw new DOMException("Der Speicher ist voll.", "QuotaExceededError");
        };
    });
    await enter(page, "6");
    const warning = await waitDialog(page, "vantora");
    assert.match(await warning.innerText(), /lässt sich nicht schreiben: Der Speicher ist voll\.\s+Das Spiel geht ohne Protokoll weiter\./);
    await warning.locator(".message-ok").click();
    await enter(page, "7");
    await idle(page);
    assert.equal(await page.locator(".layer:not([hidden])").count(), 0);
    assert.deepEqual((await shown(page)).history.slice(0, 2), ["7", "6"]);
});

test("a second tab of the same page is refused while the first one writes", async () => {
    const context = await browser.newContext(desktop);
    await started(context);
    const second = await context.newPage();
    await second.goto(server.url);
    const refusal = await waitDialog(second, "vantora");
    assert.match(await refusal.innerText(), /schon in einem anderen Fenster von Vantora offen/);
    assert.equal(await second.locator('section.dialog[id="Fiktiver Verlust"]').isVisible(), false);
});

test("an exported journal replays to the page's figures, and a window's journal imported resumes", async () => {
    const context = await browser.newContext({...desktop, acceptDownloads: true});
    const page = await started(context);
    await page.locator("#sleeperGame").click();
    for (const coup of ["1", "2", "3", "4", "5", "3"]) {
        await enter(page, coup);
    }
    await answer(page, "Fiktiver Verlust", [], "okButton");
    for (const coup of ["14", "3", "33", "0"]) {
        await enter(page, coup);
    }
    await settled(page);
    const figures = await shown(page);
    await page.locator(".menu-title", {hasText: "Datei"}).click();
    const [download] = await Promise.all([page.waitForEvent("download"),
        page.locator("#exportJournal").click()]);
    const file = await download.path();
    const {readFileSync} = await import("node:fs");
    const exported = readFileSync(file, "utf8");
    assert.match(download.suggestedFilename(), /\.vantora$/);
    const last = JSON.parse(replay(exported, "--format", "jsonl").out.trim().split("\n").at(-1)).displays;
    assert.deepEqual([last.start, last.stake, last.win, last.balance], figures.bankroll);

    // Brought into a fresh browser, as from a window, it resumes to the same figures.
    const other = await browser.newContext(desktop);
    const fresh = await started(other);
    await fresh.locator(".menu-title", {hasText: "Datei"}).click();
    const [chooser] = await Promise.all([fresh.waitForEvent("filechooser"), fresh.locator("#importJournal").click()]);
    await chooser.setFiles({name: "2026-12-31_20-00-00.vantora", mimeType: "text/plain",
        buffer: Buffer.from(exported)});
    await fresh.waitForEvent("load");
    await fresh.waitForSelector("body[data-ready]");
    await settled(fresh);
    assert.deepEqual(await shown(fresh), figures);
});
