#!/usr/bin/env node
// Tavol's WebAssembly build as a console program: the engine runs in a worker
// thread and reads standard input from a ring of shared memory that this thread
// fills, so that it can poll its input during a search as the native engine
// polls a pipe. Arguments, exit code and files are the native program's.
import { Worker, isMainThread, workerData } from "node:worker_threads";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import path from "node:path";
import tty from "node:tty";
import fs from "node:fs";
import { createRingWriter } from "./ring.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const RING_BYTES = 1 << 20;

if (isMainThread) {
    // control: bytes written, bytes read (both modulo 2^32), end of input.
    const control = new Int32Array(new SharedArrayBuffer(3 * 4));
    const data = new Uint8Array(new SharedArrayBuffer(RING_BYTES));
    const terminal = [tty.isatty(0), tty.isatty(1)];
    const worker = new Worker(fileURLToPath(import.meta.url), {
        workerData: { control, data, terminal, args: process.argv.slice(2) },
        stdin: false,
        stdout: false,
        stderr: false,
    });
    worker.on("exit", (code) => process.exit(code));
    worker.on("error", (error) => {
        process.stderr.write(`tavol: ${error && error.stack ? error.stack : error}\n`);
        process.exit(1);
    });
    // xboard sends SIGINT to its engines; one fed by a pipe carries on.
    if (!terminal[0]) process.on("SIGINT", () => {});

    const ring = createRingWriter(control, data);
    process.stdin.on("data", (chunk) => ring.write(chunk));
    process.stdin.on("end", () => ring.end());
    process.stdin.on("error", () => ring.end());
} else {
    globalThis.tavolHost = workerData;
    // Node leaves a piped standard output non-blocking: a write that finds the pipe full fails
    // with EAGAIN, and a slow reader would lose output. The engine's writes wait instead.
    const writeSync = fs.writeSync;
    const pause = new Int32Array(new SharedArrayBuffer(4));
    fs.writeSync = function (...args) {
        for (;;) {
            try {
                return writeSync.apply(fs, args);
            } catch (error) {
                if (error.code !== "EAGAIN") throw error;
                Atomics.wait(pause, 0, 0, 1);
            }
        }
    };
    // The loader is run with a Module of ours (a require() would hide it behind the loader's
    // own declaration), which gives it the module's bytes: the loader of Debian's emscripten
    // would fetch() the path, which Node's fetch does not take.
    const Module = {
        arguments: workerData.args,
        thisProgram: "tavol",
        wasmBinary: fs.readFileSync(path.join(here, "tavol.wasm")),
    };
    const loader = fs.readFileSync(path.join(here, "tavol.js"), "utf8");
    new Function("Module", "require", "__dirname", "__filename", loader)(
        Module, createRequire(import.meta.url), here, path.join(here, "tavol.js"));
}
