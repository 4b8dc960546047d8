// The operating-system services of the WebAssembly build. The module runs in a
// worker of its host (a Node program or a web page), which supplies standard
// input through the three functions below, linked in from a JavaScript library
// of the build's choice: wasm/host_ring.js blocks on a ring of shared memory
// with Atomics.wait; wasm/host_queue.js, for a page without cross-origin
// isolation, hands the worker back to its event loop (Asyncify) to take the
// page's messages. Either way the engine polls and reads as it does on a pipe.
// Output goes to the host's files through the C library.
#include <emscripten.h>

#include "platform/platform.h"

extern "C" {
int tavol_host_input_waiting(void);
// Waits for at least one byte; 0 once the input has ended and every byte before the end has
// been read.
int tavol_host_read_input(char *buffer, int size);
int tavol_host_is_terminal(int fd);
}

static double clockOrigin = -1;

void PlatformInit()
{
    clockOrigin = emscripten_get_now();
}

int PlatformStdinIsTerminal()
{
    return tavol_host_is_terminal(0);
}

int PlatformStdoutIsTerminal()
{
    return tavol_host_is_terminal(1);
}

int PlatformInputWaiting()
{
    return tavol_host_input_waiting();
}

long PlatformReadInput(char *buffer, long size)
{
    return size > 0 ? tavol_host_read_input(buffer, (int)(size < 1 << 30 ? size : 1 << 30)) : 0;
}

int PlatformMilliseconds()
{
    if (clockOrigin < 0)
        clockOrigin = emscripten_get_now();
    return (int)(emscripten_get_now() - clockOrigin);
}
