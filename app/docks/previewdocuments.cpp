// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/docks/previewdocuments.h"

#include "app/widgets/widgetfieldcontrol.h"
#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"

#include <QPointer>
#include <QWidget>

// What is kept of one part between refills. The fields list holds a reader for each widget and
// positions maps the widget to its index there, so the two must be filled and cleared together;
// noted lists the indexes still to be read again.
struct PreviewDocuments::KeptPart
{
    struct Field
    {
        QPointer<QWidget> widget;
        std::unique_ptr<WidgetBinding::FieldReader> control;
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
    // Starts true, so the first call of document() reads everything.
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

// Tries both parts and marks the field where it is known. Typing three letters in one field leaves
// a single entry in noted, since the flag on the field stops the second and third. A part already
// due for a full read is skipped, as that read covers the field anyway.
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

// Compares the pages with what readAfresh() saw: a page that is gone, another number of direct
// children or a deleted field widget each make the kept readers out of date.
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

// The reference holds only until the next full read of that part, which destroys the old document.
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
    // Cleared before the read, so that a noteChange() arriving while the pages are read still asks
    // for another full read.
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
        widgets += WidgetBinding::fieldWidgets(page);
    }
    part.fields.reserve(std::size_t(widgets.size()));
    for (QWidget *widget : std::as_const(widgets)) {
        part.positions.insert(widget, part.fields.size());
        part.fields.push_back({widget, std::make_unique<WidgetBinding::FieldReader>(widget), false});
    }
    // Set last: if the full read throws, document stays null and the next call of document()
    // starts over.
    part.document = std::move(document);
}
