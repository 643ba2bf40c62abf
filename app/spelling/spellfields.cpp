#include "app/spelling/spellfields.h"

#include "app/mainwindow/extensionpages.h"
#include "app/mainwindow/fieldwidgets.h"
#include "app/mainwindow/kepextensiontabsheet.h"
#include "app/mainwindow/descriptionlanguages.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/mainwindow/tfrmmain.h"
#include "app/widgets/widgetfieldcontrol.h"
#include "documents/languagelist.h"

#include <QHash>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTabWidget>

#include <algorithm>
#include <limits>
#include <numeric>

namespace SpellFields {
namespace {

/// The position of each widget in the window's focus chain: the tab order.
class TabOrder
{
public:
    explicit TabOrder(QWidget *window)
    {
        int position = 0;
        QWidget *widget = window;
        do {
            m_position.insert(widget, position++);
            widget = widget->nextInFocusChain();
        } while (widget && widget != window);
    }

    /// Where a child comes: at its own place or at its first descendant's.
    int rank(QWidget *child) const
    {
        int best = m_position.value(child, std::numeric_limits<int>::max());
        for (QWidget *descendant : child->findChildren<QWidget *>())
            if (descendant->focusPolicy() != Qt::NoFocus)
                best = std::min(best, m_position.value(descendant, best));
        return best;
    }

private:
    QHash<QWidget *, int> m_position;
};

bool isMasked(const QWidget *field)
{
    const auto *edit = qobject_cast<const QLineEdit *>(field);
    return edit && edit->echoMode() != QLineEdit::Normal;
}

class Walk
{
public:
    Walk(TfrmMain &window) : m_order(&window)
    {
        for (const QString &name : window.languages().shownTabNames())
            if (QWidget *tab = window.languages().languageTab(name))
                m_languages.insert(tab, name == LanguageList::english() ? QString() : name);
    }

    void visit(QWidget *container, const QString &language, QList<SpellTarget> &out) const
    {
        const QString own = m_languages.value(container, language);
        // The controls of an extension page's form are no fields of the page's own.
        if (auto *extension = qobject_cast<TKEPExtensionTabSheet *>(container)) {
            for (QWidget *field : extension->textControls())
                add(field, own, out);
            return;
        }
        // Pages of a tab control or a stack come in their own order; the
        // children of any other container in tab order.
        const QList<QWidget *> children = WidgetBinding::childWidgets(container);
        QList<int> order(children.size());
        std::iota(order.begin(), order.end(), 0);
        if (!qobject_cast<QTabWidget *>(container) && !qobject_cast<QStackedLayout *>(container->layout())) {
            QList<int> ranks;
            for (QWidget *child : children)
                ranks.append(m_order.rank(child));
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ranks[a] < ranks[b]; });
        }
        for (int index : order) {
            QWidget *child = children[index];
            if (FieldWidgets::isTextField(child))
                add(child, own, out);
            else
                visit(child, own, out);
        }
    }

private:
    static void add(QWidget *field, const QString &language, QList<SpellTarget> &out)
    {
        if (FieldWidgets::isTextField(field) && !isMasked(field))
            out.append({field, language});
    }

    TabOrder m_order;
    QHash<QWidget *, QString> m_languages;
};

} // namespace

QList<SpellTarget> ofPage(TfrmMain &window, QWidget *page)
{
    QList<SpellTarget> targets;
    if (page)
        Walk(window).visit(page, QString(), targets);
    return targets;
}

QList<SpellTarget> ofDocuments(TfrmMain &window)
{
    const MainWindowPages &pages = window.pages();
    QList<SpellTarget> targets;
    const Walk walk(window);
    for (QWidget *page : pages.fixedPages())
        if (page != pages.tsBuildOptions())
            walk.visit(page, QString(), targets);
    for (TKEPExtensionTabSheet *extension : window.extensionPages().pages())
        if (extension)
            walk.visit(extension, QString(), targets);
    return targets;
}

} // namespace SpellFields
