#pragma once

#include "spelling/spellingreport.h"

#include <QString>
#include <QStringList>

/// verify --spelling: the unknown words of the fields as report lines, with
/// the user's spell-check options and dictionary (from the settings folder
/// of the application context) and, when dictionary is not empty, that main
/// dictionary for this run. A missing main dictionary is bad input (exit
/// status 2) with the message that says how to install it.
QStringList cliSpellingLines(const QList<SpellingField> &fields, const QString &dictionary);
