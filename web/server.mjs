#!/usr/bin/env node
// A static server for the page, for development and tests: 127.0.0.1 only, with the headers that
// make the page cross-origin isolated (SharedArrayBuffer needs them), unless --plain.
// Usage: node server.mjs ROOT [PORT] [--plain]   (PORT 0 takes a free one)
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const args = process.argv.slice(2);
const plain = args.includes("--plain");
const [root = ".", port = "8026"] = args.filter((arg) => arg !== "--plain");
const rootDir = path.resolve(root);
const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".json": "application/json",
};

const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    let file = path.join(rootDir, path.normalize(decodeURIComponent(url.pathname)));
    if (!file.startsWith(rootDir)) {
        response.writeHead(403).end();
        return;
    }
    if (file.endsWith(path.sep)) file = path.join(file, "index.html");
    fs.readFile(file, (error, body) => {
        if (error) {
            response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
            return;
        }
        const headers = {
            "Content-Type": types[path.extname(file)] || "application/octet-stream",
            "Cache-Control": "no-cache",
        };
        if (!plain) {
            headers["Cross-Origin-Opener-Policy"] = "same-origin";
            headers["Cross-Origin-Embedder-Policy"] = "require-corp";
        }
        response.writeHead(200, headers).end(body);
    });
});
server.listen(Number(port), "127.0.0.1", () => {
    console.log(`Tavol's page: http://127.0.0.1:${server.address().port}/`);
});
