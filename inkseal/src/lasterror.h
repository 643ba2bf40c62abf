/* SPDX-License-Identifier: MIT */
/* The one process-wide last-error text of the library. */
#ifndef INKSEAL_LASTERROR_H
#define INKSEAL_LASTERROR_H

/* Size of the buffer in bytes, terminating NUL included. */
#define INK_LAST_ERROR_SIZE 10240

/* Replaces the whole text; a longer message is cut to fit. */
void ink_set_error(const char *message);

/* Like ink_set_error() with printf-style formatting. */
void ink_set_errorf(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

#endif
