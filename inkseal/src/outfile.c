#include "inkseal/src/outfile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* Opens a fresh file in path's folder; its malloc'ed name goes to
 * *temporary. Returns the descriptor or -1. The name is short and of its own,
 * not path with a suffix, so that a target whose name is near the file
 * system's limit can still be replaced. */
static int ink_open_temporary(const char *path, char **temporary)
{
    static unsigned counter;
    const char *slash = strrchr(path, '/');
    const int folder = slash != NULL ? (int)(slash - path + 1) : 0;
    size_t length = (size_t)folder + 64;
    char *name = malloc(length);
    int fd = -1, attempt;

    if (name == NULL)
        goto cleanup;
    for (attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        snprintf(name, length, "%.*s.inkseal-%ld-%u.tmp", folder, path, (long)getpid(),
                 counter++);
        fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }

cleanup:
    if (fd >= 0) {
        *temporary = name;
    } else {
        free(name);
    }
    return fd;
}

static int ink_write_all(int fd, const unsigned char *data, size_t size)
{
    while (size > 0) {
        ssize_t written = write(fd, data, size);

        if (written < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        data += written;
        size -= (size_t)written;
    }
    return 0;
}

int ink_replace_file(const char *path, const void *data, size_t size)
{
    char *temporary = NULL;
    struct stat existing;
    int fd = -1, error = -1;

    if (path == NULL || *path == '\0')
        goto cleanup;
    if ((fd = ink_open_temporary(path, &temporary)) < 0)
        goto cleanup;
    if (stat(path, &existing) == 0 && fchmod(fd, existing.st_mode & 07777) != 0)
        goto cleanup;
    if (ink_write_all(fd, data, size) < 0 || fsync(fd) != 0)
        goto cleanup;
    if (close(fd) != 0) {
        fd = -1;
        goto cleanup;
    }
    fd = -1;
    if (rename(temporary, path) != 0)
        goto cleanup;
    error = 0;

cleanup:
    if (fd >= 0)
        close(fd);
    if (temporary != NULL) {
        if (error != 0)
            unlink(temporary);
        free(temporary);
    }
    return error;
}
