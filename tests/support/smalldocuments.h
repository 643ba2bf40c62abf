// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The smallest company and program files the editor opens, as it writes
// them, for tests of opening, saving and the recent lists.
#include <QByteArray>
#include <QString>

inline QByteArray companyXml(const QString &name)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<VANTREL_CML>\r\n\t<AppVerInfo>Vantrel 3.1.1.50</AppVerInfo>\r\n"
                          "\t<Company_Info>\r\n\t\t<Company_Name>%1</Company_Name>\r\n\t</Company_Info>\r\n</VANTREL_CML>\r\n")
        .arg(name)
        .toUtf8();
}

/// extra: more languages' elements inside Program_Descriptions.
inline QByteArray programXml(const QString &name, const QString &systems = QString(), const QString &extra = QString())
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<VANTREL_PML>\r\n\t<AppVerInfo>Vantrel 3.1.1.50</AppVerInfo>\r\n"
                          "\t<Program_Info>\r\n\t\t<Program_Name>%1</Program_Name>\r\n"
                          "\t\t<Program_OS_Support>%2</Program_OS_Support>\r\n\t</Program_Info>\r\n"
                          "\t<Program_Descriptions>\r\n\t\t<English>\r\n\t\t\t<Keywords>english words</Keywords>\r\n\t\t</English>\r\n%3"
                          "\t</Program_Descriptions>\r\n</VANTREL_PML>\r\n")
        .arg(name, systems, extra)
        .toUtf8();
}
