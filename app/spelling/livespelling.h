// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "spelling/wordscanner.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QMenu;
class QPoint;
class SpellChecker;
class SpellHighlighter;
class TfrmMain;

/// Spelling as you type: the unknown words of the window's text fields are
/// underlined while the user types (each field with its description
/// language's dictionary), a right-click on one offers its suggestions,
/// Ignore All and Add to Dictionary, and a word the user taught a
/// correction (Change All) is corrected when the word is finished. A field
/// is first checked when it is first shown, so nothing is loaded for a
/// window that is never shown.
class LiveSpelling : public QObject
{
    Q_OBJECT

public:
    LiveSpelling(TfrmMain &window, SpellChecker &checker);
    ~LiveSpelling() override;

    /// Takes in the text fields of the window not yet taken in (new
    /// description tabs come in when they are shown).
    void attachFields();
    void attachPage(QWidget *page);
    /// Checks every field again (after the options, the user's dictionary
    /// or the ignore list changed).
    void refreshAll();

    /// The ranges underlined in a field now.
    QList<TextRange> underlined(QWidget *field) const;
    /// The field's context menu for a point in it (the field's own
    /// coordinates; a multi-line field's viewport). The caller owns it.
    QMenu *contextMenu(QWidget *field, const QPoint &pos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Field
    {
        QString language;
        bool shown = false;
        QList<TextRange> underlined;
        SpellHighlighter *highlighter = nullptr;
    };

    void attach(QWidget *field, const QString &language);
    void start(QWidget *field);
    void check(QWidget *field);
    void correctFinishedWord(QWidget *field);
    /// The dictionary for a field, or empty when none can be loaded (said
    /// once in the status bar).
    QString dictionaryOf(const QWidget *field);

    friend class SpellHighlighter;
    QList<TextRange> unknownRanges(const QString &text, const QString &dictionary);

    TfrmMain &m_window;
    SpellChecker &m_checker;
    QHash<QWidget *, Field> m_fields;
    QSet<QString> m_missing; // dictionaries that could not be loaded
    bool m_correcting = false;
};
