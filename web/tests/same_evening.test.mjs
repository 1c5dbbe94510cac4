// SPDX-License-Identifier: GPL-3.0-or-later
// The evening of tests/ui/same_evening.cpp played in the page gives a journal whose records, through vantora-replay
// --format jsonl, equal the Qt window's one by one: the session start, a check box, coups with a win and a failed
// entry, a dialog from the menu, Ctrl+Z; and the Qt window's journal, imported into the page, resumes there to what the
// window showed.
import assert from "node:assert/strict";
import {spawnSync} from "node:child_process";
import {mkdtempSync, readdirSync, readFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {test} from "node:test";
import {answer, desktop, enter, idle, keptJournal, launch, menuCommand, openPage, replay, serve, settled, shown,
    waitDialog} from "./browser.mjs";

function qtEvening() {
    const folder = mkdtempSync(join(tmpdir(), "vantora-qt-evening-"));
    const source = process.env.VANTORA_SOURCE;
    const result = spawnSync(process.env.VANTORA_QT_EVENING, [], {
        encoding: "utf8",
        env: {
            ...process.env,
            VANTORA_EVENING_FOLDER: folder,
            QT_QPA_PLATFORM: `offscreen:configfile=${source}/tests/ui/screens/1280x1024.json`,
            FONTCONFIG_FILE: `${source}/tests/fonts/liberation.conf`,
            LC_ALL: "C.UTF-8",
        },
    });
    assert.equal(result.status, 0, result.stdout + result.stderr);
    const [name] = readdirSync(folder).filter((f) => f.endsWith(".vantora"));
    return readFileSync(join(folder, name), "utf8");
}

test("the evening of the Qt window, played in the page, gives the same records", async () => {
    const qt = qtEvening();
    const server = await serve();
    const browser = await launch();
    try {
        const page = await openPage(await browser.newContext(desktop), server.url);
        await answer(page, "Fiktiver Verlust", ["900"], "okButton");
        await page.locator("#sleeperGame").click();
        for (const coup of ["1", "2", "3", "4", "5"]) {
            await enter(page, coup);
        }
        await enter(page, "3");
        await answer(page, "Fiktiver Verlust", [], "okButton"); // again after the win
        await enter(page, "abc");
        const error = await waitDialog(page, "vantora");
        await error.locator(".close-box").click();
        await settled(page);
        await menuCommand(page, "Datei", "1. Anfangssaldo eingeben");
        await answer(page, "Anfangssaldo", ["2000"], "okButton");
        await enter(page, "17");
        await page.locator("#inputBox").press("Control+z");
        await enter(page, "8");
        await settled(page);

        const journal = await keptJournal(page);
        const ours = replay(journal.text, "--format", "jsonl");
        const theirs = replay(qt, "--format", "jsonl");
        assert.ok(theirs.out.length > 0);
        assert.deepEqual(ours.out.split("\n"), theirs.out.split("\n"));
        assert.equal(ours.err, theirs.err);
        // The page shows what the journal's last record says.
        const last = JSON.parse(theirs.out.trim().split("\n").at(-1));
        const balance = await page.locator(".bankroll .display").nth(3).textContent();
        assert.equal(balance, last.displays.balance);

        // The Qt window's journal, brought into a fresh browser, resumes to what the window showed.
        const other = await openPage(await browser.newContext(desktop), server.url);
        await answer(other, "Fiktiver Verlust", ["1000"], "okButton");
        await other.locator(".menu-title", {hasText: "Datei"}).click();
        const [chooser] = await Promise.all([other.waitForEvent("filechooser"), other.locator("#importJournal").click()]);
        const loaded = other.waitForEvent("load");
        await chooser.setFiles({name: "2027-01-01_20-00-00.vantora", mimeType: "text/plain", buffer: Buffer.from(qt)});
        await loaded;
        await other.waitForSelector("body[data-ready]");
        await idle(other);
        const resumed = await shown(other);
        assert.deepEqual([...resumed.bankroll, resumed.coup],
            [last.displays.start, last.displays.stake, last.displays.win, last.displays.balance, last.displays.coup]);
        assert.deepEqual(resumed.history.map((h) => (h === "--" ? 37 : Number(h))), last.history);
    } finally {
        await browser.close();
        server.close();
    }
});
