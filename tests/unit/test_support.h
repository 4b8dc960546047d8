// Small helpers shared by the unit tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

#include "board/tables.h"

// The square of a name such as "e4".
inline int Sq(const char *name)
{
    return 8 * ('8' - name[1]) + (name[0] - 'a');
}

// The set of the squares named in a text such as "e2 g2 g1".
inline Bitboard SquareSet(const char *names)
{
    Bitboard set = 0;
    for (const char *c = names; *c; c++)
        if (*c >= 'a' && *c <= 'h') {
            set |= SQUARE_BIT[Sq(c)];
            c++;
        }
    return set;
}

// Standard input becomes a pipe that the test writes; it never ends.
inline void FeedInput(const char *text)
{
    static int inputWriter = -1;
    if (inputWriter < 0) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_GE(dup2(fds[0], 0), 0);
        close(fds[0]);
        inputWriter = fds[1];
    }
    size_t length = strlen(text);
    ASSERT_EQ(write(inputWriter, text, length), (ssize_t)length);
}
