// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

/// A field specification file written into a temporary folder.
class SpecFile
{
public:
    struct Entry
    {
        QString name;
        QString regex;
        QString documentation;
    };

    /// Writes the raw XML text as the file.
    explicit SpecFile(const QByteArray &xml) { write(xml); }

    /// Writes a specification with one <Field> per entry, texts escaped.
    explicit SpecFile(const std::vector<Entry> &entries)
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Spec>\n<Fields>\n";
        for (const Entry &e : entries)
            xml += "<Field><Name>" + escape(e.name) + "</Name><RegEx>" + escape(e.regex)
                   + "</RegEx><RegExDocumentation>" + escape(e.documentation)
                   + "</RegExDocumentation></Field>\n";
        xml += "</Fields>\n</Spec>\n";
        write(xml);
    }

    QString path() const { return m_dir.filePath(QStringLiteral("kep_spec.xml")); }
    QString folder() const { return m_dir.path(); }

private:
    static QByteArray escape(const QString &text)
    {
        return text.toHtmlEscaped().toUtf8();
    }

    void write(const QByteArray &xml)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(xml);
    }

    QTemporaryDir m_dir;
};
