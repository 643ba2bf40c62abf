// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QUrl>

#include <atomic>

/// Fetches the images of an extension page away from the GUI thread, each
/// transfer of its own and within a total time-out like the update check's,
/// so that a slow or dead server holds neither the window nor the typing.
/// The results come back on the GUI thread; a failed fetch shows the
/// message of FetchURL there, once.
class ImageFetcher : public QObject
{
    Q_OBJECT

public:
    explicit ImageFetcher(QObject *parent = nullptr);
    /// Ends the transfers under way and waits for them; their results are
    /// dropped.
    ~ImageFetcher() override;

    /// Starts fetching url, unless it was started already.
    void fetch(const QUrl &url);

signals:
    /// A fetch ended; the image is null when it failed.
    void fetched(const QUrl &url, const QImage &image);

private:
    void deliver(const QUrl &url, const QImage &image, const QString &error);

    QThreadPool m_pool;
    std::atomic<bool> m_cancel{false};
    QSet<QUrl> m_started;
};
