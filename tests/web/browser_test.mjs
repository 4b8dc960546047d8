// The page in Debian's chromium, headless, served by web/server.mjs: the bench view's node count
// is the native engine's signature; in the play view e2 shows its two destinations, an illegal
// move is refused, e2-e4 gets a legal reply on the board with thinking lines; "take back" and "new
// game" during a search ignore its answer; no page error. All of it twice: cross-origin isolated
// (the ring build) and not (the Asyncify build). Then, from positions given as ?fen=, the
// person's promotion, the engine's, and the end of the game announced.
// Usage: node browser_test.mjs SITE-FOLDER SIGNATURE SCREENSHOT.png (screenshot-mate.png beside it)
import { spawn, execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const require = createRequire(path.join(root, "web/package.json"));
const puppeteer = require("puppeteer-core");
const { Chess } = await import(path.join(root, "web/node_modules/chess.js/dist/esm/chess.js"));
const [site, signature, screenshot] = process.argv.slice(2);
const LONG = 120000;

let failures = 0;
function check(condition, what) {
    console.log(`${condition ? "ok" : "FAIL"}: ${what}`);
    if (!condition) failures++;
}

function startServer(plain) {
    const args = [path.join(root, "web/server.mjs"), site, "0"];
    if (plain) args.push("--plain");
    const server = spawn(process.execPath, args, { stdio: ["ignore", "pipe", "inherit"] });
    return new Promise((resolve, reject) => {
        server.stdout.on("data", (chunk) => {
            const match = /http:\/\/[\d.:]+\//.exec(chunk.toString());
            if (match) resolve({ server, url: match[0] });
        });
        server.on("exit", () => reject(new Error("the server ended")));
    });
}

// Squares are clicked at their place on the board, as a person would.
async function clickSquare(page, square) {
    const box = await (await page.$("cg-board")).boundingBox();
    const white = await page.evaluate(() => window.tavolPage.board.state.orientation === "white");
    const file = square.charCodeAt(0) - 97;
    const rank = Number(square[1]) - 1;
    const x = white ? file : 7 - file;
    const y = white ? 7 - rank : rank;
    await page.mouse.click(box.x + ((x + 0.5) * box.width) / 8, box.y + ((y + 0.5) * box.height) / 8);
}

const chromium = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavol-chromium-"));
const browserArgs = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
if (process.getuid && process.getuid() === 0) browserArgs.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: browserArgs,
    protocolTimeout: 300000 });
const servers = [];

// Opens the page and waits until the person is to move (or the engine's move was refused).
async function openPage(url) {
    const page = await browser.newPage();
    page.setDefaultTimeout(LONG);
    await page.setViewport({ width: 1100, height: 760 });
    const errors = [];
    page.on("pageerror", (error) => errors.push(String(error)));
    page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
    await page.goto(url);
    await page.waitForFunction(() => {
        const said = document.getElementById("status").textContent;
        return said === "Your move." || said.startsWith("The engine's move");
    });
    return { page, errors };
}

// The bench view and the first moves, on a page fed through shared memory or through messages.
async function checkPlay(url, kind, picture) {
    const { page, errors } = await openPage(url);
    const shared = await page.evaluate(() => window.tavolPage.engine.shared);
    check(shared === (kind === "isolated"), `${kind}: the engine's input ${shared ? "is shared memory" : "comes in messages"}`);

    await page.click("#show-about");
    await page.click("#run-bench");
    await page.waitForFunction(() => /^\d+$/.test(document.getElementById("bench-nps").textContent.replace(/,/g, "")),
        { timeout: 600000 });
    const nodes = await page.$eval("#bench-nodes", (element) => element.textContent);
    const nps = await page.$eval("#bench-nps", (element) => element.textContent);
    check(nodes === signature, `${kind}: the bench's node count ${nodes} is the native ${signature} (${nps} nodes per second)`);

    await page.click("#show-play");
    await clickSquare(page, "e2");
    // The board draws at the next animation frame.
    await page.waitForSelector("cg-board square.move-dest");
    const marked = await page.$$eval("cg-board square.move-dest", (squares) => squares.length);
    check(marked === 2, `${kind}: a click on e2 marks ${marked} destinations`);
    await clickSquare(page, "e5");
    const refused = await page.evaluate(() => window.tavolPage.chess.history().length === 0 &&
        window.tavolPage.board.state.pieces.get("e2")?.role === "pawn" && !window.tavolPage.board.state.pieces.get("e5"));
    check(refused, `${kind}: e2-e5 is refused`);

    await clickSquare(page, "e2");
    await clickSquare(page, "e4");
    await page.waitForFunction(() => window.tavolPage.chess.history().length === 2);
    const history = await page.evaluate(() => window.tavolPage.chess.history({ verbose: true }).map((move) => move.lan));
    const game = new Chess();
    let legal = true;
    for (const move of history) {
        try {
            game.move(move);
        } catch {
            legal = false;
        }
    }
    check(legal && history[0] === "e2e4", `${kind}: e2-e4 gets the legal reply ${history[1]}`);
    const shown = await page.evaluate(() => {
        const { chess, board } = window.tavolPage;
        return board.getFen() === chess.fen().split(" ")[0];
    });
    check(shown, `${kind}: the board shows the position after the reply`);
    const thinking = await page.$$eval("#thinking li", (items) => items.map((item) => item.textContent));
    check(thinking.length >= 3, `${kind}: ${thinking.length} thinking lines, the last: ${thinking[thinking.length - 1]}`);
    if (picture) await saveScreenshot(page, picture);
    check(errors.length === 0, `${kind}: no page error${errors.length ? ": " + errors.join("; ") : ""}`);
    await page.close();
}

async function saveScreenshot(page, file) {
    // The last move's animation ends first.
    await new Promise((resolve) => setTimeout(resolve, 500));
    await page.screenshot({ path: file });
    console.log(`screenshot: ${file}`);
}

function withFen(url, fen) {
    return `${url}?fen=${encodeURIComponent(fen)}`;
}

// Whether the page and its board are at the position, with the person to move.
function atPosition(page, fen) {
    return page.evaluate((fen) => {
        const { chess, board } = window.tavolPage;
        return chess.fen() === fen && board.getFen() === fen.split(" ")[0] &&
            document.getElementById("status").textContent === "Your move.";
    }, fen);
}

// The person promotes: the chooser appears, and the piece chosen (a knight) is the one that lands.
async function checkPromotion(url) {
    const { page, errors } = await openPage(withFen(url, "8/P7/8/8/8/8/k7/7K w - - 0 1"));
    await clickSquare(page, "a7");
    await clickSquare(page, "a8");
    await page.waitForSelector("#promotion:not([hidden])");
    await page.click('#promotion button[data-piece="n"]');
    const landed = await page.evaluate(() => {
        const { chess, board } = window.tavolPage;
        const first = chess.history({ verbose: true })[0];
        return first && first.lan === "a7a8n" && board.state.pieces.get("a8")?.role === "knight";
    });
    check(landed, "the person's promotion: the chooser's knight lands on a8");
    check(errors.length === 0, `promotion: no page error${errors.length ? ": " + errors.join("; ") : ""}`);
    await page.close();
}

// The engine (Black) promotes at once from the position given; the board shows its new piece.
async function checkEnginePromotion(url) {
    const { page, errors } = await openPage(withFen(url, "8/8/8/8/8/7K/p7/7k b - - 0 1"));
    const shown = await page.evaluate(() => {
        const { chess, board } = window.tavolPage;
        const move = chess.history({ verbose: true })[0];
        if (!move) return null;
        const piece = board.state.pieces.get(move.to);
        const roles = { q: "queen", r: "rook", b: "bishop", n: "knight" };
        return move.promotion !== undefined && piece?.color === "black" && piece?.role === roles[move.promotion] &&
            board.getFen() === chess.fen().split(" ")[0] ? move.san : null;
    });
    check(shown !== null, `the engine's promotion ${shown} is on the board`);
    check(errors.length === 0, `engine's promotion: no page error${errors.length ? ": " + errors.join("; ") : ""}`);
    await page.close();
}

// The person's move ends the game; the page says how, and the move can still be taken back.
async function checkGameEnd(url) {
    const cases = [
        { fen: "6k1/5ppp/8/8/8/8/8/R6K w - - 0 1", move: ["a1", "a8"], status: "Checkmate: White wins.", list: "1. Ra8# 1-0" },
        { fen: "7k/8/6Q1/8/8/8/8/K7 w - - 0 1", move: ["g6", "f7"], status: "Stalemate: a draw.", list: "1. Qf7 1/2-1/2" },
    ];
    for (const { fen, move, status, list } of cases) {
        const { page, errors } = await openPage(withFen(url, fen));
        await clickSquare(page, move[0]);
        await clickSquare(page, move[1]);
        await page.waitForFunction((status) => document.getElementById("status").textContent === status,
            { timeout: 5000 }, status).catch(() => {});
        const said = await page.$eval("#status", (element) => element.textContent);
        check(said === status, `${move.join("-")} ends the game: "${said}"`);
        const moves = await page.$eval("#moves", (element) => element.textContent.trim());
        check(moves === list, `after ${move.join("-")} the move list ends with the result: "${moves}"`);
        const undoable = await page.$eval("#take-back", (button) => !button.disabled);
        check(undoable, `after ${move.join("-")} the move can be taken back`);
        if (status.startsWith("Checkmate") && screenshot) await saveScreenshot(page, path.join(path.dirname(screenshot), "screenshot-mate.png"));
        check(errors.length === 0, `game end: no page error${errors.length ? ": " + errors.join("; ") : ""}`);
        await page.close();
    }
}

// "Take back" or "new game" while the engine thinks about its reply (for a minute): the search's
// answer, which comes at once, is not played.
async function checkAbandonedSearches(url, kind) {
    const start = new Chess().fen();
    for (const button of ["#take-back", "#new-game"]) {
        const { page, errors } = await openPage(url);
        await page.$eval("#limit-value", (element) => (element.value = "60000"));
        await page.evaluate(() => {
            window.engineLines = [];
            window.tavolPage.engine.onLine((line) => window.engineLines.push(line));
        });
        await clickSquare(page, "e2");
        await clickSquare(page, "e4");
        await page.waitForSelector("#thinking li");
        await page.click(button);
        await page.waitForFunction(() => window.engineLines.some((line) => line.startsWith("bestmove")), { timeout: 10000 });
        // A reply would be played as its line comes; one more frame for the board.
        await new Promise((resolve) => setTimeout(resolve, 200));
        check(await atPosition(page, start), `${kind}: ${button.slice(1)} during a search ignores its answer`);
        check(errors.length === 0, `${kind}: ${button.slice(1)}: no page error${errors.length ? ": " + errors.join("; ") : ""}`);
        await page.close();
    }
}

// The Asyncify build saves the stack of its search at each yield: three seconds of a pawn ending
// (depth 20 and more, with its checks and captures) must fit the room it keeps for that.
async function checkDeepSearch(url, kind) {
    const { page, errors } = await openPage(withFen(url, "8/8/1p1k4/1P6/8/3K4/8/8 w - - 0 1"));
    await page.$eval("#limit-value", (element) => (element.value = "3000"));
    await clickSquare(page, "d3");
    await clickSquare(page, "d4");
    await page.waitForFunction(() => window.tavolPage.chess.history().length === 2, { timeout: 20000 }).catch(() => {});
    const depth = await page.$$eval("#thinking li", (items) => items.length);
    const replied = await page.evaluate(() => window.tavolPage.chess.history().length === 2);
    check(replied && errors.length === 0, `${kind}: a deep search (depth ${depth}) ends with a reply${errors.length ? ", but: " + errors.join("; ") : ""}`);
    await page.close();
}

try {
    const isolated = await startServer(false);
    servers.push(isolated.server);
    await checkPlay(isolated.url, "isolated", screenshot);
    await checkAbandonedSearches(isolated.url, "isolated");
    await checkPromotion(isolated.url);
    await checkEnginePromotion(isolated.url);
    await checkGameEnd(isolated.url);
    const plain = await startServer(true);
    servers.push(plain.server);
    await checkPlay(plain.url, "not isolated");
    await checkAbandonedSearches(plain.url, "not isolated");
    await checkDeepSearch(plain.url, "not isolated");
} finally {
    await browser.close();
    for (const server of servers) server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
