/* SPDX-License-Identifier: MIT */
#include "inkseal/src/lasterror.h"

#include "inkseal/include/inkseal.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

/* Static storage: empty when the library is loaded, always NUL-terminated. */
static char ink_last_error[INK_LAST_ERROR_SIZE];

void ink_set_error(const char *message)
{
    size_t length = strlen(message);

    if (length > INK_LAST_ERROR_SIZE - 1)
        length = INK_LAST_ERROR_SIZE - 1;
    memcpy(ink_last_error, message, length);
    ink_last_error[length] = '\0';
}

void ink_set_errorf(const char *format, ...)
{
    va_list args;

    /* vsnprintf cuts at the buffer's end and always writes the NUL. */
    va_start(args, format);
    vsnprintf(ink_last_error, sizeof ink_last_error, format, args);
    va_end(args);
}

INKSEAL_EXTERN(int) inkseal_lasterrormsg(char *buffer, int size)
{
    size_t length;

    if (buffer == NULL || size <= 0)
        return 0;

    length = strlen(ink_last_error);
    if (length > (size_t)size - 1)
        length = (size_t)size - 1;
    memcpy(buffer, ink_last_error, length);
    buffer[length] = '\0';
    return (int)length;
}
