/* SPDX-License-Identifier: MIT */
/* Replacing a file as a whole: a temporary file beside it, renamed over it. */
#ifndef INKSEAL_OUTFILE_H
#define INKSEAL_OUTFILE_H

#include <stddef.h>

/* Writes data to a new file in path's folder and renames it over path once
 * it is complete on disk, then syncs the folder so the rename is on disk too.
 * Temporaries left in that folder by a killed process are removed first. An
 * existing file keeps its permission bits. On failure path is untouched and
 * the temporary file is removed. Returns 0 or -1. */
int ink_replace_file(const char *path, const void *data, size_t size);

#endif
