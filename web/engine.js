// The engine in a dedicated worker: send(line) gives it a line of input, onLine(handler) gets
// each line it prints. A cross-origin isolated page feeds it through a ring of shared memory;
// any other runs the slower Asyncify build, which takes its input in messages.
import { createRingWriter } from "./ring.mjs";

const RING_BYTES = 1 << 16;

export function sharedMemoryAvailable() {
    return typeof SharedArrayBuffer !== "undefined" && self.crossOriginIsolated === true;
}

export function createEngine(workerUrl = "engine-worker.js") {
    const worker = new Worker(workerUrl);
    const handlers = [];
    const encoder = new TextEncoder();
    let write;
    if (sharedMemoryAvailable()) {
        // control: bytes written, bytes read (both modulo 2^32), end of input.
        const control = new Int32Array(new SharedArrayBuffer(3 * 4));
        const data = new Uint8Array(new SharedArrayBuffer(RING_BYTES));
        const ring = createRingWriter(control, data);
        worker.postMessage({ control, data });
        write = (bytes) => ring.write(bytes);
    } else {
        worker.postMessage({});
        write = (bytes) => worker.postMessage({ input: bytes }, [bytes.buffer]);
    }

    worker.onmessage = (event) => {
        if (event.data.line === undefined) return;
        for (const handler of handlers) handler(event.data.line, event.data.error === true);
    };

    return {
        send(line) {
            write(encoder.encode(line + "\n"));
        },
        onLine(handler) {
            handlers.push(handler);
        },
        shared: sharedMemoryAvailable(),
        worker,
    };
}
