#pragma once

#include <QTextDocument>

#include <functional>

/// The document of every HTML view of the editor: it loads only what its
/// view's loader gives. The toolkit's own document reads a local file or
/// decodes a data address by itself whenever the view gives nothing, and its
/// image handler reads an image file by its name; a page naming a device or
/// a named pipe would hang or exhaust the editor. Here neither happens: an
/// image is drawn only when the loader gave it, and a refused resource is
/// answered with refused(), which nothing reads further.
class HtmlViewDocument : public QTextDocument
{
    Q_OBJECT

public:
    /// What the view lets the page load (images, style sheets, pages): the
    /// loaded value (an image or a style sheet may come as its bytes), or an
    /// invalid value for anything else.
    using Loader = std::function<QVariant(int type, const QUrl &name)>;

    explicit HtmlViewDocument(Loader loader, QObject *parent = nullptr);

    /// The answer for a resource the view does not load.
    static QVariant refused();

    /// Gives document (a copy for printing, say) the same guard: images only
    /// from its resources, none read by name, no application-wide provider.
    /// A copy's parent must be one of these: the toolkit's document asks its
    /// parent document for what it lacks.
    static void guard(QTextDocument *document);

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    Loader m_loader;
};
