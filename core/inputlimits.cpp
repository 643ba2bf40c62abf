// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/inputlimits.h"

#include "core/filename.h"
#include "core/messages.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace InputLimits {

namespace {

// strerror answers in the encoding of the current locale, hence fromLocal8Bit. The QString is a
// copy, so a later strerror call cannot change it.
QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString tooLarge()
{
    // 16777216 / 1048576 gives 16, so the text names the limit as "16 MB".
    return Msg::FileTooLarge.arg(MaxFileBytes / (1024 * 1024));
}

/// Closes the descriptor on every path out of a read.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Two copies would close the same descriptor number twice, and the second close could hit a
    // file opened in between.
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

QString notRegularReason(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return Msg::FileNotRegular.arg(Msg::FileKindFolder);
    if (S_ISFIFO(mode))
        return Msg::FileNotRegular.arg(Msg::FileKindPipe);
    if (S_ISSOCK(mode))
        return Msg::FileNotRegular.arg(Msg::FileKindSocket);
    return Msg::FileNotRegular.arg(Msg::FileKindDevice);
}

int openRegularFile(const QString &fileName, QString *error)
{
    const QByteArray native = FileName::toNative(fileName);
    // O_NONBLOCK lets the open of a pipe without a writer return at once; O_NOCTTY keeps a
    // terminal from becoming the controlling one; O_CLOEXEC keeps the descriptor out of programs
    // started later.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, because the stat below may overwrite errno.
        const int code = errno;
        // A socket cannot be opened at all: say what it is, not the system's word.
        struct stat info{};
        *error = ::stat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode) ? notRegularReason(info.st_mode)
                                                                                   : systemError(code);
        return -1;
    }
    struct stat info{};
    // Asks the descriptor, not the name, so the file judged is the one opened even if the name is
    // replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        *error = systemError(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        *error = notRegularReason(info.st_mode);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool isRegularFile(const QString &fileName, QString *error)
{
    struct stat info{};
    if (::stat(FileName::toNative(fileName).constData(), &info) != 0) {
        *error = systemError(errno);
        return false;
    }
    *error = notRegularReason(info.st_mode);
    // Success leaves *error empty here, whereas readFile and openRegularFile do not touch *error
    // when they succeed.
    return error->isEmpty();
}

// Collects into a local array and moves it to *bytes at the end, so a failed read leaves the
// caller's bytes as they were.
bool readFile(const QString &fileName, QByteArray *bytes, QString *error)
{
    const Descriptor file(openRegularFile(fileName, error));
    if (file.get() < 0)
        return false;
    struct stat info{};
    if (::fstat(file.get(), &info) != 0) {
        *error = systemError(errno);
        return false;
    }
    if (info.st_size > MaxFileBytes) {
        *error = tooLarge();
        return false;
    }
    // The read goes in pieces that stop past the limit, so a file that grows
    // meanwhile is caught too without a buffer of the limit's size.
    QByteArray read;
    // Only a hint: the loop reads to the end of the file whatever size fstat gave.
    read.reserve(qsizetype(info.st_size));
    char piece[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.get(), piece, sizeof piece);
        if (count < 0) {
            // A signal arrived before any data did; nothing was read, so the same read is
            // repeated.
            if (errno == EINTR)
                continue;
            *error = systemError(errno);
            return false;
        }
        if (count == 0)
            break;
        read.append(piece, qsizetype(count));
        // A file of exactly 16777216 bytes passes. The array never grows past the limit by more
        // than one piece of 65536 bytes.
        if (read.size() > MaxFileBytes) {
            *error = tooLarge();
            return false;
        }
    }
    *bytes = std::move(read);
    return true;
}

} // namespace InputLimits
