// SPDX-License-Identifier: GPL-3.0-or-later
// For screen readers and the keyboard alone: the accessibility tree of every
// page names every field, and every label's access key reaches its field.
#include "examplewindow.h"

#include "app/mainwindow/fieldlabels.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

bool isField(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::SpinBox:
        return true;
    default:
        return false;
    }
}

/// The name a screen reader gives the node. On this platform a drop-down's
/// name is its current text and its label comes as its accessible name (a
/// relation), so the widget's accessible name counts as well.
QString nameOf(QAccessibleInterface *node)
{
    const auto *widget = qobject_cast<const QWidget *>(node->object());
    if (widget && !widget->accessibleName().isEmpty())
        return widget->accessibleName();
    return node->text(QAccessible::Name).trimmed();
}

/// Every field below the interface that a screen reader would name as "edit",
/// "combo box", ... without a name.
void collectNameless(QAccessibleInterface *node, QStringList &nameless, int depth = 0)
{
    if (!node || depth > 40)
        return;
    if (isField(node->role()) && !node->state().invisible && nameOf(node).isEmpty()) {
        const QObject *object = node->object();
        nameless.append(object ? object->objectName() + u'/' + QString::fromLatin1(object->metaObject()->className())
                               : QStringLiteral("(item)"));
    }
    for (int i = 0; i < node->childCount(); ++i)
        collectNameless(node->child(i), nameless, depth + 1);
}

class AccessibilityTest : public ExampleWindowTest
{
public:
    /// Every page and every language tab, shown in turn.
    void forEveryPage(const std::function<void(QWidget *shown)> &visit)
    {
        QTabWidget *languages = pages().DescriptionPageControl();
        for (int page = 0; page < mainPages()->count(); ++page) {
            mainPages()->setCurrentIndex(page);
            QApplication::processEvents();
            if (mainPages()->currentWidget() != pages().tsDescriptions()) {
                visit(mainPages()->currentWidget());
                continue;
            }
            for (int tab = 0; tab + 1 < languages->count(); ++tab) {
                languages->setCurrentIndex(tab);
                QApplication::processEvents();
                visit(mainPages()->currentWidget());
            }
        }
    }
};

} // namespace

TEST_F(AccessibilityTest, TheTreeOfEveryPageNamesEveryField)
{
    ASSERT_TRUE(startOnExample());
    forEveryPage([this](QWidget *shown) {
        QStringList nameless;
        collectNameless(QAccessible::queryAccessibleInterface(shown), nameless);
        EXPECT_TRUE(nameless.isEmpty()) << qPrintable(shown->objectName() + QStringLiteral(": ") + nameless.join(QStringLiteral(", ")));
    });

    // Said as the label says it, without its colon and access key.
    const struct {
        const char *field;
        const char *name;
    } spoken[] = {{"Company_Name", "Company Name"}, {"Support_Phone", "Support Phone"},
                  {"Program_Release_Status", "Release Status"}, {"Keywords", "Keywords"},
                  {"GermanxKeywords", "Keywords (German)"}, {"Mirror1_URL", "Mirror1 URL"}};
    for (const auto &s : spoken) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(field<QWidget>(s.field));
        ASSERT_NE(node, nullptr) << s.field;
        EXPECT_EQ(nameOf(node), QString::fromUtf8(s.name)) << s.field;
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(field<QWidget>("Company_Name"))->role(),
              QAccessible::EditableText);
}

TEST_F(AccessibilityTest, EveryLabelsAccessKeyReachesItsField)
{
    ASSERT_TRUE(startOnExample());
    // The keys of the menus, the toolbar buttons and the page tabs work
    // from every page: no label may take one.
    QString windowKeys;
    for (const QAction *menu : window->menuBar()->actions())
        windowKeys += FieldLabels::accessKey(menu->text());
    for (const QToolButton *button : window->findChildren<QToolButton *>())
        if (qobject_cast<QToolBar *>(button->parentWidget()))
            windowKeys += FieldLabels::accessKey(button->text());
    for (int i = 0; i < mainPages()->count(); ++i)
        windowKeys += FieldLabels::accessKey(mainPages()->tabText(i));
    windowKeys.remove(QChar());
    ASSERT_TRUE(windowKeys.contains(u'V')) << qPrintable(windowKeys); // "&Verify" on the toolbar
    forEveryPage([this, &windowKeys](QWidget *shown) {
        QString buttonKeys; // the page's buttons and check boxes keep theirs
        for (const QAbstractButton *button : shown->findChildren<QAbstractButton *>())
            buttonKeys += FieldLabels::accessKey(button->text());
        buttonKeys.remove(QChar());
        QHash<QChar, int> sharing;
        QList<QLabel *> labels;
        for (QLabel *label : shown->findChildren<QLabel *>()) {
            // A field that is off (a token's key while a PFX file signs) takes no focus.
            if (!label->buddy() || !label->isVisible() || !label->buddy()->isVisible() || !label->buddy()->isEnabled())
                continue;
            const QChar key = FieldLabels::accessKey(label->text());
            ASSERT_FALSE(key.isNull()) << qPrintable(shown->objectName() + QStringLiteral(": ") + label->text());
            EXPECT_FALSE(windowKeys.contains(key) || buttonKeys.contains(key))
                << qPrintable(shown->objectName() + QStringLiteral(": ") + label->text());
            ++sharing[key];
            labels.append(label);
        }
        // A key is pressed again while other labels share it (the page has
        // more labels than free letters), never more often than that.
        for (QLabel *label : labels) {
            const QChar key = FieldLabels::accessKey(label->text());
            window->setFocus();
            bool reached = false;
            for (int press = 0; press < sharing.value(key) && !reached; ++press) {
                QTest::keyClick(window.get(), key.toLatin1(), Qt::AltModifier);
                reached = label->buddy()->hasFocus();
            }
            EXPECT_TRUE(reached) << qPrintable(shown->objectName() + QStringLiteral(": ") + label->text());
        }
    });
}
