// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

/// The structure of a program's --help text (see packaging/helptext.cpp for
/// the layout): its name and synopsis, the one-line summary, and its
/// sections with their paragraphs and items (a term with its text and, for
/// a command, its own options) in the order of the text.
struct HelpText
{
    /// A paragraph is an item without a term.
    struct Item
    {
        QString term;
        QString text;
        QList<Item> options;
    };
    struct Section
    {
        QString title;
        QList<Item> items;
    };
    /// The help text does not have the layout the parser reads.
    struct LayoutError : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    QString name;
    QString synopsis;
    QString summary; // the description's first sentence, without its full stop
    QList<Section> sections;

    /// Raises LayoutError with the offending line.
    static HelpText parse(const QString &text);
};
