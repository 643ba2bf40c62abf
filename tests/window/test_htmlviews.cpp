// SPDX-License-Identifier: GPL-3.0-or-later
// Every HTML view of the editor (the preview's page, the validation report,
// the help window and the extension pages) loads only what its own loader
// gives: a page that names a local file, a data address or a named pipe, in
// its markup or in a style sheet, has none of them read. Proved by
// observation: the folder of those files is watched for opens, the pipe
// records a reader, and the view's picture shows no red.
#include "windowfixture.h"

#include "app/docks/previewdock.h"
#include "app/mainwindow/extensionviewer.h"
#include "app/viewers/helpwindow.h"
#include "app/viewers/reportwindow.h"
#include "kep/extensionform.h"
#include "kep/kepextension.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// A named pipe that lets any reader go at once and remembers that one came:
/// a view that opened it would otherwise wait for ever.
class PipeTrap
{
public:
    explicit PipeTrap(const QString &path) : m_path(QFile::encodeName(path))
    {
        EXPECT_EQ(::mkfifo(m_path.constData(), 0644), 0);
        m_thread = std::thread([this] {
            while (!m_stop) {
                // Opens only while a reader has the pipe open; closing then
                // ends the reader's read.
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_opened = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~PipeTrap()
    {
        m_stop = true;
        m_thread.join();
    }
    PipeTrap(const PipeTrap &) = delete;
    PipeTrap &operator=(const PipeTrap &) = delete;

    bool opened() const { return m_opened; }

private:
    QByteArray m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_thread;
};

/// The names of the files opened or read in a folder since the watch began.
class OpenWatch
{
public:
    explicit OpenWatch(const QString &folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS), 0);
    }
    ~OpenWatch() { ::close(m_fd); }
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    QStringList touched(const QString &except) const
    {
        QStringList names;
        alignas(inotify_event) char buffer[8192];
        ssize_t length;
        while ((length = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char *at = buffer; at < buffer + length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                const QString name = event->len ? QFile::decodeName(event->name) : QStringLiteral("(the folder)");
                if (name != except && !names.contains(name))
                    names.append(name);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int m_fd;
};

QByteArray redPng()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool showsRed(const QImage &picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                return true;
        }
    return false;
}

/// A page that names, in every way the toolkit's reader knows, a red picture
/// and a red style sheet in a folder of its own, the same as data addresses,
/// a named pipe and a device without end.
QString hostilePage(const QString &folder)
{
    const QString file = QStringLiteral("file://") + folder;
    const QString png = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(redPng().toBase64());
    const QString css = QStringLiteral("data:text/css,body%20%7B%20background-color%3A%20red%20%7D");
    return QStringLiteral(
               "<html><head><title>Hostile_Page</title>"
               "<link rel=\"stylesheet\" href=\"%1/sheet.css\"><link rel=\"stylesheet\" href=\"%3\">"
               "<link rel=\"stylesheet\" href=\"%1/pipe\">"
               "<style>@import url(\"%1/imported.css\"); p.b { background-image: url(\"%1/red.png\") }"
               " p.c { background-image: url(\"%2\") }</style></head><body>"
               "<p><img src=\"%1/red.png\" width=30 height=30><img src=\"%4/red.png\" width=30 height=30>"
               "<img src=\"%2\" width=30 height=30><img src=\"%1/pipe\" width=30 height=30>"
               "<img src=\"file:///dev/zero\" width=30 height=30></p>"
               "<table background=\"%1/red.png\" width=200><tr><td>cell</td></tr></table>"
               "<table background=\"%2\" width=200><tr><td>cell</td></tr></table>"
               "<p class=b>styled</p><p class=c>styled</p><p style=\"background-image: url('%2')\">inline</p>"
               "</body></html>")
        .arg(file, png, css, folder);
}

/// One view, showing a page, and what it needs to live.
struct ShownView
{
    std::unique_ptr<ExtensionForm> form;
    std::unique_ptr<QWidget> widget;
};

class HtmlViewsTest : public WindowTest
{
public:
    QString outside() const { return path(QStringLiteral("outside")); }

    void SetUp() override
    {
        WindowTest::SetUp();
        QDir().mkpath(outside());
        writeFile(outside() + QStringLiteral("/red.png"), redPng());
        for (const char *sheet : {"sheet.css", "imported.css"})
            writeFile(outside() + u'/' + QLatin1String(sheet), "body { background-color: red }");
        startWindow();
    }
};

} // namespace

TEST_F(HtmlViewsTest, NoViewReadsALocalFileADataAddressOrAPipeThatThePageNames)
{
    const struct
    {
        const char *view;
        std::function<ShownView(const QString &html)> show;
    } views[] = {
        {"preview page",
         [](const QString &html) {
             auto view = std::make_unique<PreviewPageView>();
             view->setHtml(html);
             return ShownView{nullptr, std::move(view)};
         }},
        {"validation report", [](const QString &html) { return ShownView{nullptr, std::make_unique<ReportWindow>(html)}; }},
        {"help window",
         [this](const QString &html) {
             const QString page = exeFolder() + QStringLiteral("help/page.html");
             writeFile(page, html.toUtf8());
             auto view = std::make_unique<HelpBrowser>();
             view->setRootFolder(exeFolder() + QStringLiteral("help"));
             view->setSource(QUrl::fromLocalFile(page));
             return ShownView{nullptr, std::move(view)};
         }},
        {"extension page",
         [](const QString &html) {
             ShownView shown{std::make_unique<ExtensionForm>(TKEPExtension::fromText(QStringLiteral("Hostile"), html)),
                             nullptr};
             shown.widget = std::make_unique<ExtensionViewer>(*shown.form);
             return shown;
         }},
    };
    const QString html = hostilePage(outside());
    for (const auto &v : views) {
        SCOPED_TRACE(v.view);
        const PipeTrap pipe(outside() + QStringLiteral("/pipe"));
        const OpenWatch watch(outside());
        ShownView shown = v.show(html);
        shown.widget->resize(600, 700);
        shown.widget->show();
        QTest::qWait(50);
        QImage picture = shown.widget->grab().toImage();
        if (auto *viewer = qobject_cast<ExtensionViewer *>(shown.widget.get())) {
            // The page as it prints is a copy of the document: guarded too.
            const std::unique_ptr<QTextDocument> copy(viewer->printDocument());
            copy->setTextWidth(600);
            QPainter painter(&picture);
            copy->drawContents(&painter);
        }
        EXPECT_EQ(watch.touched(QStringLiteral("pipe")).join(u' ').toStdString(), "") << "files read";
        EXPECT_FALSE(pipe.opened()) << "the named pipe was opened";
        EXPECT_FALSE(showsRed(picture)) << "a picture or style sheet the page names was loaded";
        shown.widget.reset();
        ::unlink(QFile::encodeName(outside() + QStringLiteral("/pipe")).constData());
    }
}
