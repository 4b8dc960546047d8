// Standard input from the messages of a page that cannot share memory (it is not cross-origin
// isolated): its worker queues their bytes in globalThis.tavolHost (chunks, ended) and calls
// tavolHost.wake, when set, after each. The module is built with Asyncify: to wait for input,
// and at a poll now and then, it unwinds to the worker's event loop, where the messages come in,
// and carries on where it was.
mergeInto(LibraryManager.library, {
    $TavolQueue: {
        // The most a poll keeps the worker from its messages (ms), so what stop may take.
        yieldEvery: 5,
        nextYield: 0,
        channel: null,
        ready: function () {
            const host = globalThis.tavolHost;
            return host.chunks.length > 0 || host.ended;
        },
        take: function (buffer, size) {
            const chunks = globalThis.tavolHost.chunks;
            let n = 0;
            while (n < size && chunks.length > 0) {
                const chunk = chunks[0];
                const part = Math.min(size - n, chunk.length);
                HEAPU8.set(chunk.subarray(0, part), buffer + n);
                n += part;
                if (part === chunk.length) chunks.shift();
                else chunks[0] = chunk.subarray(part);
            }
            return n;
        },
        // After the tasks already waiting: a message to itself, which no timer clamps as it
        // clamps a chain of setTimeout(0).
        afterTasks: function (callback) {
            if (!TavolQueue.channel) TavolQueue.channel = new MessageChannel();
            TavolQueue.channel.port1.onmessage = callback;
            TavolQueue.channel.port2.postMessage(0);
        },
    },

    tavol_host_input_waiting__deps: ['$TavolQueue'],
    tavol_host_input_waiting: function () {
        if (Asyncify.state === Asyncify.State.Normal) {
            if (TavolQueue.ready()) return 1;
            if (performance.now() < TavolQueue.nextYield) return 0;
        }
        return Asyncify.handleSleep(function (wakeUp) {
            TavolQueue.afterTasks(function () {
                TavolQueue.nextYield = performance.now() + TavolQueue.yieldEvery;
                wakeUp(TavolQueue.ready() ? 1 : 0);
            });
        });
    },

    tavol_host_read_input__deps: ['$TavolQueue'],
    tavol_host_read_input: function (buffer, size) {
        if (Asyncify.state === Asyncify.State.Normal && TavolQueue.ready())
            return TavolQueue.take(buffer, size);
        return Asyncify.handleSleep(function (wakeUp) {
            const host = globalThis.tavolHost;
            host.wake = function () {
                host.wake = null;
                wakeUp(TavolQueue.take(buffer, size));
            };
        });
    },

    tavol_host_is_terminal: function (fd) {
        return globalThis.tavolHost.terminal[fd] ? 1 : 0;
    },
});
