// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/imagefetcher.h"

#include "core/dmmain.h"
#include "core/userdialogs.h"
#include "core/vantrelerror.h"

namespace {

// Enough for the pictures of a page, few enough to be polite to its server.
constexpr int ParallelFetches = 4;

} // namespace

ImageFetcher::ImageFetcher(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(ParallelFetches);
}

ImageFetcher::~ImageFetcher()
{
    m_cancel = true;
    m_pool.waitForDone();
}

void ImageFetcher::fetch(const QUrl &url)
{
    if (!dmMain || m_started.contains(url))
        return;
    m_started.insert(url);
    // A server that sends a byte now and then would keep a read time-out
    // from ever ending: the whole image comes within that time or not at all.
    TdmMain::FetchSettings settings = dmMain->Fetching();
    settings.totalTimeoutMs = settings.readTimeoutMs;
    settings.cancel = &m_cancel;
    const QString address = url.toString(QUrl::FullyEncoded);
    m_pool.start([this, url, address, settings] {
        QImage image;
        QString error;
        try {
            image.loadFromData(TdmMain::FetchDetached(address, settings));
        } catch (const VantrelError &e) {
            error = e.message();
        }
        if (!m_cancel)
            QMetaObject::invokeMethod(this, [this, url, image, error] { deliver(url, image, error); },
                                      Qt::QueuedConnection);
    });
}

void ImageFetcher::deliver(const QUrl &url, const QImage &image, const QString &error)
{
    if (!error.isEmpty())
        userDialogs().error(error);
    emit fetched(url, image);
}
