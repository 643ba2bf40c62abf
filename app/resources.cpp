#include "app/resources.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <utility>

namespace {

/// A picture drawn at build time in a few sizes (":/icons/<name>-<size>.png"),
/// read at the first size it is shown at: the pictures of menus nobody opens
/// are never read. Any other size is scaled from the next larger one, and the
/// icon answers every size it is asked for, as the drawing it comes from did.
class RenderedIconEngine : public QIconEngine
{
public:
    RenderedIconEngine(QString name, QList<int> sizes)
        : m_name(std::move(name)), m_sizes(std::move(sizes))
    {
    }

    QIconEngine *clone() const override { return new RenderedIconEngine(m_name, m_sizes); }
    QString key() const override { return QStringLiteral("vantrel-rendered"); }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return QSize(side, side);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int size : std::as_const(m_sizes))
            sizes.append(QSize(size, size));
        return sizes;
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        if (side <= 0)
            return {};
        const quint64 key = (quint64(side) << 8) | quint64(mode);
        if (const auto found = m_pixmaps.constFind(key); found != m_pixmaps.constEnd())
            return *found;
        QPixmap pixmap = drawn(side);
        if (mode != QIcon::Normal && !pixmap.isNull()) {
            // Disabled and selected looks as the style makes them of any icon.
            const QStyleOption option;
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        m_pixmaps.insert(key, pixmap);
        return pixmap;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap shown = pixmap(rect.size() * scale, mode, state);
        shown.setDevicePixelRatio(scale);
        painter->drawPixmap(rect, shown);
    }

private:
    QPixmap drawn(int side) const
    {
        int chosen = m_sizes.isEmpty() ? 0 : m_sizes.constLast();
        for (const int size : m_sizes) {
            if (size >= side) {
                chosen = size;
                break;
            }
        }
        QPixmap pixmap(QStringLiteral(":/icons/%1-%2.png").arg(m_name).arg(chosen));
        if (!pixmap.isNull() && chosen != side)
            pixmap = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return pixmap;
    }

    QString m_name;
    QList<int> m_sizes; // ascending
    QHash<quint64, QPixmap> m_pixmaps;
};

QIcon rendered(const QString &name, QList<int> sizes)
{
    initVantrelResources();
    return QIcon(new RenderedIconEngine(name, std::move(sizes)));
}

} // namespace

void initVantrelResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(vantrel);
        Q_INIT_RESOURCE(vantrel_icons);
        return true;
    }();
    Q_UNUSED(done);
}

QIcon vantrelIcon(const QString &name)
{
    return rendered(name, {16, 24, 32, 48});
}

QIcon applicationIcon()
{
    return rendered(QStringLiteral("vantrel"), {16, 24, 32, 48, 64, 128, 256});
}
