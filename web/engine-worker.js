// Runs the engine's module in this worker; each line of its standard output goes back to the page
// as a message. The first message sets up standard input: a ring of shared memory that the page
// fills (the engine blocks on it with Atomics.wait, which the page itself may not do), or, on a
// page without shared memory, the Asyncify build fed by the page's later messages.
self.onmessage = (event) => {
    const { control, data } = event.data;
    const module = {
        arguments: [],
        thisProgram: "tavol",
        print: (line) => self.postMessage({ line }),
        printErr: (line) => self.postMessage({ line, error: true }),
        onExit: (code) => self.postMessage({ exit: code }),
    };
    if (control) {
        self.onmessage = null;
        self.tavolHost = { control, data, terminal: [false, false] };
        self.Module = module;
        importScripts("tavol_web.js");
        return;
    }
    const host = { chunks: [], ended: false, wake: null, terminal: [false, false] };
    self.onmessage = (message) => {
        host.chunks.push(message.data.input);
        if (host.wake) host.wake();
    };
    self.tavolHost = host;
    self.Module = module;
    importScripts("tavol_web_async.js");
};
