// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless Chromium: a coup's Enter or a cell's tap to the page redrawn, the time from opening the page
// on a local server to a usable session, and the transfer size of the whole page compressed. One figure a line.
// Usage: VANTORA_NODE_MODULES=build-web/npm/node_modules node bench/web_bench.mjs [SITE] [COUPS]
import {readdirSync, readFileSync} from "node:fs";
import {join} from "node:path";
import {brotliCompressSync, constants, gzipSync} from "node:zlib";
import {answer, desktop, launch, openPage, phone} from "../web/tests/browser.mjs";
import {serve} from "../web/serve.mjs";

const site = process.argv[2] ?? "build-web/web/site";
const coups = Number(process.argv[3] ?? 1000);

function percentile(sorted, p) {
    return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

// In the page: each coup given as the player gives it (typed into the input and Enter, or a tap on a cell), the
// time from the typing until the coup display shows it and the page has been laid out anew.
function timeCoups(page, count, how) {
    return page.evaluate(async ({count, how}) => {
        const input = document.getElementById("inputBox");
        const display = document.querySelector(".grid .display");
        const times = [];
        for (let i = 0; i < count; ++i) {
            const coup = String((i * 7) % 37);
            const changed = new Promise((resolve) => {
                const watch = new MutationObserver(() => {
                    watch.disconnect();
                    resolve();
                });
                watch.observe(display, {childList: true, characterData: true, subtree: true});
            });
            const start = performance.now();
            if (how === "tap") {
                document.querySelector(`.cell[data-number="${coup}"]`).click();
            } else {
                input.value = coup;
                input.dispatchEvent(new Event("input", {bubbles: true}));
                input.dispatchEvent(new KeyboardEvent("keydown", {key: "Enter", bubbles: true}));
            }
            await changed;
            void document.body.offsetHeight; // the layout of what changed
            times.push(performance.now() - start);
        }
        return times;
    }, {count, how});
}

const server = await serve(site);
const browser = await launch();
const figures = {};
for (const [how, device] of [["enter", desktop], ["tap", phone]]) {
    const page = await openPage(await browser.newContext(device), server.url);
    await answer(page, "Fiktiver Verlust", ["-100000"], "okButton");
    // Every game on, as the windows' figure has it.
    await page.locator("#sleeperGame").check();
    await page.locator("#favouriteGame").check();
    await timeCoups(page, 50, how); // warm up
    const times = (await timeCoups(page, coups, how)).sort((a, b) => a - b);
    figures[`${how}_to_repaint_median_ms`] = percentile(times, 0.5).toFixed(3);
    figures[`${how}_to_repaint_p99_ms`] = percentile(times, 0.99).toFixed(3);
}

// Opening the page: from the navigation's start to the session's first dialog standing, ready for the player; the
// first time in a fresh profile from the server, then again from the service worker's files. Medians of 5.
const cold = [];
const warm = [];
for (let run = 0; run < 5; ++run) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    for (const times of [cold, warm]) {
        if (times === warm) {
            await page.evaluate(() => navigator.serviceWorker.ready);
        }
        await page.goto(server.url);
        await page.locator('section.dialog[id="Fiktiver Verlust"]').waitFor({state: "visible"});
        times.push(await page.evaluate(() => performance.now()));
        if (times === cold) {
            await page.evaluate(() => indexedDB.deleteDatabase("vantora"));
        }
    }
    await context.close();
}
figures.open_to_usable_ms = percentile(cold.sort((a, b) => a - b), 0.5).toFixed(1);
figures.open_to_usable_offline_cache_ms = percentile(warm.sort((a, b) => a - b), 0.5).toFixed(1);
await browser.close();
server.close();

// Every file of the page, as a server sends it compressed.
let raw = 0;
let gzip = 0;
let brotli = 0;
for (const name of readdirSync(site)) {
    const bytes = readFileSync(join(site, name));
    raw += bytes.length;
    const compressible = !name.endsWith(".png");
    gzip += compressible ? gzipSync(bytes, {level: 9}).length : bytes.length;
    brotli += compressible
        ? brotliCompressSync(bytes, {params: {[constants.BROTLI_PARAM_QUALITY]: 11}}).length : bytes.length;
}
figures.page_bytes = raw;
figures.page_gzip_bytes = gzip;
figures.page_brotli_bytes = brotli;
figures.wasm_bytes = readFileSync(join(site, "vantora.wasm")).length;
for (const [name, value] of Object.entries(figures)) {
    console.log(`${name} ${value}`);
}
