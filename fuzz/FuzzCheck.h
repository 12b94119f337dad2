#pragma once
// A fuzz target's own checks: a broken one prints what broke and aborts, which the fuzzer and
// the corpus runner both report as a failure with the input that caused it.

#include <cstdio>
#include <cstdlib>

#define ORC_FUZZ_CHECK(condition)                                                                  \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
