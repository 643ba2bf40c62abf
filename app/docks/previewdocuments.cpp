// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/docks/previewdocuments.h"

#include "app/widgets/widgetfieldcontrol.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"

#include <QPointer>
#include <QWidget>

namespace {

/// A field widget as a document reads it, its kind, tag and name asked
/// once: the widget's own view asks its properties on every call. Reading
/// only, so every setter is left as a no-op.
class KeptField : public FieldControl
{
public:
    explicit KeptField(QWidget *widget)
        : m_view(WidgetBinding::fieldControl(widget)), m_kind(m_view->kind()), m_tag(m_view->tag()),
          m_name(m_view->name())
    {
    }

    Kind kind() const override { return m_kind; }
    int tag() const override { return m_tag; }
    QString name() const override { return m_name; }
    QString text() const override { return m_view->text(); }
    int itemCount() const override { return m_view->itemCount(); }
    QString itemText(int index) const override { return m_view->itemText(index); }
    int selectedIndex() const override { return m_view->selectedIndex(); }
    bool isItemChecked(int index) const override { return m_view->isItemChecked(index); }
    bool isChecked() const override { return m_view->isChecked(); }
    QDate date() const override { return m_view->date(); }
    bool hasCheckBox() const override { return m_view->hasCheckBox(); }
    void clear(const QDate &) override {}

private:
    std::unique_ptr<FieldControl> m_view;
    Kind m_kind;
    int m_tag;
    QString m_name;
};

/// The field widgets below root that a document reads (those with a tag),
/// without entering a field: the controls a full read visits.
void collectFields(QWidget *root, QList<QWidget *> &fields)
{
    for (QWidget *child : WidgetBinding::childWidgets(root)) {
        if (WidgetBinding::kindOf(child) == FieldControl::Kind::Other)
            collectFields(child, fields);
        else if (WidgetBinding::tagOf(child) > 0)
            fields.append(child);
    }
}

} // namespace

struct PreviewDocuments::KeptPart
{
    struct Field
    {
        QPointer<QWidget> widget;
        std::unique_ptr<KeptField> control;
        bool noted = false; // edited since the document last read it
    };

    explicit KeptPart(Part part) : part(part) {}

    const Part part;
    std::unique_ptr<TXMLFile> document;
    std::vector<Field> fields;
    QHash<const QWidget *, std::size_t> positions;
    // The pages the fields were taken from, each with its number of children.
    std::vector<std::pair<QPointer<QWidget>, qsizetype>> shape;
    std::vector<std::size_t> noted; // positions, each once
    bool inFull = true;
};

PreviewDocuments::PreviewDocuments(Pages pages, FullRead fullRead)
    : m_pages(std::move(pages)), m_fullRead(std::move(fullRead)),
      m_company(std::make_unique<KeptPart>(Part::Company)), m_program(std::make_unique<KeptPart>(Part::Program))
{
}

PreviewDocuments::~PreviewDocuments() = default;

PreviewDocuments::KeptPart &PreviewDocuments::kept(Part part) const
{
    return part == Part::Company ? *m_company : *m_program;
}

void PreviewDocuments::noteChange(Part part)
{
    kept(part).inFull = true;
}

void PreviewDocuments::noteEdited(QWidget *field)
{
    for (KeptPart *part : {m_company.get(), m_program.get()}) {
        if (part->inFull)
            continue;
        if (const auto found = part->positions.constFind(field); found != part->positions.constEnd()) {
            KeptPart::Field &kept = part->fields[*found];
            if (!kept.noted) {
                kept.noted = true;
                part->noted.push_back(*found);
            }
            continue;
        }
        // A field the last full read did not see, on a page it reads.
        for (const auto &[page, children] : part->shape)
            if (page && page->isAncestorOf(field))
                part->inFull = true;
    }
}

bool PreviewDocuments::fieldsCurrent(const KeptPart &part) const
{
    for (const auto &[page, children] : part.shape)
        if (!page || page->children().size() != children)
            return false;
    // A language removed takes its fields along.
    for (const KeptPart::Field &field : part.fields)
        if (!field.widget)
            return false;
    return true;
}

const TXMLFile &PreviewDocuments::document(Part which)
{
    KeptPart &part = kept(which);
    if (part.inFull || !part.document || !fieldsCurrent(part)) {
        readAfresh(part);
        return *part.document;
    }
    for (const std::size_t position : part.noted) {
        KeptPart::Field &field = part.fields[position];
        part.document->ReadControl(*field.control);
        field.noted = false;
    }
    part.noted.clear();
    return *part.document;
}

void PreviewDocuments::readAfresh(KeptPart &part)
{
    part.inFull = false;
    part.noted.clear();
    part.fields.clear();
    part.positions.clear();
    part.shape.clear();
    part.document.reset();

    std::unique_ptr<TXMLFile> document;
    if (part.part == Part::Company)
        document = TXMLFile::Create<TXMLCompany>();
    else
        document = TXMLFile::Create<TXMLProgram>();
    m_fullRead(part.part, *document);

    QList<QWidget *> widgets;
    for (QWidget *page : m_pages(part.part)) {
        part.shape.emplace_back(page, page->children().size());
        collectFields(page, widgets);
    }
    part.fields.reserve(std::size_t(widgets.size()));
    for (QWidget *widget : std::as_const(widgets)) {
        part.positions.insert(widget, part.fields.size());
        part.fields.push_back({widget, std::make_unique<KeptField>(widget), false});
    }
    part.document = std::move(document);
}
