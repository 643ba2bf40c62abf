/* SPDX-License-Identifier: MIT */
/* The bounds on the files the library reads, the same as the editor's. */
#ifndef INKSEAL_LIMITS_H
#define INKSEAL_LIMITS_H

/* The largest KEP, certificate or revocation-list file read; real ones are
 * a few hundred kilobytes at most. */
#define INK_MAX_FILE_BYTES (16L * 1024 * 1024)

#endif
