#include "app/viewers/htmlviewdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextObjectInterface>

namespace {

/// The image a document holds for an image format; null when it has none.
QImage resourceImage(QTextDocument *document, const QTextFormat &format)
{
    const QVariant value = document->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
    if (value.userType() == QMetaType::QImage)
        return value.value<QImage>();
    if (value.userType() == QMetaType::QPixmap)
        return value.value<QPixmap>().toImage();
    return {};
}

} // namespace

/// Draws the images a document's resources hold, sized as the page asks,
/// and nothing else: the toolkit's handler would read an image file by the
/// name the page gives when the resource is missing.
class ResourceImageHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *document, int, const QTextFormat &format) override
    {
        const QTextImageFormat image = format.toImageFormat();
        const QSizeF natural = resourceImage(document, format).deviceIndependentSize();
        const bool width = image.hasProperty(QTextFormat::ImageWidth);
        const bool height = image.hasProperty(QTextFormat::ImageHeight);
        if (width && height)
            return {image.width(), image.height()};
        if (natural.isEmpty())
            return {width ? image.width() : 0.0, height ? image.height() : 0.0};
        if (width)
            return {image.width(), natural.height() * image.width() / natural.width()};
        if (height)
            return {natural.width() * image.height() / natural.height(), image.height()};
        return natural;
    }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int,
                    const QTextFormat &format) override
    {
        const QImage image = resourceImage(document, format);
        if (!image.isNull())
            painter->drawImage(rect, image);
    }
};

HtmlViewDocument::HtmlViewDocument(Loader loader, QObject *parent)
    : QTextDocument(parent)
    , m_loader(std::move(loader))
{
    guard(this);
}

QVariant HtmlViewDocument::refused()
{
    // Not null, so the toolkit does not go on to a file or a data address;
    // and no image, style sheet or page either.
    return QVariant::fromValue(QString());
}

void HtmlViewDocument::guard(QTextDocument *document)
{
    document->setResourceProvider([](const QUrl &) { return refused(); });
    document->documentLayout()->registerHandler(QTextFormat::ImageObject, new ResourceImageHandler(document));
}

QVariant HtmlViewDocument::loadResource(int type, const QUrl &name)
{
    QVariant loaded = m_loader ? m_loader(type, name) : QVariant();
    if (!loaded.isValid())
        loaded = refused();
    else if (loaded.userType() == QMetaType::QByteArray && type == ImageResource)
        loaded = QImage::fromData(loaded.toByteArray());
    else if (loaded.userType() == QMetaType::QByteArray && type == StyleSheetResource)
        loaded = QString::fromUtf8(loaded.toByteArray());
    // Kept, so that a repaint asks the loader no more.
    addResource(type, name, loaded);
    return loaded;
}

#include "htmlviewdocument.moc"
