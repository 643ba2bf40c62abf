// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/// The fixed lists behind the program fields' combo boxes, check lists and
/// radio group, and the rule that derives the specific category from the
/// category class. Each list is defined once, here.
namespace Vocabularies {

/// "Program_Type": 6 entries.
const QStringList &ProgramTypes();
/// "Program_Release_Status": 6 entries.
const QStringList &ReleaseStatuses();
/// "Program_Install_Support": 4 entries.
const QStringList &InstallSupportKinds();
/// "Expire_Based_On": 3 captions; the first ("Days") is selected at start.
const QStringList &ExpireBases();
/// "Program_Cost_Other_Code": an empty entry, then 162 three-letter codes.
const QStringList &CurrencyCodes();
/// "Program_OS_Support": 33 entries.
const QStringList &OperatingSystems();
/// "Program_Language": the 11 built-in entries (the language list file may
/// replace them at start-up).
const QStringList &Languages();
/// "Program_Category_Class": 155 entries "Class::Subcategory", sorted.
const QStringList &CategoryClasses();
/// "Program_Specific_Category": 11 entries, sorted.
const QStringList &SpecificCategories();

/// The entry of SpecificCategories() for a category class value; empty for
/// an empty value, "Miscellaneous" for a value of no known class.
QString SpecificCategoryOf(const QString &categoryClass);

} // namespace Vocabularies
