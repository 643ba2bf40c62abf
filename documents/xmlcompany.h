// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/fieldtable.h"
#include "documents/xmlfile.h"

#include <array>
#include <span>

class FieldValidator;
class ValidationErrors;

/// The company document (".cml"): the publisher's data shared by all of its
/// programs, 21 fields in the "Company_Info" group.
class TXMLCompany : public TXMLStorageFile
{
public:
    static constexpr int FieldCount = 21;

    /// The field table in index order (1 to 21).
    static std::span<const FieldDef> Fields();

    void AssignNodes() override;
    QString GetTemplate() const override;
    QString GetEncoding() const override;
    int FieldIndex(const QString &fieldName) const override;
    QString GetRootName() const override;
    QString GetFieldValue(int index) const override;
    void SetFieldValue(int index, const QString &value) override;

    /// Tests every field in index order with the section "Company_Info";
    /// each failure is added under the field's element name.
    void Validate(FieldValidator &validator, ValidationErrors &errors) const;
    /// Validate's test of field index (1 to 21) alone: false when it fails,
    /// documentation receiving the explanation. Other indexes pass.
    bool ValidateFieldAt(int index, FieldValidator &validator, QString &documentation) const;

private:
    std::array<XmlNode, FieldCount + 1> m_nodes; // [0] unused
};
