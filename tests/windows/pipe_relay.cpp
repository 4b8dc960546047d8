// Runs a program on Windows pipes and relays its input and output, for the
// wine test runner.
//
//   pipe_relay [-m] PROGRAM [ARGUMENTS...]
//
// With -m the program's input is a named pipe in message mode, each write of
// the relay one message.
//
// Under wine, a process started from a Linux shell gets its standard handles
// from Linux pipes, on which PeekNamedPipe is not supported; a front end on
// Windows passes real pipes. This relay creates such pipes, starts the program
// on them and copies bytes unchanged in both directions. The end of its own
// input closes the program's input; it ends with the program's exit code.
#include <cstdio>
#include <cstring>
#include <string>
#include <windows.h>

static HANDLE childInput; // our end of the program's standard input

// Copies our standard input to the program until our input ends.
static DWORD WINAPI CopyInput(LPVOID)
{
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, buffer, sizeof buffer, &got, NULL) || got == 0)
            break;
        DWORD written = 0;
        if (!WriteFile(childInput, buffer, got, &written, NULL))
            break;
    }
    CloseHandle(childInput);
    return 0;
}

// Appends an argument to a command line, quoted for the runtime's splitter.
static void AppendArgument(std::string &line, const char *argument)
{
    if (!line.empty())
        line += ' ';
    line += '"';
    int slashes = 0;
    for (const char *p = argument; *p; p++) {
        if (*p == '\\') {
            slashes++;
            continue;
        }
        if (*p == '"')
            slashes = slashes * 2 + 1;
        line.append(slashes, '\\');
        slashes = 0;
        line += *p;
    }
    line.append(slashes * 2, '\\');
    line += '"';
}

int main(int argc, char **argv)
{
    int first = 1;
    int messages = 0;
    if (argc > 1 && !strcmp(argv[1], "-m")) {
        messages = 1;
        first = 2;
    }
    if (argc <= first) {
        fprintf(stderr, "usage: pipe_relay [-m] PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    // Step 1. Two pipes; only the program's ends are inherited.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, NULL, TRUE};
    HANDLE inputRead, outputRead, outputWrite, errorHandle;
    int made = CreatePipe(&outputRead, &outputWrite, &inherit, 0);
    if (made && messages) {
        char name[64];
        snprintf(name, sizeof name, "\\\\.\\pipe\\tavol-relay-%lu",
                 (unsigned long)GetCurrentProcessId());
        childInput = CreateNamedPipeA(name, PIPE_ACCESS_OUTBOUND,
                                      PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1,
                                      65536, 65536, 0, NULL);
        inputRead = CreateFileA(name, GENERIC_READ | FILE_WRITE_ATTRIBUTES, 0, &inherit,
                                OPEN_EXISTING, 0, NULL);
        DWORD mode = PIPE_READMODE_MESSAGE;
        made = childInput != INVALID_HANDLE_VALUE && inputRead != INVALID_HANDLE_VALUE &&
               SetNamedPipeHandleState(inputRead, &mode, NULL, NULL);
    } else if (made) {
        made = CreatePipe(&inputRead, &childInput, &inherit, 0);
    }
    if (!made) {
        fprintf(stderr, "pipe_relay: cannot create the pipes (error %lu)\n",
                (unsigned long)GetLastError());
        return 2;
    }
    SetHandleInformation(childInput, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(outputRead, HANDLE_FLAG_INHERIT, 0);
    if (!DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_ERROR_HANDLE), GetCurrentProcess(),
                         &errorHandle, 0, TRUE, DUPLICATE_SAME_ACCESS))
        errorHandle = outputWrite;

    // Step 2. Start the program on them.
    std::string commandLine;
    for (int i = first; i < argc; i++)
        AppendArgument(commandLine, argv[i]);
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inputRead;
    startup.hStdOutput = outputWrite;
    startup.hStdError = errorHandle;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(NULL, &commandLine[0], NULL, NULL, TRUE, 0, NULL, NULL, &startup,
                        &process)) {
        fprintf(stderr, "pipe_relay: cannot start %s (error %lu)\n", argv[first],
                (unsigned long)GetLastError());
        return 2;
    }
    CloseHandle(inputRead);
    CloseHandle(outputWrite);
    if (errorHandle != outputWrite)
        CloseHandle(errorHandle);

    // Step 3. Relay both ways until the program's output ends.
    CreateThread(NULL, 0, CopyInput, NULL, 0, NULL);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(outputRead, buffer, sizeof buffer, &got, NULL) || got == 0)
            break;
        DWORD written = 0;
        WriteFile(out, buffer, got, &written, NULL);
    }

    // Step 4. Pass on the exit code.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 2;
    GetExitCodeProcess(process.hProcess, &code);
    ExitProcess(code);
}
