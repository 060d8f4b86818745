// formatdecimal -- whole numbers as decimal text, safe inside a signal handler.
#pragma once

// Writes Value in decimal ('-' before a negative one) and a terminating zero into pOut, which
// holds Size bytes, and returns the text's length. When the text and its zero do not fit, writes
// only the zero (if Size allows) and returns 0. Allocates nothing, takes no lock and ignores the
// locale, so signal handlers and the assertion path can use it.
// length of the text written, 0 when it did not fit
unsigned FormatDecimal(char* pOut, unsigned Size, long long Value);
