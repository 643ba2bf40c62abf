/*
 * Checks text fields against the user's spelling settings, read from the folder dmMain gives, so
 * the application context must exist first.
 */
#include "cli/clispelling.h"

#include "cli/clierror.h"
#include "core/dmmain.h"
#include "core/vantrelerror.h"
#include "spelling/spellchecker.h"

QStringList cliSpellingLines(const QList<SpellingField> &fields, const QString &dictionary)
{
    const SpellUserFiles files(dmMain->SettingsFolder());
    SpellOptions options = files.readOptions();
    if (!dictionary.isEmpty())
        options.mainDictionary = dictionary;
    SpellChecker checker(options, DictionaryCatalog(), files);
    try {
        // Checked before any field, so a missing dictionary becomes a usage error.
        checker.requireDictionary(options.mainDictionary);
        return SpellingReport::unknownWordLines(checker, fields);
    } catch (const VantrelError &error) {
        throw usageError(error.message());
    }
}
