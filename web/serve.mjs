// SPDX-License-Identifier: GPL-3.0-or-later
// A small static server of the page's folder, for ./run.sh --web and the page's tests: every file with its type,
// nothing else. Run as a program: node web/serve.mjs FOLDER PORT [HOST].
import {createReadStream, statSync} from "node:fs";
import {createServer} from "node:http";
import {extname, join, normalize, resolve} from "node:path";
import {pathToFileURL} from "node:url";

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".css": "text/css",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
};

// Serves the folder at the port (0: a free one) of the host; resolves to the page's address and a way to stop.
export function serve(folder, port = 0, host = "127.0.0.1") {
    const root = resolve(folder);
    const server = createServer((request, response) => {
        const path = normalize(decodeURIComponent(new URL(request.url, "http://localhost").pathname));
        let file = join(root, path);
        try {
            if (!file.startsWith(root) || request.method !== "GET") {
                throw new Error("outside");
            }
            if (statSync(file).isDirectory()) {
                file = join(file, "index.html");
            }
            const size = statSync(file).size;
            response.writeHead(200, {
                "Content-Type": types[extname(file)] ?? "application/octet-stream",
                "Content-Length": size,
                "Cache-Control": "no-cache",
            });
            createReadStream(file).pipe(response);
        } catch {
            response.writeHead(404).end();
        }
    });
    return new Promise((done) => {
        server.listen(port, host, () => {
            const shownHost = host === "0.0.0.0" ? "localhost" : host;
            done({url: `http://${shownHost}:${server.address().port}/`, close: () => server.close()});
        });
    });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
    const [folder, port = "8080", host = "0.0.0.0"] = process.argv.slice(2);
    const served = await serve(folder, Number(port), host);
    console.log(`Vantora im Browser: ${served.url}`);
}
