/* SPDX-License-Identifier: MIT */
#include "inkseal/src/outfile.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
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

/* path's folder with its trailing "/", or "./"; malloc'ed, NULL when out of
 * memory. */
static char *ink_folder_of(const char *path)
{
    const char *slash = strrchr(path, '/');
    const size_t length = slash != NULL ? (size_t)(slash - path + 1) : 0;
    char *folder = malloc(length + 3);

    if (folder == NULL)
        return NULL;
    if (length > 0) {
        memcpy(folder, path, length);
        folder[length] = '\0';
    } else {
        strcpy(folder, "./");
    }
    return folder;
}

/* Removes the temporaries that an earlier call left in path's folder when its
 * process was killed: ours by name, and their process gone. */
static void ink_remove_leftovers(const char *path)
{
    char *folder = ink_folder_of(path);
    struct dirent *entry;
    DIR *dir = NULL;

    if (folder == NULL || (dir = opendir(folder)) == NULL)
        goto cleanup;
    while ((entry = readdir(dir)) != NULL) {
        long pid;
        unsigned counter;
        char tail[8];
        char *leftover;
        size_t length;

        if (sscanf(entry->d_name, ".inkseal-%ld-%u.%7s", &pid, &counter, tail) != 3 || strcmp(tail, "tmp") != 0
            || pid <= 0 || pid == (long)getpid() || kill((pid_t)pid, 0) == 0 || errno != ESRCH)
            continue;
        length = strlen(folder) + strlen(entry->d_name) + 1;
        if ((leftover = malloc(length)) == NULL)
            break;
        snprintf(leftover, length, "%s%s", folder, entry->d_name);
        unlink(leftover);
        free(leftover);
    }

cleanup:
    if (dir != NULL)
        closedir(dir);
    free(folder);
}

/* A rename is only durable once the folder holding the name is on disk. */
static int ink_sync_folder(const char *path)
{
    char *folder = ink_folder_of(path);
    int fd = -1, error = -1;

    if (folder == NULL)
        goto cleanup;
    if ((fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) < 0)
        goto cleanup;
    /* A file system that cannot sync a folder (EINVAL) has nothing to flush. */
    if (fsync(fd) != 0 && errno != EINVAL)
        goto cleanup;
    error = 0;

cleanup:
    if (fd >= 0)
        close(fd);
    free(folder);
    return error;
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
    ink_remove_leftovers(path);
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
    free(temporary);
    temporary = NULL;
    if (ink_sync_folder(path) != 0)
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
