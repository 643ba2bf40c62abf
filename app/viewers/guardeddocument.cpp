// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/viewers/guardeddocument.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextObjectInterface>

namespace {

/// Asks its loader and nobody else: neither the toolkit's own reading of
/// local files and data addresses nor a resource provider installed for the
/// whole application.
class GuardedDocument : public QTextDocument
{
public:
    GuardedDocument(ResourceLoader loader, QObject *parent)
        : QTextDocument(parent)
        , m_loader(std::move(loader))
    {
        setResourceProvider([](const QUrl &) { return QVariant(); });
    }

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        QVariant loaded = m_loader ? m_loader(type, name) : QVariant();
        // Never nothing: a copy of this document (for printing) asks it for
        // what it lacks and, given nothing, would decode a data address by
        // itself. Kept, so that a repaint asks the loader no more.
        if (!loaded.isValid())
            loaded = QVariant::fromValue(QString());
        addResource(type, name, loaded);
        return loaded;
    }

private:
    ResourceLoader m_loader;
};

/// The picture of an image, from the document's resources alone.
QImage resourceImage(QTextDocument *document, const QTextImageFormat &format)
{
    const QVariant data = document->resource(QTextDocument::ImageResource, QUrl(format.name()));
    if (data.userType() == QMetaType::QImage)
        return data.value<QImage>();
    QImage image;
    if (data.userType() == QMetaType::QByteArray)
        image.loadFromData(data.toByteArray());
    return image;
}

} // namespace

/// Draws an image from what the document gives for it, nothing else. The
/// toolkit's own handler falls back to reading an image by its name as a
/// file, which would let a page show any picture of the disk.
class ResourceImageHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *document, int, const QTextFormat &format) override
    {
        const QTextImageFormat image = format.toImageFormat();
        const QSizeF natural = resourceImage(document, image).size();
        const bool width = image.hasProperty(QTextFormat::ImageWidth);
        const bool height = image.hasProperty(QTextFormat::ImageHeight);
        if (width && height)
            return QSizeF(image.width(), image.height());
        if (natural.isEmpty())
            return QSizeF(width ? image.width() : 0, height ? image.height() : 0);
        if (width)
            return QSizeF(image.width(), natural.height() * image.width() / natural.width());
        if (height)
            return QSizeF(natural.width() * image.height() / natural.height(), image.height());
        return natural;
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int,
                    const QTextFormat &format) override
    {
        const QImage image = resourceImage(document, format.toImageFormat());
        if (!image.isNull())
            painter->drawImage(rect, image);
    }
};

/// Images take no room and draw nothing.
class NoImageHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &) override { return QSizeF(0, 0); }
    void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override {}
};

void UseGuardedDocument(QTextBrowser &view, ResourceLoader loader)
{
    auto *document = new GuardedDocument(std::move(loader), &view);
    view.setDocument(document);
    document->documentLayout()->registerHandler(QTextFormat::ImageObject, new ResourceImageHandler(document));
}

void GuardCopy(QTextDocument &copy)
{
    copy.setResourceProvider([](const QUrl &) { return QVariant(); });
    copy.documentLayout()->registerHandler(QTextFormat::ImageObject, new ResourceImageHandler(&copy));
}

void UseTextOnlyDocument(QTextBrowser &view)
{
    auto *document = new GuardedDocument({}, &view);
    view.setDocument(document);
    document->documentLayout()->registerHandler(QTextFormat::ImageObject, new NoImageHandler(document));
}

std::unique_ptr<QTextDocument> NewParseOnlyDocument()
{
    return std::make_unique<GuardedDocument>(ResourceLoader(), nullptr);
}

#include "guardeddocument.moc"
