#pragma once

#include <QPlainTextEdit>

/// A multi-line field: plain text without inner left and right margins, an
/// optional limit on what the user can type or paste (a line break counts
/// as two characters, CR LF, as in the files), and optionally no line break
/// on Return. Text set by the program is never cut: a loaded text longer
/// than the limit stays whole and can only be shortened.
class MemoEdit : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(bool acceptsReturn READ acceptsReturn WRITE setAcceptsReturn)
    Q_PROPERTY(int visibleLines READ visibleLines WRITE setVisibleLines)

public:
    explicit MemoEdit(QWidget *parent = nullptr);

    /// 0: no limit.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength) { m_maxLength = qMax(0, maxLength); }

    bool acceptsReturn() const { return m_acceptsReturn; }
    void setAcceptsReturn(bool accepts) { m_acceptsReturn = accepts; }

    /// The number of text lines the field asks room for; 0 leaves Qt's hint.
    int visibleLines() const { return m_visibleLines; }
    void setVisibleLines(int lines);

    /// The length as the limit counts it.
    int countedLength() const;

    /// Copies the field behaviour (limit, Return, Tab, lines, hints, font)
    /// of another field, for the copies of the description fields.
    void copyBehaviourFrom(const MemoEdit &other);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    /// How many characters (as counted) may replace the current selection.
    int room() const;
    int linesHeight(int lines) const;

    int m_maxLength = 0;
    bool m_acceptsReturn = true;
    int m_visibleLines = 0;
};
