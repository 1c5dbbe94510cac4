// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's tests share: a static server of the built page on the loopback, Debian's Chromium driven headless
// by playwright-core (installed by npm from the lock file into the build folder, named by VANTORA_NODE_MODULES), and
// the steps a player takes.
import {execFileSync, spawnSync} from "node:child_process";
import {createRequire} from "node:module";
import {join, resolve} from "node:path";
import {serve as serveFolder} from "../serve.mjs";

const require = createRequire(join(resolve(process.env.VANTORA_NODE_MODULES ?? "."), "/"));
const {chromium} = require("playwright-core");

export const site = process.env.VANTORA_SITE;

// The built page on the loopback at a free port.
export const serve = (folder = site) => serveFolder(folder);

// The Chromium on PATH, or the one VANTORA_CHROMIUM names.
export function chromiumPath() {
    return process.env.VANTORA_CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
}

// Chromium headless, kept off the network but for the loopback; each context is a fresh profile.
export function launch() {
    return chromium.launch({
        executablePath: chromiumPath(),
        headless: true,
        args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync"],
    });
}

export const phone = {viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true, deviceScaleFactor: 2};
export const desktop = {viewport: {width: 1280, height: 800}};

// Opens the page and waits until the session has started (its first dialog, or the window, stands).
export async function openPage(context, url) {
    const page = await context.newPage();
    page.on("pageerror", (error) => console.error("page error:", error));
    await page.goto(url);
    await page.waitForSelector("body[data-ready]");
    return page;
}

// The dialog that stands on top, by its caption.
export function dialog(page, caption) {
    return page.locator(`section.dialog[id="${caption}"]`);
}

export async function waitDialog(page, caption) {
    await dialog(page, caption).waitFor({state: "visible"});
    return dialog(page, caption);
}

export async function answer(page, caption, texts, button) {
    const d = await waitDialog(page, caption);
    const fields = d.locator("input.field");
    for (let i = 0; i < texts.length; ++i) {
        await fields.nth(i).fill(texts[i]);
    }
    await d.locator(`[data-name="${button}"]`).click();
    await idle(page);
}

// Types a coup into the input and presses Enter.
export async function enter(page, text) {
    const input = page.locator("#inputBox");
    await input.fill(text);
    await input.press("Enter");
}

// What the page shows: the figures and the coups, for comparisons.
export function shown(page) {
    return page.evaluate(() => ({
        coup: document.querySelector(".grid .display").textContent,
        bankroll: [...document.querySelectorAll(".bankroll .display")].map((e) => e.textContent),
        history: [...document.querySelectorAll(".permanence .display")].map((e) => e.textContent),
        bets: [...document.querySelectorAll(".cell.bet")].map((e) => Number(e.dataset.number)),
    }));
}

// Waits until the page has carried out every call made so far.
export async function idle(page) {
    await page.waitForFunction(() => document.body.dataset.ready && !document.body.dataset.busy);
}

// The caption of the dialog or message on top, if one stands.
export function topLayer(page) {
    return page.evaluate(() => [...document.querySelectorAll(".layer:not([hidden]) section")].at(-1)?.id ?? null);
}

// The captions of the dialogs and messages standing, the one on top last.
export function standing(page) {
    return page.evaluate(() => [...document.querySelectorAll(".layer:not([hidden]) section")].map((e) => e.id));
}

// Waits until no call runs and no layer stands.
export async function settled(page) {
    await page.waitForFunction(() => document.querySelectorAll(".layer:not([hidden])").length === 0);
    await idle(page);
}

// Picks the menu's item by its caption, opening its menu first.
export async function menuCommand(page, menuCaption, itemCaption) {
    await page.locator(".menu-title", {hasText: menuCaption}).click();
    await page.locator(".menu-item", {hasText: itemCaption}).click();
}

// The journal the page writes, as the storage holds it.
export function keptJournal(page) {
    return page.evaluate(async () => {
        const db = await new Promise((resolve, reject) => {
            const open = indexedDB.open("vantora");
            open.onsuccess = () => resolve(open.result);
            open.onerror = () => reject(open.error);
        });
        const get = (store, key) => new Promise((resolve) => {
            const r = db.transaction(store).objectStore(store).get(key);
            r.onsuccess = () => resolve(r.result);
        });
        const current = await get("marks", "current");
        const journal = current ? await get("journals", current) : undefined;
        db.close();
        return journal ? {name: current, text: new TextDecoder().decode(journal.bytes)} : null;
    });
}

// vantora-replay of a journal's text from standard input: its records and what it said on standard error.
export function replay(text, ...options) {
    const result = spawnSync(process.env.VANTORA_REPLAY, [...options, "-"], {input: text, encoding: "utf8"});
    return {out: result.stdout, err: result.stderr, status: result.status};
}

// The folder for the screenshots, which the build keeps.
export const shots = process.env.VANTORA_SHOTS ?? ".";
