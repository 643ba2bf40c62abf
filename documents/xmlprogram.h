// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/fieldtable.h"
#include "core/userdialogs.h"
#include "core/vantrelerror.h"
#include "documents/xmlfile.h"

#include <QStringList>

#include <array>
#include <optional>
#include <span>

class FieldValidator;
class TXMLProgram;
class ValidationErrors;

/// A KEP extension page as the program document sees it. The page knows its
/// form; it copies the form's values into its section of the document and
/// back. The extension pages implement it.
class ProgramExtensionPage
{
public:
    virtual ~ProgramExtensionPage() = default;
    /// Appends the page's section to the program document.
    virtual void storeInto(TXMLProgram &program) = 0;
    /// Shows the program document's values of the page's section in the form.
    virtual void loadFrom(const TXMLProgram &program) = 0;
};

/// Raised by TXMLProgram::LoadFromFile when the user declined the repair
/// that loading needs: the open command ends without any message.
class ProgramLoadDeclined : public SilentAbort
{
};

/// The program document (".pml"): one product with 47 numbered fields, the
/// per-language descriptions and the sections of the KEP extensions.
class TXMLProgram : public TXMLStorageFile
{
public:
    static constexpr int FieldCount = 47;
    /// The Tag every description control carries.
    static constexpr int DescriptionTag = 888;
    static constexpr int FileSizeTag = 26;
    static constexpr int CategoryClassTag = 47;

    TXMLProgram() = default;
    /// repairAnswer: the answer to the repair question of FixOutdatedADDS,
    /// given in advance by a caller without a window (Ok repairs, Cancel
    /// declines), so that loading asks nothing.
    explicit TXMLProgram(std::optional<UserDialogs::Answer> repairAnswer) : m_repairAnswer(repairAnswer) {}

    /// The field table in index order (1 to 47).
    static std::span<const FieldDef> Fields();
    /// The six description elements of a language, in file order.
    static const QStringList &DescriptionNames();
    /// The input limit of the description control of that element name, 0 if unknown.
    static int DescriptionMaxLength(const QString &descriptionName);

    void AssignNodes() override;
    QString GetTemplate() const override;
    QString GetEncoding() const override;
    int FieldIndex(const QString &fieldName) const override;
    QString GetRootName() const override;
    void ReadControl(FieldControl &control) override;
    void WriteControl(FieldControl &control) override;
    QString GetFieldValue(int index) const override;
    void SetFieldValue(int index, const QString &value) override;
    /// FixOutdatedADDS, then the base class's load, then
    /// NormalizeDescriptionNames. Raises ProgramLoadDeclined when the user
    /// declines the ADDS repair (the file is left untouched).
    void LoadFromFile(const QString &fileName) override;

    /// The element path of a description control: "Keywords" gives
    /// Program_Descriptions/English/Keywords, "GermanxKeywords" gives
    /// Program_Descriptions/German/Keywords.
    static QString DescriptionPath(const QString &controlName);

    /// Renames the outdated ADDS_BASIC_$FEE element in the file after
    /// asking; false when the user declined. An answer given in advance is
    /// taken instead of asking (and said through userDialogs()). A file that
    /// cannot be read is left to the parse that follows.
    static bool FixOutdatedADDS(const QString &fileName,
                                std::optional<UserDialogs::Answer> answer = std::nullopt);

    /// Renames description elements written in the old form
    /// (German/German_Keywords becomes German/Keywords), in place.
    void NormalizeDescriptionNames();

    /// File_Size_K and File_Size_MB for a File_Size_Bytes text: "." and ","
    /// are removed, the rest read as a 64-bit number; 0, less or not a
    /// number gives two empty texts.
    static std::pair<QString, QString> DerivedFileSizes(const QString &sizeBytes);

    /// Copies an extension page's form values into the document, or back.
    virtual void StoreExtension(ProgramExtensionPage &page);
    virtual void LoadExtension(ProgramExtensionPage &page) const;

    /// Tests fields 2 to 47 in index order, then the six description texts
    /// of every language in document order (failures named "Language/Field"),
    /// all with the section "Program_Info".
    void Validate(FieldValidator &validator, ValidationErrors &errors) const;
    /// Validate's test of field index (2 to 47) alone: false when it fails,
    /// documentation receiving the explanation. Other indexes pass.
    bool ValidateFieldAt(int index, FieldValidator &validator, QString &documentation) const;
    /// Validate's test of one description text: element name of the first
    /// language element called language ("German", "Keywords"). A language
    /// the document lacks passes, as Validate never sees it.
    bool ValidateDescription(const QString &language, const QString &name, FieldValidator &validator,
                             QString &documentation) const;

private:
    static bool validateDescription(const XmlNode &language, const QString &name, FieldValidator &validator,
                                    QString &documentation);

    std::array<XmlNode, FieldCount + 1> m_nodes; // [0] unused
    std::optional<UserDialogs::Answer> m_repairAnswer;
};
