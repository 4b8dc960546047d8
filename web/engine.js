// The engine in a dedicated worker: send(line) gives it a line of input, onLine(handler) gets
// each line it prints. Needs a cross-origin isolated page (SharedArrayBuffer).
import { createRingWriter } from "./ring.mjs";

const RING_BYTES = 1 << 16;

export function engineAvailable() {
    return typeof SharedArrayBuffer !== "undefined" && self.crossOriginIsolated === true;
}

export function createEngine(workerUrl = "engine-worker.js") {
    // control: bytes written, bytes read (both modulo 2^32), end of input.
    const control = new Int32Array(new SharedArrayBuffer(3 * 4));
    const data = new Uint8Array(new SharedArrayBuffer(RING_BYTES));
    const worker = new Worker(workerUrl);
    const handlers = [];
    const encoder = new TextEncoder();
    const ring = createRingWriter(control, data);

    worker.onmessage = (event) => {
        if (event.data.line === undefined) return;
        for (const handler of handlers) handler(event.data.line, event.data.error === true);
    };
    worker.postMessage({ control, data });

    return {
        send(line) {
            ring.write(encoder.encode(line + "\n"));
        },
        onLine(handler) {
            handlers.push(handler);
        },
        worker,
    };
}
