// The operating-system services of the WebAssembly build. The module runs in a
// worker of its host (a Node program or a web page), which fills a ring of
// shared memory with the bytes of standard input; the engine blocks on the ring
// with Atomics.wait, so it polls and reads as it does on a pipe, without threads
// or shared wasm memory. Output goes to the host's files through the C library.
#include <emscripten.h>

#include "platform/platform.h"

// The ring, made by the host as globalThis.tavolHost: control holds the bytes
// written and read so far (each counted modulo 2^32) and the end-of-input flag;
// data holds the bytes, at their count modulo its length.
EM_JS(int, HostInputWaiting, (void), {
    const host = globalThis.tavolHost;
    const control = host.control;
    return (Atomics.load(control, 0) !== Atomics.load(control, 1) || Atomics.load(control, 2)) ? 1 : 0;
});

// Waits for at least one byte; 0 once the input has ended and every byte before the end has
// been read.
EM_JS(int, HostReadInput, (char *buffer, int size), {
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
});

EM_JS(int, HostIsTerminal, (int fd), {
    return globalThis.tavolHost.terminal[fd] ? 1 : 0;
});

static double clockOrigin = -1;

void PlatformInit()
{
    clockOrigin = emscripten_get_now();
}

int PlatformStdinIsTerminal()
{
    return HostIsTerminal(0);
}

int PlatformStdoutIsTerminal()
{
    return HostIsTerminal(1);
}

int PlatformInputWaiting()
{
    return HostInputWaiting();
}

long PlatformReadInput(char *buffer, long size)
{
    return size > 0 ? HostReadInput(buffer, (int)(size < 1 << 30 ? size : 1 << 30)) : 0;
}

int PlatformMilliseconds()
{
    if (clockOrigin < 0)
        clockOrigin = emscripten_get_now();
    return (int)(emscripten_get_now() - clockOrigin);
}
