#pragma once

#include "spelling/spelloptions.h"

#include <QDialog>

class DictionaryCatalog;
class QCheckBox;
class QComboBox;
class QLabel;

/// Spell Check Setup: what the check looks at, the main dictionary among
/// those installed, and the checking while typing. Shows where the user's
/// own dictionary and learnt corrections are kept.
class TSpellSetupDialog : public QDialog
{
    Q_OBJECT

public:
    TSpellSetupDialog(const DictionaryCatalog &catalog, QWidget *parent = nullptr);

    void setOptions(const SpellOptions &options);
    SpellOptions options() const;
    void setFiles(const SpellUserFiles &files);

private:
    QCheckBox *addCheck(const QString &caption, const char *name, QWidget *parent);

    QComboBox *m_dictionary;
    QCheckBox *m_capitals;
    QCheckBox *m_digits;
    QCheckBox *m_repeated;
    QCheckBox *m_abbreviations;
    QCheckBox *m_addresses;
    QCheckBox *m_mainOnly;
    QCheckBox *m_asYouType;
    QCheckBox *m_correctAsYouType;
    QLabel *m_files;
};
