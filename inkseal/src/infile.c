/* SPDX-License-Identifier: MIT */
#include "inkseal/src/infile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int ink_open_regular(const char *path)
{
    struct stat info;
    int fd = -1, flags;

    if (path == NULL || *path == '\0') {
        errno = ENOENT;
        goto cleanup;
    }
    if ((fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) < 0)
        goto cleanup;
    if (fstat(fd, &info) != 0)
        goto fail;
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        goto fail;
    }
    /* A regular file never waits; the readers after this one expect the
     * usual blocking descriptor all the same. */
    if ((flags = fcntl(fd, F_GETFL)) < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        goto fail;
    return fd;

fail:
    close(fd);
    fd = -1;
cleanup:
    return fd;
}

BIO *ink_open_regular_bio(const char *path)
{
    const int fd = ink_open_regular(path);
    BIO *file;

    if (fd < 0)
        return NULL;
    if ((file = BIO_new_fd(fd, BIO_CLOSE)) == NULL)
        close(fd);
    return file;
}
