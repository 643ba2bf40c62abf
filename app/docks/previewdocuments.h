// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TXMLFile;

/// The company and the program document the preview composes from, kept
/// between refills. Reading every field of the window at each pause costs
/// more with every language; a refill after typing reads into the kept
/// documents only the fields typed in since the last one. A change that
/// names no field (a document opened or cleared, a language added or
/// removed, a command) has that part's document read afresh in full, and
/// so has a field the last full read did not see. Either way each document
/// is the one a full read of the pages gives.
class PreviewDocuments
{
public:
    enum class Part { Company, Program };

    /// The pages whose fields a part's document reads.
    using Pages = std::function<QList<QWidget *>(Part)>;
    /// Reads a part's pages in full into its fresh document.
    using FullRead = std::function<void(Part, TXMLFile &)>;

    PreviewDocuments(Pages pages, FullRead fullRead);
    ~PreviewDocuments();
    PreviewDocuments(const PreviewDocuments &) = delete;
    PreviewDocuments &operator=(const PreviewDocuments &) = delete;

    /// The part's fields changed, which ones unknown.
    void noteChange(Part part);
    /// The user changed this field.
    void noteEdited(QWidget *field);

    /// The part's document, brought up to date.
    const TXMLFile &document(Part part);

private:
    struct KeptPart;

    KeptPart &kept(Part part) const;
    void readAfresh(KeptPart &part);
    bool fieldsCurrent(const KeptPart &part) const;

    Pages m_pages;
    FullRead m_fullRead;
    std::unique_ptr<KeptPart> m_company;
    std::unique_ptr<KeptPart> m_program;
};
