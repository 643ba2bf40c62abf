#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>

#include <vector>

/// Colours XML text: the declaration, tags with their names, attribute
/// names, quoted values, entities and comments.
class XmlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit XmlHighlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;

private:
    struct Rule
    {
        QRegularExpression pattern;
        QTextCharFormat format;
    };
    std::vector<Rule> m_rules;
    QTextCharFormat m_comment;
};
