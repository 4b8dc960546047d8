#!/usr/bin/env node
// The page's engine in headless chromium, for bench/wasm_speed.py: serves SITE (a folder made by
// web/build.sh) with web/server.mjs, cross-origin isolated or --plain, and prints one JSON line:
// the About view's bench (nodes, nodes per second), the nodes per second of a game's search (go
// depth 13 from the start, which polls its input), and the milliseconds from sending "stop" after
// a second of "go infinite" to the bestmove line, as the page's worker delivers it.
// Usage: node bench/page_bench.mjs SITE [--plain]
import { spawn, execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const puppeteer = createRequire(path.join(root, "web/package.json"))("puppeteer-core");
const site = process.argv[2];
const plain = process.argv.includes("--plain");

const server = spawn(process.execPath, [path.join(root, "web/server.mjs"), site, "0", ...(plain ? ["--plain"] : [])],
    { stdio: ["ignore", "pipe", "inherit"] });
const url = await new Promise((resolve, reject) => {
    server.stdout.on("data", (chunk) => {
        const match = /http:\/\/[\d.:]+\//.exec(chunk.toString());
        if (match) resolve(match[0]);
    });
    server.on("exit", () => reject(new Error("the server ended")));
});
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavol-chromium-"));
const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const chromium = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, protocolTimeout: 600000 });
try {
    const page = await browser.newPage();
    page.setDefaultTimeout(600000);
    await page.goto(url);
    await page.waitForFunction(() => document.getElementById("status").textContent === "Your move.");
    await page.click("#show-about");
    await page.click("#run-bench");
    await page.waitForFunction(() => /^\d+$/.test(document.getElementById("bench-nps").textContent.replace(/,/g, "")));
    const result = await page.evaluate(() => ({
        nodes: Number(document.getElementById("bench-nodes").textContent),
        nps: Number(document.getElementById("bench-nps").textContent.replace(/,/g, "")),
    }));
    // The bench reads no input; a game's search polls it (the Asyncify build yields there).
    result.search_nps = await page.evaluate(() => new Promise((resolve) => {
        const engine = window.tavolPage.engine;
        let done = false;
        let last = null;
        engine.onLine((line) => {
            if (done) return;
            const match = / nodes (\d+) time (\d+)/.exec(line);
            if (match) last = match;
            if (line.startsWith("bestmove")) {
                done = true;
                resolve(Math.round((1000 * Number(last[1])) / Number(last[2])));
            }
        });
        engine.send("position startpos");
        engine.send("go depth 13");
    }));
    result.stop_ms = await page.evaluate(() => new Promise((resolve) => {
        const engine = window.tavolPage.engine;
        let sent = null;
        engine.onLine((line) => {
            if (sent !== null && line.startsWith("bestmove")) resolve(performance.now() - sent);
        });
        engine.send("position startpos");
        engine.send("go infinite");
        setTimeout(() => {
            sent = performance.now();
            engine.send("stop");
        }, 1000);
    }));
    console.log(JSON.stringify(result));
} finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
}
