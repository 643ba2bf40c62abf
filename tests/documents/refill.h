// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "documents/xmlcompany.h"
#include "documents/xmlprogram.h"

#include <memory>

// What the window does with a document it shows: on saving it fills fresh
// documents made from the templates with every field, every description
// and the extension sections.

inline std::unique_ptr<TXMLCompany> refilled(const TXMLCompany &from)
{
    auto to = TXMLFile::Create<TXMLCompany>();
    for (int i = 1; i <= TXMLCompany::FieldCount; ++i)
        to->SetFieldValue(i, from.GetFieldValue(i));
    return to;
}

inline std::unique_ptr<TXMLProgram> refilled(const TXMLProgram &from)
{
    auto to = TXMLFile::Create<TXMLProgram>();
    for (int i = 1; i <= TXMLProgram::FieldCount; ++i)
        to->SetFieldValue(i, from.GetFieldValue(i));
    const XmlNode descriptions = from.NodeFromPath("Program_Descriptions");
    for (XmlNode language = descriptions.firstChild(); language; language = language.nextSibling()) {
        if (!language.isElement())
            continue;
        for (const QString &name : TXMLProgram::DescriptionNames()) {
            const QString path = "Program_Descriptions/" + language.name() + "/" + name;
            to->SetNodeText(path, from.GetNodeText(path));
        }
    }
    XmlNode root = to->XMLDocument().documentElement();
    for (XmlNode section = from.XMLDocument().documentElement().firstChild(); section;
         section = section.nextSibling()) {
        if (section.isElement() && !root.firstChildElement(section.name()))
            root.appendDeepCopy(section); // the extension pages' sections
    }
    return to;
}
