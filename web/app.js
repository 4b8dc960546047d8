// The page: a game against the engine on a chessground board, the rules kept by chess.js, the
// engine spoken to in UCI.
import { Chessground } from "./vendor/chessground/chessground.js";
import { Chess } from "./vendor/chess.js";
import { createEngine } from "./engine.js";

const $ = (id) => document.getElementById(id);
const chess = new Chess();
let engine = null;
let human = "white";
// Each go gets a number; a bestmove counts only for the latest one, so the answer of a search
// that "new game" or "take back" cut short is dropped.
let searchCount = 0;
let wanted = 0;
const answering = [];
let searchStart = null;
let benchRunning = false;

const board = Chessground($("board"), {
    movable: { free: false, showDests: true, events: { after: onHumanMove } },
    draggable: { enabled: true },
    selectable: { enabled: true },
    premovable: { enabled: false },
});

function colourOf(turn) {
    return turn === "w" ? "white" : "black";
}

function destinations() {
    const dests = new Map();
    for (const move of chess.moves({ verbose: true })) {
        if (!dests.has(move.from)) dests.set(move.from, []);
        dests.get(move.from).push(move.to);
    }
    return dests;
}

function gameOver() {
    if (chess.isCheckmate()) return `Checkmate: ${chess.turn() === "w" ? "Black" : "White"} wins.`;
    if (chess.isStalemate()) return "Stalemate: a draw.";
    if (chess.isThreefoldRepetition()) return "Draw by threefold repetition.";
    if (chess.isInsufficientMaterial()) return "Draw: neither side can mate.";
    if (chess.isDraw()) return "Draw by the fifty-move rule.";
    return null;
}

// The result that ends the move list: "*" while the game goes on.
function result() {
    if (chess.isCheckmate()) return chess.turn() === "w" ? "0-1" : "1-0";
    return chess.isGameOver() ? "1/2-1/2" : "*";
}

function show() {
    const history = chess.history({ verbose: true });
    const last = history[history.length - 1];
    const over = gameOver();
    $("promotion").hidden = true;
    const humanToMove = colourOf(chess.turn()) === human && !over;
    board.set({
        fen: chess.fen(),
        orientation: human,
        turnColor: colourOf(chess.turn()),
        lastMove: last ? [last.from, last.to] : undefined,
        check: chess.inCheck(),
        movable: { color: humanToMove ? human : undefined, dests: humanToMove ? destinations() : new Map() },
    });
    $("moves").textContent = chess.pgn({ maxWidth: 0 }).replace(/^\[.*\]\s*/gm, "").replace(/\*$/, result());
    if (over) $("status").textContent = over;
    else if (humanToMove) $("status").textContent = (chess.inCheck() ? "Check. " : "") + "Your move.";
    else $("status").textContent = (chess.inCheck() ? "Check. " : "") + "Tavol is thinking…";
}

function onHumanMove(from, to) {
    const piece = chess.get(from);
    if (piece && piece.type === "p" && (to[1] === "8" || to[1] === "1")) {
        choosePromotion(from, to);
        return;
    }
    play({ from, to });
}

function choosePromotion(from, to) {
    const panel = $("promotion");
    panel.hidden = false;
    board.set({ movable: { color: undefined } });
    for (const button of panel.querySelectorAll("button")) {
        button.onclick = () => {
            panel.hidden = true;
            play({ from, to, promotion: button.dataset.piece });
        };
    }
}

function play(move) {
    try {
        chess.move(move);
    } catch {
        $("status").textContent = "Illegal move.";
        show();
        return;
    }
    show();
    if (!gameOver()) think();
    else updateButtons();
}

// The game as the engine takes it: its first position and the moves since.
function uciPosition() {
    const history = chess.history({ verbose: true });
    const start = history.length > 0 ? history[0].before : chess.fen();
    const moves = history.map((move) => move.from + move.to + (move.promotion || "")).join(" ");
    return `position fen ${start}` + (moves ? ` moves ${moves}` : "");
}

function think() {
    engine.send(uciPosition());
    const mode = $("limit").value;
    const value = Math.max(1, parseInt($("limit-value").value, 10) || 1);
    engine.send(mode === "depth" ? `go depth ${value}` : `go movetime ${value}`);
    searchStart = new Chess(chess.fen());
    wanted = ++searchCount;
    answering.push(wanted);
    $("thinking").replaceChildren();
    updateButtons();
}

// Cuts the search short; its answer will find itself unwanted.
function abandonSearch() {
    if (wanted !== 0) engine.send("stop");
    wanted = 0;
    searchStart = null;
}

function sanLine(start, pv) {
    const position = new Chess(start.fen());
    const line = [];
    for (const uci of pv) {
        try {
            line.push(position.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] }).san);
        } catch {
            break;
        }
    }
    return line.join(" ");
}

function showInfo(words) {
    const at = (name) => words.indexOf(name);
    if (!searchStart || at("depth") < 0 || at("score") < 0 || at("pv") < 0) return;
    const sign = searchStart.turn() === "w" ? 1 : -1;
    const kind = words[at("score") + 1];
    const value = sign * parseInt(words[at("score") + 2], 10);
    const score = kind === "mate" ? `mate ${value}` : `${value >= 0 ? "+" : ""}${(value / 100).toFixed(2)}`;
    const item = document.createElement("li");
    item.textContent = `depth ${words[at("depth") + 1]}  ${score}  ${sanLine(searchStart, words.slice(at("pv") + 1))}`;
    $("thinking").append(item);
}

function onBestMove(words) {
    const id = answering.shift();
    if (id !== wanted || wanted === 0) {
        updateButtons();
        return;
    }
    wanted = 0;
    const uci = words[1];
    try {
        chess.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] });
    } catch {
        $("status").textContent = `The engine's move ${uci} is not legal here.`;
        return;
    }
    searchStart = null;
    show();
    updateButtons();
}

function onEngineLine(line) {
    const words = line.trim().split(/\s+/);
    if (benchRunning) return onBenchLine(line);
    if (words[0] === "id" && words[1] === "name") $("engine-name").textContent = words.slice(2).join(" ");
    else if (words[0] === "uciok") newGame();
    else if (words[0] === "info") showInfo(words);
    else if (words[0] === "bestmove") onBestMove(words);
}

// A game may start from the position given as ?fen= in the address.
function setUpStart() {
    const fen = new URLSearchParams(location.search).get("fen");
    chess.reset();
    if (!fen) return null;
    try {
        chess.load(fen);
        return null;
    } catch (error) {
        return `Not a position (${error.message}): the game starts from the usual one.`;
    }
}

function newGame() {
    abandonSearch();
    const refused = setUpStart();
    human = $("colour").value;
    $("thinking").replaceChildren();
    engine.send("ucinewgame");
    show();
    if (refused) $("status").textContent = refused;
    if (colourOf(chess.turn()) !== human && !gameOver()) think();
    updateButtons();
}

function takeBack() {
    abandonSearch();
    // Back to the last position where the person was to move.
    do chess.undo();
    while (chess.history().length > 0 && colourOf(chess.turn()) !== human);
    show();
    if (colourOf(chess.turn()) !== human && !gameOver()) think();
    updateButtons();
}

function updateButtons() {
    $("run-bench").disabled = answering.length > 0 || benchRunning;
    $("take-back").disabled = benchRunning || chess.history().length === 0;
    $("new-game").disabled = benchRunning;
}

function onBenchLine(line) {
    const output = $("bench-output");
    output.textContent += line + "\n";
    const match = /^(signature|nodes per second):\s*(\d+)/.exec(line);
    if (!match) return;
    if (match[1] === "signature") $("bench-nodes").textContent = match[2];
    else {
        $("bench-nps").textContent = Number(match[2]).toLocaleString("en");
        benchRunning = false;
        updateButtons();
    }
}

function runBench() {
    benchRunning = true;
    $("bench-output").textContent = "";
    $("bench-nodes").textContent = "…";
    $("bench-nps").textContent = "…";
    updateButtons();
    engine.send("bench");
}

function showView(name) {
    $("play").hidden = name !== "play";
    $("about").hidden = name !== "about";
    // A hidden board measured itself as empty.
    if (name === "play") board.redrawAll();
}

$("show-play").onclick = () => showView("play");
$("show-about").onclick = () => showView("about");
$("new-game").onclick = newGame;
$("take-back").onclick = takeBack;
$("run-bench").onclick = runBench;
$("colour").onchange = newGame;
$("limit").onchange = () => ($("limit-value").value = $("limit").value === "depth" ? "8" : "1000");

engine = createEngine();
engine.onLine(onEngineLine);
engine.send("uci");
$("engine-input").textContent = engine.shared
    ? "its input comes through shared memory"
    : "the page is not cross-origin isolated, so it runs the Asyncify build, which is slower";
updateButtons();
window.tavolPage = { chess, board, get engine() { return engine; } };
