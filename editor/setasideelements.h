#pragma once

#include "documents/xmldom.h"

#include <QString>
#include <QStringList>

class TXMLProgram;

/// What an opened program file holds that the window does not show: the
/// descriptions of languages without a tab and the sections of extensions
/// that are not installed. They are kept unchanged, in file order, and
/// written back when the program is saved, so that a save never drops the
/// author's text. They never go into KEP files.
class SetAsideElements
{
public:
    SetAsideElements();

    /// Replaces what was kept by copies of the elements of program that the
    /// window does not show: children of Program_Descriptions not named in
    /// shownLanguages, and children of the root that are neither the
    /// document's own groups nor named in shownSections.
    void takeFrom(const TXMLProgram &program, const QStringList &shownLanguages,
                  const QStringList &shownSections);

    /// Writes the kept elements into a program built from the window:
    /// languages after the shown ones inside Program_Descriptions, sections
    /// after the shown sections at the end of the root. An element the
    /// document holds already (its language got a tab since) is left out.
    void writeInto(TXMLProgram &program) const;

    /// Hands over the kept descriptions of a language (nothing when none
    /// are kept) and forgets them: the language has a tab now.
    XmlNode language(const QString &name) const;
    void forgetLanguage(const QString &name);

    void clear();
    bool isEmpty() const;
    QStringList languageNames() const;
    QStringList sectionNames() const;

private:
    XmlNode languagesRoot() const;
    XmlNode sectionsRoot() const;

    XmlDocument m_store; // <kept><languages/><sections/></kept>
};
