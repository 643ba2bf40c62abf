#pragma once

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

/// The ways a page can make a viewer load something: a red picture and a
/// red style sheet in a folder, and page bodies that each name one of them
/// by one route. A plain QTextBrowser shows red for most of them, so a
/// viewer that shows no red for a route that a plain one loads has stopped it.
class RedRoutes
{
public:
    explicit RedRoutes(const QString &folder)
        : png(QDir(folder).filePath(QStringLiteral("red.png")))
        , css(QDir(folder).filePath(QStringLiteral("red.css")))
    {
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        QBuffer buffer(&pngBytes);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
        write(png, pngBytes);
        write(css, "p { background-color: #ff0000; color: #ff0000; }");
    }

    /// One page body per route.
    QStringList pages() const
    {
        const QString cssUrl = QUrl::fromLocalFile(css).toString();
        const QString pngUrl = QUrl::fromLocalFile(png).toString();
        const QString dataUrl = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(pngBytes.toBase64());
        return {
            "<html><head><link rel=\"stylesheet\" href=\"" + cssUrl + "\"></head><body><p>text</p></body></html>",
            "<style>@import url(\"" + cssUrl + "\");</style><p>text</p>",
            "<p>text</p><img src=\"" + png + "\" width=40 height=40>",
            "<p>text</p><img src=\"" + png + "\">",
            "<p>text</p><img src=\"" + pngUrl + "\">",
            "<p>text</p><img src=\"" + dataUrl + "\">",
            "<table background=\"" + png + "\" width=\"200\" height=\"60\"><tr><td>cell</td></tr></table>",
            "<body background=\"" + pngUrl + "\"><p>text</p></body>",
        };
    }

    static bool hasRed(const QImage &image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    return true;
            }
        return false;
    }

    /// Whether a plain view of the page paints red.
    static bool plainViewShowsRed(const QString &html)
    {
        QTextBrowser plain;
        plain.resize(400, 300);
        plain.setHtml(html);
        plain.show();
        return QTest::qWaitForWindowExposed(&plain) && hasRed(plain.grab().toImage());
    }

    QString png;
    QString css;
    QByteArray pngBytes;

private:
    static void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }
};
