// Standard input from the ring of shared memory the host makes as globalThis.tavolHost: control
// holds the bytes written and read so far (each counted modulo 2^32) and the end-of-input flag;
// data holds the bytes, at their count modulo its length (wasm/ring.mjs writes it).
mergeInto(LibraryManager.library, {
    tavol_host_input_waiting: function () {
        const control = globalThis.tavolHost.control;
        return (Atomics.load(control, 0) !== Atomics.load(control, 1) || Atomics.load(control, 2)) ? 1 : 0;
    },

    tavol_host_read_input: function (buffer, size) {
        const host = globalThis.tavolHost;
        const control = host.control;
        const data = host.data;
        for (;;) {
            const written = Atomics.load(control, 0);
            const read = Atomics.load(control, 1);
            const waiting = (written - read) >>> 0;
            if (waiting > 0) {
                const n = Math.min(waiting, size);
                for (let i = 0; i < n; i++)
                    HEAPU8[buffer + i] = data[((read + i) >>> 0) % data.length];
                Atomics.store(control, 1, (read + n) | 0);
                Atomics.notify(control, 1);
                return n;
            }
            if (Atomics.load(control, 2))
                return 0;
            Atomics.wait(control, 0, written, 1000);
        }
    },

    tavol_host_is_terminal: function (fd) {
        return globalThis.tavolHost.terminal[fd] ? 1 : 0;
    },
});
