// Shared set-up of the fuzz targets: the start-up tables, quiet output, a failure report.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "driver/startup.h"
#include "io/console.h"
#include "search/hash.h"

// Builds the tables as start-up does, with small hash tables, and sends output to /dev/null.
inline void FuzzStartUp()
{
    if (!freopen("/dev/null", "w", stdout))
        abort();
    console.protocol = PROTOCOL_UCI;
    StartUp();
    ResizeHash(1);
}

// Reports a broken invariant on standard error and stops, so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);          \
            abort();                                                                               \
        }                                                                                          \
    } while (0)
