#pragma once

class QUrl;

/// Which links of the editor's pages a click hands to the desktop. Pages
/// come from anyone (extension pages, reports of imported files, the
/// author's template), so only addresses that the desktop opens in a
/// browser or a mail program ever leave them; files, programs and any
/// other scheme never do. The README's "Links" lists which page takes which.
namespace DesktopLinks {

/// An http or https address with a host.
bool isWebPage(const QUrl &url);

/// A web page, an ftp address with a host, or a mailto: address with an
/// address in it.
bool isWebOrMailAddress(const QUrl &url);

} // namespace DesktopLinks
