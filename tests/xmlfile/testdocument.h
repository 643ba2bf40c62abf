/*
 * Gives the tests a minimal document on top of TXMLStorageFile, plus helpers for raw file bytes,
 * UTF-16 text and expected errors. AssignNodes looks up the elements under the document root and
 * keeps them in one array. GetFieldValue and SetFieldValue reach them there by field number, so
 * until it has run there is nothing for them to read or write.
 */
#pragma once

#include "core/messages.h"
#include "documents/xmlfile.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

/// A small document class of the tests' own: six fields in two groups and
/// a date, bound like the real documents bind theirs.
class TestDocument : public TXMLStorageFile
{
public:
    static inline const QStringList kTemplate = {
        QStringLiteral("<TEST_DOC>"),
        QStringLiteral("<AppVerInfo>Vantrel 3.1.1.50</AppVerInfo>"),
        QStringLiteral("<Header>"),
        QStringLiteral("<Title />"),
        QStringLiteral("<Note />"),
        QStringLiteral("</Header>"),
        QStringLiteral("<Body>"),
        QStringLiteral("<Text />"),
        QStringLiteral("<Date>"),
        QStringLiteral("<Month />"),
        QStringLiteral("<Day />"),
        QStringLiteral("<Year />"),
        QStringLiteral("</Date>"),
        QStringLiteral("<Descriptions>"),
        QStringLiteral("<English>"),
        QStringLiteral("<Keywords />"),
        QStringLiteral("</English>"),
        QStringLiteral("</Descriptions>"),
        QStringLiteral("</Body>"),
        QStringLiteral("</TEST_DOC>"),
    };
    static constexpr int kFieldCount = 6;

    QString encoding; // what GetEncoding returns

    void AssignNodes() override
    {
        // Cleared first, so that when the Header check throws, no field is left bound to an
        // element of an earlier document.
        m_nodes.fill(XmlNode());
        const XmlNode root = XMLDocument().documentElement();
        const XmlNode header = root.firstChildElement(QStringLiteral("Header"));
        if (!header)
            throw VantrelError(QStringLiteral("TTestDocument.AssignNodes: Header node not found."));
        m_nodes[1] = header.firstChildElement(QStringLiteral("Title"));
        m_nodes[2] = header.firstChildElement(QStringLiteral("Note"));
        const XmlNode body = root.firstChildElement(QStringLiteral("Body"));
        m_nodes[3] = body.firstChildElement(QStringLiteral("Text"));
        const XmlNode date = body.firstChildElement(QStringLiteral("Date"));
        m_nodes[4] = date.firstChildElement(QStringLiteral("Month"));
        m_nodes[5] = date.firstChildElement(QStringLiteral("Day"));
        m_nodes[6] = date.firstChildElement(QStringLiteral("Year"));
    }
    QString GetTemplate() const override { return kTemplate.join(QStringLiteral("\r\n")); }
    QString GetEncoding() const override { return encoding; }
    QString GetRootName() const override { return QStringLiteral("TEST_DOC"); }
    QString GetFieldValue(int index) const override
    {
        // Fields count from 1 to 6; a number outside that range, or a field whose element was not
        // found, reads as an empty string.
        if (index < 1 || index > kFieldCount || !m_nodes[index])
            return {};
        return m_nodes[index].text().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    void SetFieldValue(int index, const QString &value) override
    {
        if (index < 1 || index > kFieldCount || !m_nodes[index])
            return;
        // Replaces in a copy, since value is const: "a\r\nb" is stored as "a\nb", and
        // GetFieldValue gives "a\r\nb" back.
        m_nodes[index].setText(QString(value).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }

private:
    // Seven slots for six fields: slot 0 stays unused so that the field number is the index.
    std::array<XmlNode, kFieldCount + 1> m_nodes;
};

inline QByteArray readBytes(const QString &fileName)
{
    QFile file(fileName);
    // EXPECT, because ASSERT cannot be used in a function that returns a value; after a failed
    // open the result is empty.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(fileName);
    return file.readAll();
}

inline void writeBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(fileName);
    file.write(bytes);
}

/// The text in UTF-16 little-endian with its byte-order mark.
inline QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE");
    for (const QChar ch : text) {
        // Low byte first: U+20AC becomes AC 20. A character beyond U+FFFF is two QChars and so
        // takes four bytes.
        bytes.append(char(ch.unicode() & 0xFF));
        bytes.append(char(ch.unicode() >> 8));
    }
    return bytes;
}

/// Runs the body and returns the message of the VantrelError it raised, or
/// a note that it raised none.
template <class F>
QString errorOf(F &&body)
{
    // Catches VantrelError alone; an exception of another type goes on to the caller.
    try {
        body();
    } catch (const VantrelError &error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}
