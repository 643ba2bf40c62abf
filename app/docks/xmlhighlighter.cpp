/*
 * Colours XML one text block at a time. The constructor sets up an ordered list of patterns with
 * their formats; highlightBlock() paints the matches of each in turn, then lays comments over the
 * result. A comment left open at the end of a block is handed to the next one through the block
 * state, which QSyntaxHighlighter also uses to decide whether the following block needs colouring
 * again.
 */
#include "app/docks/xmlhighlighter.h"

namespace {

QTextCharFormat coloured(const QColor &colour, bool bold = false)
{
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold)
        format.setFontWeight(QFont::Bold);
    return format;
}

const QString CommentStart = QStringLiteral("<!--");
const QString CommentEnd = QStringLiteral("-->");
constexpr int InComment = 1;

} // namespace

XmlHighlighter::XmlHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
    , m_comment(coloured(QColor(0x6a, 0x73, 0x7d)))
{
    // Later rules paint over earlier ones.
    m_rules.push_back({QRegularExpression(QStringLiteral("<\\?.*?\\?>")), coloured(QColor(0x80, 0x40, 0x80))});
    m_rules.push_back({QRegularExpression(QStringLiteral("</?[A-Za-z_][\\w.:-]*|/?>")), coloured(QColor(0x00, 0x45, 0x9e), true)});
    // The match takes in the white space before the name, while the look-ahead leaves the equals
    // sign out of it.
    m_rules.push_back({QRegularExpression(QStringLiteral("\\s[A-Za-z_][\\w.:-]*(?==)")), coloured(QColor(0x9a, 0x4a, 0x00))});
    m_rules.push_back({QRegularExpression(QStringLiteral("\"[^\"]*\"|'[^']*'")), coloured(QColor(0x0a, 0x7a, 0x2a))});
    m_rules.push_back({QRegularExpression(QStringLiteral("&[#\\w]+;")), coloured(QColor(0xb0, 0x20, 0x20))});
}

void XmlHighlighter::highlightBlock(const QString &text)
{
    for (const Rule &rule : m_rules) {
        for (auto it = rule.pattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            setFormat(int(match.capturedStart()), int(match.capturedLength()), rule.format);
        }
    }
    // Comments, which may run over several lines, win over everything.
    setCurrentBlockState(0);
    // An open comment goes on from column 0; otherwise the first start mark counts. The first
    // block sees a previous state of -1, so it takes the second way.
    qsizetype start = previousBlockState() == InComment ? 0 : text.indexOf(CommentStart);
    while (start >= 0) {
        const qsizetype end = text.indexOf(CommentEnd, start);
        if (end < 0) {
            setCurrentBlockState(InComment);
            setFormat(int(start), int(text.size() - start), m_comment);
            return;
        }
        setFormat(int(start), int(end + CommentEnd.size() - start), m_comment);
        start = text.indexOf(CommentStart, end + CommentEnd.size());
    }
}
