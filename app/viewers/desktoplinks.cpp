/*
 * Decides from a link's scheme and its main part alone whether it may go to the desktop.
 */
#include "app/viewers/desktoplinks.h"

#include <QUrl>

namespace DesktopLinks {

namespace {

bool hasScheme(const QUrl &url, const char *scheme)
{
    return url.scheme().compare(QLatin1String(scheme), Qt::CaseInsensitive) == 0;
}

} // namespace

bool isWebPage(const QUrl &url)
{
    return url.isValid() && (hasScheme(url, "http") || hasScheme(url, "https")) && !url.host().isEmpty();
}

bool isWebOrMailAddress(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (hasScheme(url, "ftp"))
        return !url.host().isEmpty();
    // A mail link has no host; its address is the path. "mailto:?subject=x" has an empty path and
    // is refused.
    if (hasScheme(url, "mailto"))
        return !url.path().isEmpty();
    return isWebPage(url);
}

} // namespace DesktopLinks
