// SPDX-License-Identifier: GPL-3.0-or-later
// A player's evening on a phone-sized touch screen: the Hub on, 70 real coups of examples/tisch-1.txt tapped, every
// dialog answered as it comes ("Weiterspielen" at the limits), the page reloaded while the first limit dialog waits, and the
// journal exported at the end: vantora-replay of it gives the balance the page shows.
import assert from "node:assert/strict";
import {readFileSync} from "node:fs";
import {test} from "node:test";
import {answer, idle, launch, openPage, phone, replay, serve, shots, shown, topLayer, waitDialog}
    from "./browser.mjs";

test("70 coups tapped, the limits answered, a reload inside a dialog, the export replayed", async () => {
    const coups = readFileSync(`${process.env.VANTORA_SOURCE}/examples/tisch-1.txt`, "utf8").trim().split(/\s+/)
        .slice(0, 70);
    const server = await serve();
    const browser = await launch();
    try {
        const context = await browser.newContext({...phone, acceptDownloads: true});
        const page = await openPage(context, server.url);
        await answer(page, "Fiktiver Verlust", ["1000"], "okButton");
        await page.locator("#sleeperGame").tap();
        await page.locator("#favouriteGame").tap();
        await page.locator("#hubButton").tap();
        await answer(page, "Hub", ["40", "20"], "okButton");
        const answered = [];
        let reloaded = false;
        for (const coup of coups) {
            await page.locator(`.cell[data-number="${coup}"]`).tap();
            await idle(page);
            for (let top = await topLayer(page); top !== null; top = await topLayer(page)) {
                if (!reloaded && (top === "Beenden mit Gewinn" || top === "Verlustbegrenzung")) {
                    await page.screenshot({path: `${shots}/screenshot-web-phone-dialog.png`});
                    await page.reload();
                    await page.waitForSelector("body[data-ready]");
                    await idle(page);
                    assert.equal(await topLayer(page), top);
                    reloaded = true;
                }
                answered.push(top);
                await answer(page, top, [], top === "Fiktiver Verlust" || top === "Hub" ? "okButton"
                    : "weiterspielenButton");
                await idle(page);
            }
        }
        assert.ok(reloaded, `a limit dialog came: ${answered}`);
        const figures = await shown(page);
        await page.screenshot({path: `${shots}/screenshot-web-phone-walk.png`});

        await page.locator(".menu-title", {hasText: "Datei"}).tap();
        const [download] = await Promise.all([page.waitForEvent("download"), page.locator("#exportJournal").tap()]);
        const exported = readFileSync(await download.path(), "utf8");
        // Every coup once, whatever the reload did.
        assert.deepEqual(exported.split("\n").filter((line) => /^\d+$/.test(line)), coups);
        const records = replay(exported, "--format", "jsonl").out.trim().split("\n");
        const last = JSON.parse(records.at(-1)).displays;
        assert.deepEqual([last.start, last.stake, last.win, last.balance, last.coup],
            [...figures.bankroll, figures.coup]);
    } finally {
        await browser.close();
        server.close();
    }
});
