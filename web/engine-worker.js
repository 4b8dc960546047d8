// Runs the engine's module in this worker. Standard input comes through the ring the page fills
// (the engine blocks on it with Atomics.wait, which the page itself may not do); each line of
// standard output goes back to the page as a message.
self.onmessage = (event) => {
    self.onmessage = null;
    const { control, data } = event.data;
    self.tavolHost = { control, data, terminal: [false, false] };
    self.Module = {
        arguments: [],
        thisProgram: "tavol",
        print: (line) => self.postMessage({ line }),
        printErr: (line) => self.postMessage({ line, error: true }),
        onExit: (code) => self.postMessage({ exit: code }),
    };
    importScripts("tavol_web.js");
};
