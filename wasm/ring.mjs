// The writing end of the engine's input ring, shared by its hosts (the Node program and the page).
// control: bytes written, bytes read (both modulo 2^32), end of input; data: the bytes, at their
// count modulo its length. What does not fit waits for the engine to read.
export function createRingWriter(control, data) {
    const pending = [];
    let ended = false;
    let timer = null;
    const pump = () => {
        timer = null;
        while (pending.length > 0) {
            const written = Atomics.load(control, 0);
            const free = data.length - ((written - Atomics.load(control, 1)) >>> 0);
            if (free === 0) break;
            const chunk = pending[0];
            const n = Math.min(free, chunk.length);
            for (let i = 0; i < n; i++) data[((written + i) >>> 0) % data.length] = chunk[i];
            Atomics.store(control, 0, (written + n) | 0);
            Atomics.notify(control, 0);
            if (n === chunk.length) pending.shift();
            else pending[0] = chunk.subarray(n);
        }
        if (pending.length > 0) {
            timer = setTimeout(pump, 1);
        } else if (ended) {
            // The end acts only after every byte before it.
            Atomics.store(control, 2, 1);
            Atomics.notify(control, 0);
        }
    };
    return {
        write(bytes) {
            pending.push(bytes);
            if (!timer) pump();
        },
        end() {
            ended = true;
            if (!timer) pump();
        },
    };
}
