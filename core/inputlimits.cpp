// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/inputlimits.h"

#include "core/messages.h"

#include <QFile>

namespace InputLimits {

bool readFile(const QString &fileName, QByteArray *bytes, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // The size is asked of the open file, and the read goes in pieces that
    // stop past the limit, so a file that grows meanwhile (or a device that
    // tells no size) is caught too without a buffer of the limit's size.
    if (file.size() > MaxFileBytes) {
        *error = Msg::FileTooLarge.arg(MaxFileBytes / (1024 * 1024));
        return false;
    }
    QByteArray read;
    read.reserve(file.size());
    char piece[64 * 1024];
    for (;;) {
        const qint64 count = file.read(piece, sizeof piece);
        if (count < 0) {
            *error = file.errorString();
            return false;
        }
        if (count == 0)
            break;
        read.append(piece, qsizetype(count));
        if (read.size() > MaxFileBytes) {
            *error = Msg::FileTooLarge.arg(MaxFileBytes / (1024 * 1024));
            return false;
        }
    }
    *bytes = std::move(read);
    return true;
}

} // namespace InputLimits
