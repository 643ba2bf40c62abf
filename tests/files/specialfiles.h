// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files that are not regular files, made for a test in its own folder.
#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

/// The kinds of file a test can make where only regular files belong.
enum class SpecialKind { Pipe, Folder, Socket, Device };

inline const char *kindName(SpecialKind kind)
{
    switch (kind) {
    case SpecialKind::Pipe:
        return "named pipe";
    case SpecialKind::Folder:
        return "folder";
    case SpecialKind::Socket:
        return "socket";
    case SpecialKind::Device:
        return "device";
    }
    return "";
}

/// Makes a file of the kind at path; false when the system does not let this
/// user make it (a device needs root), and the test then leaves that kind out.
inline bool makeSpecial(SpecialKind kind, const QString &path)
{
    const QByteArray native = path.toUtf8();
    switch (kind) {
    case SpecialKind::Pipe:
        return ::mkfifo(native.constData(), 0644) == 0;
    case SpecialKind::Folder:
        return ::mkdir(native.constData(), 0755) == 0;
    case SpecialKind::Device:
        // The same device as /dev/null.
        return ::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case SpecialKind::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(native.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd); // the name stays, as a socket
        return bound;
    }
    }
    return false;
}

/// The type bits of the file at path itself (a link is not followed); 0 when
/// there is none.
inline mode_t fileType(const QString &path)
{
    struct stat info{};
    return ::lstat(path.toUtf8().constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}
