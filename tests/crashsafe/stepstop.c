/* Stops a save at its named steps in programs that the crash tests cannot
 * hook from inside (vantrel-cli, the signing library's own writer): loaded
 * with LD_PRELOAD, it stands in for fsync() and rename(). A save into the
 * folder STEPSTOP_FOLDER passes "written" (before the temporary's fsync),
 * "flushed" (after it), "renamed" and "folder-flushed"; each is printed as
 * "step NAME" on standard output. At the step named by STEPSTOP_AT it prints
 * "at NAME" instead and waits to be killed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int same_folder(const char *path, int is_folder)
{
    const char *watched = getenv("STEPSTOP_FOLDER");
    char folder[PATH_MAX], resolved[PATH_MAX], expected[PATH_MAX];
    char *slash;

    if (watched == NULL || realpath(watched, expected) == NULL)
        return 0;
    snprintf(folder, sizeof folder, "%s", path);
    if (!is_folder) {
        slash = strrchr(folder, '/');
        if (slash == NULL)
            snprintf(folder, sizeof folder, ".");
        else if (slash == folder)
            folder[1] = '\0';
        else
            *slash = '\0';
    }
    return realpath(folder, resolved) != NULL && strcmp(resolved, expected) == 0;
}

static int watched_descriptor(int fd, int *is_folder)
{
    char link[64], path[PATH_MAX];
    struct stat info;
    ssize_t length;

    if (fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
        return 0;
    *is_folder = S_ISDIR(info.st_mode);
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    if ((length = readlink(link, path, sizeof path - 1)) < 0)
        return 0;
    path[length] = '\0';
    return same_folder(path, *is_folder);
}

static void reached(const char *step)
{
    const char *stop = getenv("STEPSTOP_AT");
    char line[64];
    const int at = stop != NULL && strcmp(stop, step) == 0;
    const int length = snprintf(line, sizeof line, "%s %s\n", at ? "at" : "step", step);

    if (write(STDOUT_FILENO, line, (size_t)length) != length)
        _exit(3);
    while (at)
        pause();
}

int fsync(int fd)
{
    static int (*real)(int);
    int is_folder = 0, watched, result;

    if (real == NULL)
        *(void **)&real = dlsym(RTLD_NEXT, "fsync");
    watched = watched_descriptor(fd, &is_folder);
    if (watched && !is_folder)
        reached("written");
    result = real(fd);
    if (watched && result == 0)
        reached(is_folder ? "folder-flushed" : "flushed");
    return result;
}

int rename(const char *from, const char *to)
{
    static int (*real)(const char *, const char *);
    int result;

    if (real == NULL)
        *(void **)&real = dlsym(RTLD_NEXT, "rename");
    result = real(from, to);
    if (result == 0 && same_folder(to, 0))
        reached("renamed");
    return result;
}
