// SPDX-License-Identifier: GPL-3.0-or-later
// The DOM wrapper: parsing with encodings, telling the extra-content error
// apart, the node operations the documents rely on.
#include "documents/xmldom.h"

#include "testdocument.h"

#include <gtest/gtest.h>

TEST(XmlDom, ParsesTextAndBytesInTheirEncodings)
{
    // The same text in four byte forms. The encoding comes from the declaration or from the mark
    // at the start: the euro sign is three bytes in UTF-8 but the single byte 80 in Windows-1252.
    const struct { QByteArray bytes; const char *what; } byteCases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>caf\xC3\xA9 \xE2\x82\xAC</a>", "UTF-8"},
        {"\xEF\xBB\xBF<a>caf\xC3\xA9 \xE2\x82\xAC</a>", "UTF-8 with mark"},
        {"<?xml version=\"1.0\" encoding=\"Windows-1252\"?><a>caf\xE9 \x80</a>", "Windows-1252"},
        {utf16le(QStringLiteral("<a>caf\u00E9 \u20AC</a>")), "UTF-16LE with mark"},
    };
    for (const auto &c : byteCases) {
        const XmlDocument doc = XmlDocument::parseBytes(c.bytes);
        EXPECT_EQ(doc.documentElement().text(), QStringLiteral("caf\u00E9 \u20AC")) << c.what;
    }
    // A text is decoded already; its declaration does not count.
    const XmlDocument doc = XmlDocument::parseText(
        QStringLiteral("\uFEFF<?xml version=\"1.0\" encoding=\"Windows-1252\"?><a>caf\u00E9 \u20AC</a>"));
    EXPECT_EQ(doc.documentElement().text(), QStringLiteral("caf\u00E9 \u20AC"));
}

TEST(XmlDom, TellsExtraContentApartFromOtherErrors)
{
    // Only a complete first element followed by something more counts as extra content. A tag left
    // open, an empty text or an unknown entity is a different error, which wrapping the text in a
    // root would not cure.
    const struct { const char *text; bool extra; } cases[] = {
        {"<a/><b/>", true},
        {"<a>x</a>\n<b>y</b>\n", true},
        {"<a><b></a>", false},
        {"<a>", false},
        {"", false},
        {"<a>&undefined;</a>", false},
    };
    for (const auto &c : cases) {
        try {
            XmlDocument::parseText(QString::fromLatin1(c.text));
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const XmlParseError &error) {
            // Loading a document depends on this flag: it decides whether a fragment is read again
            // inside the expected root.
            EXPECT_EQ(error.isExtraContentAtEnd(), c.extra) << c.text << ": " << qPrintable(error.message());
            EXPECT_FALSE(error.message().isEmpty());
        }
    }
    try {
        XmlDocument::parseText(QStringLiteral("<a/>\n<b/>"));
    } catch (const XmlParseError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Extra content at the end of the document (line 2, column 1)"));
    }
}

TEST(XmlDom, ChildNodesKindsAndLayoutWhitespace)
{
    // The three runs of line breaks and tabs between children are dropped, which leaves six nodes.
    // The two blanks inside the last element stay, since they are its only content.
    const XmlDocument doc = XmlDocument::parseText(QStringLiteral(
        "<r>\r\n\t<e>x</e>\r\n\t<!--c--><?pi data?><![CDATA[d]]>text<blank>  </blank>\r\n</r>"));
    const XmlNode root = doc.documentElement();
    using T = XmlNode::Type;
    const struct { T type; const char *name; } expected[] = {
        {T::Element, "e"}, {T::Comment, "#comment"}, {T::ProcessingInstruction, "pi"},
        {T::CDataSection, "#cdata-section"}, {T::Text, "#text"}, {T::Element, "blank"},
    };
    // The loop below indexes both lists up to 6, so a wrong count has to end the test here.
    ASSERT_EQ(root.childCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(root.child(i).type(), expected[i].type) << i;
        EXPECT_EQ(root.child(i).name(), QString::fromLatin1(expected[i].name)) << i;
    }
    // An index past the end gives a null node instead of an error.
    EXPECT_TRUE(root.child(6).isNull());
    EXPECT_EQ(root.child(5).text(), QStringLiteral("  "));
    EXPECT_EQ(root.firstChildElement(QStringLiteral("blank")), root.child(5));
    // Element names are matched by exact case.
    EXPECT_TRUE(root.firstChildElement(QStringLiteral("BLANK")).isNull());
    EXPECT_EQ(root.child(0).parent(), root);
    // The root has no parent node to climb to, so code walking upwards stops at a null node there.
    EXPECT_TRUE(root.parent().isNull());
}

TEST(XmlDom, TextFollowsTheSingleTextChildRule)
{
    // An element is readable as text when it is empty or has exactly one child that is text or
    // CDATA. The last two elements have two children each, one of them mixed with text, and are
    // refused.
    XmlDocument doc = XmlDocument::parseText(QStringLiteral("<r><empty/><t>a</t><c><![CDATA[b]]></c><mixed>x<y/></mixed><two><y/><z/></two></r>"));
    const XmlNode root = doc.documentElement();
    EXPECT_EQ(root.firstChildElement(QStringLiteral("empty")).text(), QString());
    EXPECT_EQ(root.firstChildElement(QStringLiteral("t")).text(), QStringLiteral("a"));
    EXPECT_EQ(root.firstChildElement(QStringLiteral("c")).text(), QStringLiteral("b"));
    for (const char *name : {"mixed", "two"}) {
        XmlNode element = root.firstChildElement(QString::fromLatin1(name));
        EXPECT_EQ(errorOf([&] { element.text(); }), Msg::XmlNotSingleTextNode) << name;
        EXPECT_EQ(errorOf([&] { element.setText(QStringLiteral("v")); }), Msg::XmlNotSingleTextNode) << name;
        // The refused write must not have removed or added anything.
        EXPECT_EQ(element.childCount(), 2);
    }
    XmlNode c = root.firstChildElement(QStringLiteral("c"));
    // Setting a text swaps the CDATA child for an ordinary text node. Markup characters are stored
    // as they are, not parsed.
    c.setText(QStringLiteral("& <raw>"));
    EXPECT_EQ(c.childCount(), 1);
    EXPECT_EQ(c.firstChild().type(), XmlNode::Type::Text);
    EXPECT_EQ(c.text(), QStringLiteral("& <raw>"));
}

TEST(XmlDom, BuildsCopiesAndRemoves)
{
    XmlDocument target = XmlDocument::createEmpty();
    EXPECT_TRUE(target.documentElement().isNull());
    XmlNode root = target.createDocumentElement(QStringLiteral("root"));
    XmlNode first = root.appendChildElement(QStringLiteral("first"));
    root.insertChildElementBefore(first, QStringLiteral("zero"));
    {
        // The source document is destroyed at the end of this block, so the text compared below
        // can only come from nodes the target owns.
        XmlDocument source = XmlDocument::parseText(QStringLiteral("<s><copy><deep>v</deep></copy></s>"));
        root.appendDeepCopy(source.documentElement().firstChild());
    } // the copy outlives its source
    EXPECT_EQ(target.toText(), QStringLiteral("<root><zero/><first/><copy><deep>v</deep></copy></root>"));

    // Taking out index 1 moves the copied element from 2 to 1, so indexes noted before a removal
    // no longer hold.
    root.removeChild(root.child(1));
    EXPECT_EQ(root.childCount(), 2);
    EXPECT_EQ(root.child(1).name(), QStringLiteral("copy"));
    root.removeAllChildren();
    EXPECT_FALSE(root.hasChildNodes());

    // Each name would break the written XML: empty, starting with a digit, or holding a blank or a
    // markup character.
    for (const char *bad : {"", "1abc", "a b", "a<b", "a/b"})
        EXPECT_EQ(errorOf([&] { root.appendChildElement(QString::fromLatin1(bad)); }),
                  Msg::XmlInvalidElementName.arg(QString::fromLatin1(bad)))
            << bad;
    // A refused name leaves no half-made element behind.
    EXPECT_FALSE(root.hasChildNodes());
}

TEST(XmlDom, DocumentTextParsesBackToTheSameTree)
{
    const QString xml = QStringLiteral("<r><a>caf\u00E9 &amp; &lt;b&gt;</a><c><![CDATA[x]]></c><e/></r>");
    const XmlDocument doc = XmlDocument::parseText(QStringLiteral("<?xml version=\"1.0\"?>\n") + xml);
    // The declaration is not part of the text given back. The CDATA section, the escapes and the
    // short form of the empty element are kept, so a second pass changes nothing.
    EXPECT_EQ(doc.toText(), xml);
    EXPECT_EQ(XmlDocument::parseText(doc.toText()).toText(), xml);
}
