// SPDX-License-Identifier: GPL-3.0-or-later
// A journal as a file of the player's: saved from the page (the same bytes as in the storage, a script that
// vantora-replay replays) and picked to be imported.

export function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], {type: "text/plain"}));
    const a = document.createElement("a");
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
}

export function pickFile(suffix) {
    return new Promise((resolve) => {
        const input = document.createElement("input");
        input.type = "file";
        input.accept = `${suffix},text/plain`;
        input.addEventListener("change", async () => {
            const file = input.files[0];
            resolve(file ? {name: file.name, bytes: new Uint8Array(await file.arrayBuffer())} : null);
        });
        input.addEventListener("cancel", () => resolve(null));
        input.click();
    });
}
