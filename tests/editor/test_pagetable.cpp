// The page table against the main window's Designer forms, read as files:
// a field control added to, renamed in or moved within a form without the
// table (or the other way round) fails here by its name, before any window
// is built.
#include "documents/languagelist.h"
#include "editor/pagetable.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Kind = FieldControl::Kind;

// The forms are read from the source tree, so the test needs that tree in place when it runs.
const QString FormFolder = QStringLiteral(VANTREL_SOURCE_DIR "/app/mainwindow");

/// A field control as a form declares it.
struct FormField
{
    QString name;
    Kind kind = Kind::Other;
    int tag = 0;
    int maxLength = 0; // 0 when the form sets none
};

/// One Designer form: its top widget's name, its field controls in file
/// order and its tab stops.
struct Form
{
    QString file;
    QString root;
    QList<FormField> fields;
    QStringList tabStops;

    /// The field names in the order the Tab key visits them.
    QStringList tabOrder() const
    {
        QStringList names;
        for (const FormField &field : fields)
            names << field.name;
        if (tabStops.isEmpty())
            return names; // Qt follows the order of creation
        // The tab stops may also name buttons and other widgets, which are dropped here. A field
        // missing from a list that is not empty is dropped as well, and the comparison with the
        // table then shows the gap.
        QStringList ordered;
        for (const QString &stop : tabStops)
            if (names.contains(stop))
                ordered << stop;
        return ordered;
    }
};

/// The kind the window's widget adapters give a widget class (a custom
/// class by the class it extends).
Kind kindOf(QString className, const QHash<QString, QString> &extends, const QString &marked)
{
    // The mark on the widget itself outranks its class, so a plain container can stand for a radio
    // group.
    if (marked == QLatin1String("radiogroup"))
        return Kind::RadioGroup;
    // Climbs from a custom class to the class it extends until a known name turns up: a class that
    // extends QLineEdit gives LineEdit on the second round. DatePicker and RadioGroup are
    // recognised by their own names before any climb, which would otherwise lose them to their
    // base.
    for (;;) {
        if (className == QLatin1String("DatePicker"))
            return Kind::DatePicker;
        if (className == QLatin1String("RadioGroup"))
            return Kind::RadioGroup;
        if (className == QLatin1String("QCheckBox"))
            return Kind::CheckBox;
        if (className == QLatin1String("QComboBox"))
            return Kind::ComboBox;
        if (className == QLatin1String("QLineEdit"))
            return Kind::LineEdit;
        if (className == QLatin1String("QPlainTextEdit") || className == QLatin1String("QTextEdit"))
            return Kind::Memo;
        if (className == QLatin1String("QListWidget"))
            return Kind::CheckList;
        // The end of the chain: neither known nor declared as a custom class, as with a label.
        if (!extends.contains(className))
            return Kind::Other;
        className = extends.value(className);
    }
}

Form readForm(const QString &fileName)
{
    struct Widget
    {
        QString className;
        QString name;
        int tag = 0;
        int maxLength = 0;
        QString marked; // the dynamic property vantrelKind
    };
    Form form;
    form.file = QFileInfo(fileName).fileName();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // The form returned has no root and no fields, so the caller will not count it as a page
        // that was seen.
        ADD_FAILURE() << qPrintable(fileName) << " cannot be read";
        return form;
    }
    QList<Widget> widgets; // every widget in file order
    QList<qsizetype> open; // indexes into widgets of the widgets being read
    QHash<QString, QString> extends;
    QString customClass;
    QXmlStreamReader xml(&file);
    // The names of the elements now open, innermost last. Each start tag adds one and each end tag
    // takes one off, which is why every branch that reads past an end tag itself must take its
    // name off as well.
    QStringList path;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            if (path.takeLast() == QLatin1String("widget"))
                open.removeLast();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QString element = xml.name().toString();
        // Taken before the new element is added. For the outermost element the index is -1, and
        // value() answers that with an empty string.
        const QString parent = path.value(path.size() - 1);
        path << element;
        if (element == QLatin1String("widget")) {
            widgets.append({xml.attributes().value(QLatin1String("class")).toString(),
                            xml.attributes().value(QLatin1String("name")).toString()});
            // An index stays right when a later append moves the list's items in memory; a pointer
            // would not.
            open.append(widgets.size() - 1);
            // The first widget in the file encloses the others, so its name is the form's.
            if (form.root.isEmpty())
                form.root = widgets.last().name;
        } else if (element == QLatin1String("property") && parent == QLatin1String("widget")) {
            const QString property = xml.attributes().value(QLatin1String("name")).toString();
            // The name of the skipped property stays on the path, and its end tag takes it off in
            // a later round.
            if (property != QLatin1String("tag") && property != QLatin1String("maxLength")
                && property != QLatin1String("vantrelKind"))
                continue;
            // The parent is a widget, so the innermost open one is the owner. A property of a
            // layout has the layout as parent and never gets here.
            Widget &widget = widgets[open.last()];
            xml.readNextStartElement(); // the value: <number> or <string>
            // For <number>26</number>, readElementText also consumes </number>, so the loop never
            // sees that end tag. The name added here is therefore removed by hand two lines on,
            // and </property> is left for the loop.
            path << xml.name().toString();
            const QString value = xml.readElementText();
            path.removeLast();
            if (property == QLatin1String("tag"))
                widget.tag = value.toInt();
            else if (property == QLatin1String("maxLength"))
                widget.maxLength = value.toInt();
            else if (property == QLatin1String("vantrelKind"))
                widget.marked = value;
        } else if (element == QLatin1String("class") && parent == QLatin1String("customwidget")) {
            // Remembered for the extends element of the same custom widget, which comes after the
            // class element.
            customClass = xml.readElementText();
            path.removeLast();
        } else if (element == QLatin1String("extends") && parent == QLatin1String("customwidget")) {
            extends.insert(customClass, xml.readElementText());
            path.removeLast();
        } else if (element == QLatin1String("tabstop")) {
            form.tabStops << xml.readElementText();
            path.removeLast();
        }
    }
    // The loop also ends on malformed XML, with only part of the form read, so the error has to be
    // asked for here.
    EXPECT_FALSE(xml.hasError()) << qPrintable(fileName) << ": " << qPrintable(xml.errorString());
    // Kinds are worked out only now because a form lists its custom classes after the widgets that
    // use them.
    for (const Widget &widget : widgets) {
        const Kind kind = kindOf(widget.className, extends, widget.marked);
        if (kind != Kind::Other)
            form.fields.append({widget.name, kind, widget.tag, widget.maxLength});
    }
    return form;
}

QList<Form> mainWindowForms()
{
    QList<Form> forms;
    // Sorted by name, so the forms are checked in the same order on every file system.
    for (const QString &file : QDir(FormFolder).entryList({QStringLiteral("*.ui")}, QDir::Files, QDir::Name))
        forms << readForm(QDir(FormFolder).filePath(file));
    return forms;
}

/// The controls the table gives a form: a page's, or the English
/// description tab's for the form of the language tabs.
std::optional<QList<PageTable::Control>> tableControls(const QString &root)
{
    if (root == QLatin1String("DescriptionTab"))
        return PageTable::descriptionFields(LanguageList::english());
    // A page and its form are matched by the name of the form's top widget alone, not by the file
    // name.
    for (const EditorPage page : PageTable::pages())
        if (PageTable::name(page) == root)
            return PageTable::controls(page, {});
    // No value means that the form is no page, which is different from a page with an empty list
    // of controls.
    return std::nullopt;
}

TEST(PageTableTest, EveryFormFieldIsInThePageTableAndTheOtherWayRound)
{
    const QList<Form> forms = mainWindowForms();
    // With a wrong folder the loop below would run over nothing, so this stops the test with the
    // real cause.
    ASSERT_FALSE(forms.isEmpty());
    QStringList pagesSeen;
    for (const Form &form : forms) {
        SCOPED_TRACE(form.file.toStdString());
        const std::optional<QList<PageTable::Control>> table = tableControls(form.root);
        // A form outside the table is accepted as long as it holds no field controls, as a mere
        // frame would.
        if (!table) {
            for (const FormField &field : form.fields)
                ADD_FAILURE() << qPrintable(field.name) << " is on " << qPrintable(form.root)
                              << ", which is no page of the page table";
            continue;
        }
        pagesSeen << form.root;
        QHash<QString, FormField> inForm;
        for (const FormField &field : form.fields)
            inForm.insert(field.name, field);
        QStringList tableOrder;
        for (const PageTable::Control &control : *table) {
            tableOrder << control.name;
            if (!inForm.contains(control.name)) {
                ADD_FAILURE() << qPrintable(control.name) << " is in the page table, not on " << qPrintable(form.root);
                continue;
            }
            // take() removes the field as it is matched, so what remains after the loop is on the
            // form but not in the table.
            const FormField field = inForm.take(control.name);
            EXPECT_EQ(int(field.kind), int(control.kind)) << qPrintable(control.name) << ": kind";
            EXPECT_EQ(field.tag, control.tag) << qPrintable(control.name) << ": tag";
            // Where the form sets no maximum length the field holds 0, so the table must give 0 as
            // its limit too.
            EXPECT_EQ(field.maxLength, control.limit) << qPrintable(control.name) << ": maximum length";
        }
        for (const FormField &field : std::as_const(inForm))
            ADD_FAILURE() << qPrintable(field.name) << " is on " << qPrintable(form.root) << ", not in the page table";
        // Leftover fields were reported just above and would break the order as well, so the order
        // is compared only when there are none.
        if (inForm.isEmpty())
            EXPECT_EQ(form.tabOrder().join(u' ').toStdString(), tableOrder.join(u' ').toStdString())
                << "the tab order is the table's order";
    }
    // The other direction: the loop above starts from the forms and cannot notice a page for which
    // no form exists.
    for (const EditorPage page : PageTable::pages())
        EXPECT_TRUE(pagesSeen.contains(PageTable::name(page))) << qPrintable(PageTable::name(page)) << " has no form";
}

} // namespace
