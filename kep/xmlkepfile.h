// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/xmlfile.h"

#include <QString>
#include <QStringList>

class TXMLCompany;
class TXMLProgram;

/// The KEP document (root "XML_DIZ_INFO"): composed from one company and one
/// program document behind a fixed header, or split back into both.
class TXMLKEPFile : public TXMLFile
{
public:
    QString GetTemplate() const override;
    /// The text at MASTER_KEP_VERSION_INFO/MASTER_KEP_VERSION.
    QString GetFileVersion() const override;
    QString GetRootName() const override;

    /// Copies the company's "Company_Info" section, unless this document has one.
    void ComposeCompany(const TXMLCompany &company);
    /// Copies the program's top-level sections in order, except AppVerInfo,
    /// CompanyName and any name this document already holds.
    void ComposeProgram(const TXMLProgram &program);
    /// ComposeCompany, then ComposeProgram; on a fresh document.
    void Compose(const TXMLCompany &company, const TXMLProgram &program);

    /// Replaces the company document's content by this file's "Company_Info";
    /// leaves it alone when this file has none.
    void ExtractCompany(TXMLCompany &company) const;
    /// Replaces the program document's content by every top-level section of
    /// this file except the header and "Company_Info", then binds its fields.
    void ExtractProgram(TXMLProgram &program) const;
    /// ExtractCompany, then ExtractProgram; on a document loaded from a file.
    void Extract(TXMLCompany &company, TXMLProgram &program) const;

    QString GetProgramVersion() const;
    QString GetPrimaryDownloadURL() const;

    /// The HTML page and the report's summary table, filled from this
    /// document (see kep/htmlpage.h).
    QString FillTemplateLine(const QString &line) const;
    void FillTemplateLines(QStringList &lines) const;
    bool LoadAndFillTemplate(QStringList &lines, const QString &folder) const;
    void BuildSummaryTable(QStringList &lines, const QString &emptyMarker) const;

    /// Replaces outdated operating-system names of a comma list by the
    /// current ones and removes duplicates; true when the value changed. An
    /// unchanged value is left byte for byte.
    static bool AdjustOSList(QString &value);

    /// Whether name (letter case not significant) is the root or a
    /// top-level section of the format, or a section only program files
    /// carry: a section of an extension may bear none of these names.
    static bool IsReservedSectionName(const QString &name);

    /// The product's home page (version string "HomePage"), named in the
    /// header after the editor version.
    static QString EditorHomePage();
    /// The format's information page, named in MASTER_KEP_INFO.
    static QString FormatInfoPage();
};
