// SPDX-License-Identifier: GPL-3.0-or-later
// The page's two layouts from the windows' description: the classic window for a desktop browser, where every
// control stands at its place, and the phone, where the 37 cells are the input, every target is large enough for a
// finger, nothing reaches past a narrow screen, and the numbers keep their colours in light and dark.
import assert from "node:assert/strict";
import {test} from "node:test";
import {answer, desktop, enter, idle, launch, openPage, phone, serve, settled, shots, shown, waitDialog}
    from "./browser.mjs";

const server = await serve();
const browser = await launch();
test.after(async () => {
    await browser.close();
    server.close();
});

test("the classic window places every control of the description and shows its captions", async () => {
    const page = await openPage(await browser.newContext(desktop), server.url);
    await answer(page, "Fiktiver Verlust", ["900"], "okButton");
    for (const coup of ["1", "2", "3", "4", "5", "3"]) {
        await enter(page, coup);
    }
    await answer(page, "Fiktiver Verlust", [], "okButton");
    await page.locator("#hubButton").click();
    await waitDialog(page, "Hub");
    await page.screenshot({path: `${shots}/screenshot-web-desktop.png`});
    const places = await page.evaluate(() => {
        const client = document.querySelector(".window .client").getBoundingClientRect();
        return ["inputBox", "resetButton", "hubButton"].map((name) => {
            const r = document.querySelector(`[data-name="${name}"]`).getBoundingClientRect();
            return [name, Math.round(r.x - client.x), Math.round(r.y - client.y), Math.round(r.width),
                Math.round(r.height)];
        });
    });
    // The places of layout/window_layout.h, in CSS pixels from the client area's corner.
    assert.deepEqual(places, [["inputBox", 67, 8, 33, 21], ["resetButton", 112, 6, 65, 25],
        ["hubButton", 112, 34, 65, 25]]);
    const texts = await page.evaluate(() => document.body.innerText);
    for (const caption of ["Eingabe", "Reset", "Hub ein", "Vantora", "Restanten setzen", "Favoriten setzen",
        "Anfangssaldo:", "Einsatz Coup:", "Gewinn:", "Saldo Neu:", "Coup:", "Datei", "Info", "Maximalverlust:",
        "Gewinnziel:", "OK"]) {
        assert.ok(texts.includes(caption), caption);
    }
});

test("on a phone a tap on a cell plays its number, and a typed text that is no number shows its message", async () => {
    const context = await browser.newContext(phone);
    const page = await openPage(context, server.url);
    await answer(page, "Fiktiver Verlust", ["900"], "okButton");
    for (const n of [17, 0, 36, 5]) {
        await page.locator(`.cell[data-number="${n}"]`).tap();
    }
    await settled(page);
    assert.deepEqual((await shown(page)).history.slice(0, 5), ["5", "36", "0", "17", "--"]);
    assert.equal((await shown(page)).coup, "4");

    await enter(page, "1x");
    const message = await waitDialog(page, "vantora");
    assert.match(await message.innerText(), /1x/);
    await message.locator(".message-ok").tap();
    await settled(page);
    // The text stays in the input, selected, so that the next coup replaces it.
    assert.deepEqual(await page.evaluate(() => {
        const input = document.getElementById("inputBox");
        return [input.value, input.selectionStart, input.selectionEnd, document.activeElement === input];
    }), ["1x", 0, 2, true]);
    await page.screenshot({path: `${shots}/screenshot-web-phone.png`});
});

test("a digit typed on a button starts the next coup in the input, and Enter there plays it", async () => {
    const page = await openPage(await browser.newContext(desktop), server.url);
    await answer(page, "Fiktiver Verlust", ["900"], "okButton");
    await page.locator("#resetButton").focus();
    await page.keyboard.type("24");
    await idle(page);
    assert.deepEqual(await page.evaluate(() => [document.activeElement.id, document.getElementById("inputBox").value]),
        ["inputBox", "24"]);
    await page.keyboard.press("Enter");
    await idle(page);
    assert.equal((await shown(page)).history[0], "24");
});

test("the menu bar works by the keyboard: F10, the arrows, Enter", async () => {
    const page = await openPage(await browser.newContext(desktop), server.url);
    await answer(page, "Fiktiver Verlust", ["900"], "okButton");
    await page.keyboard.press("F10");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Enter");
    await waitDialog(page, "Fiktiver Verlust");
    await answer(page, "Fiktiver Verlust", ["800"], "okButton");
    // Back in the input, ready for the next coup.
    assert.equal(await page.evaluate(() => document.activeElement.id), "inputBox");
});

test("every target of the phone layout is at least 44 by 44 and nothing is wider than the screen", async () => {
    for (const width of [360, 390]) {
        const page = await openPage(await browser.newContext({...phone, viewport: {width, height: 780}}), server.url);
        await answer(page, "Fiktiver Verlust", ["900"], "okButton");
        const small = await page.evaluate(() => [...document.querySelectorAll(
            ".window button, .window input, .window .check-box")]
            .filter((e) => e.offsetParent !== null && !e.closest(".check-box, .menu-popup") || e.matches(".check-box"))
            .map((e) => [e.id || e.dataset.name || e.textContent, e.getBoundingClientRect()])
            .filter(([, r]) => r.width < 44 || r.height < 44)
            .map(([name, r]) => `${name} ${r.width}x${r.height}`));
        assert.deepEqual(small, [], `at ${width} px`);
        assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width);
    }
});

test("the numbers keep their colours in the dark as in the light", async () => {
    const colours = [];
    for (const colorScheme of ["light", "dark"]) {
        const page = await openPage(await browser.newContext({...phone, colorScheme}), server.url);
        await answer(page, "Fiktiver Verlust", ["900"], "okButton");
        colours.push(await page.evaluate(() => [0, 1, 2].map((n) =>
            getComputedStyle(document.querySelector(`.cell[data-number="${n}"]`)).backgroundColor)));
        if (colorScheme === "dark") {
            await page.screenshot({path: `${shots}/screenshot-web-phone-dark.png`});
        }
    }
    assert.deepEqual(colours[0], ["rgb(0, 128, 0)", "rgb(255, 0, 0)", "rgb(0, 0, 0)"]);
    assert.deepEqual(colours[1], colours[0]);
});
