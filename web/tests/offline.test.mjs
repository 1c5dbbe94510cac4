// SPDX-License-Identifier: GPL-3.0-or-later
// Offline and installable: once opened, the page starts again with the network off, its service worker serving
// every file, and its manifest names what a home screen needs.
import assert from "node:assert/strict";
import {test} from "node:test";
import {answer, launch, openPage, phone, serve, settled, shown} from "./browser.mjs";

test("a reload with the network off starts the page and resumes its session", async () => {
    const server = await serve();
    const browser = await launch();
    try {
        const context = await browser.newContext(phone);
        const page = await openPage(context, server.url);
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null || location.reload());
        await answer(page, "Fiktiver Verlust", ["900"], "okButton").catch(() => {});
        await page.locator('.cell[data-number="19"]').tap();
        await settled(page);
        await context.setOffline(true);
        server.close();
        await page.reload();
        await page.waitForSelector("body[data-ready]");
        await settled(page);
        assert.equal((await shown(page)).history[0], "19");

        const manifest = await page.evaluate(async () =>
            (await fetch(document.querySelector('link[rel="manifest"]').href)).json());
        assert.equal(manifest.display, "standalone");
        assert.equal(manifest.orientation, "portrait");
        assert.ok(manifest.icons.some((icon) => icon.sizes === "512x512"));
    } finally {
        await browser.close();
        server.close();
    }
});
