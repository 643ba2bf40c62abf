#include "documents/inputlimits.h"

#include "documents/messages.h"

#include <QFile>

namespace InputLimits {

bool readFile(const QString &fileName, QByteArray *bytes, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // The size is asked of the open file, and the read stops one byte past
    // the limit, so a file that grows meanwhile is caught too.
    if (file.size() > MaxFileBytes) {
        *error = Msg::FileTooLarge.arg(MaxFileBytes / (1024 * 1024));
        return false;
    }
    *bytes = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    if (bytes->size() > MaxFileBytes) {
        bytes->clear();
        *error = Msg::FileTooLarge.arg(MaxFileBytes / (1024 * 1024));
        return false;
    }
    return true;
}

} // namespace InputLimits
