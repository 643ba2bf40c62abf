/*
 * Moves the spell check options between a SpellOptions value and the widgets of the generated
 * form. The constructor fills the dictionary list, so that setOptions() can look up the chosen
 * name in it. options() builds a fresh value from the widgets; nothing is stored or applied here,
 * which is left to the caller.
 */
#include "app/spelling/spellsetupdialog.h"

#include "core/messages.h"
#include "spelling/dictionarycatalog.h"

#include "ui_spellsetupdialog.h"

#include <QDir>

TSpellSetupDialog::TSpellSetupDialog(const DictionaryCatalog &catalog, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TSpellSetupDialog>())
{
    ui->setupUi(this);
    // The item's data is the bare name; setOptions() and options() go by that and not by the shown
    // text.
    for (const DictionaryInfo &info : catalog.available())
        ui->cbMainDictionary->addItem(
            QStringLiteral("%1 - %2").arg(DictionaryCatalog::displayName(info.name), info.name), info.name);
    if (ui->cbMainDictionary->count() == 0)
        ui->cbMainDictionary->addItem(Msg::SpellSetupNoDictionaries, QString());
}

// Defined here, where the form's class is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
TSpellSetupDialog::~TSpellSetupDialog() = default;

void TSpellSetupDialog::setOptions(const SpellOptions &options)
{
    int index = ui->cbMainDictionary->findData(options.mainDictionary);
    if (index < 0 && !options.mainDictionary.isEmpty()) {
        // The chosen one went away: it stays chosen, marked, until another is picked.
        ui->cbMainDictionary->insertItem(0, Msg::SpellSetupNotInstalled.arg(options.mainDictionary),
                                         options.mainDictionary);
        index = 0;
    }
    // An index of -1, left when the name is empty and no item has it, selects nothing.
    ui->cbMainDictionary->setCurrentIndex(index);
    ui->chkCapitals->setChecked(options.checkCapitals);
    ui->chkDigits->setChecked(options.checkDigits);
    ui->chkRepeated->setChecked(options.repeatedWords);
    ui->chkAbbreviations->setChecked(options.abbreviations);
    ui->chkAddresses->setChecked(options.ignoreAddresses);
    ui->chkMainDictionaryOnly->setChecked(options.mainDictionaryOnly);
    ui->chkSpellAsYouType->setChecked(options.spellAsYouType);
    ui->chkCorrectAsYouType->setChecked(options.correctAsYouType);
}

SpellOptions TSpellSetupDialog::options() const
{
    SpellOptions options;
    const QString dictionary = ui->cbMainDictionary->currentData().toString();
    // The entry for no dictionaries carries an empty name; the default of SpellOptions then stays.
    if (!dictionary.isEmpty())
        options.mainDictionary = dictionary;
    options.checkCapitals = ui->chkCapitals->isChecked();
    options.checkDigits = ui->chkDigits->isChecked();
    options.repeatedWords = ui->chkRepeated->isChecked();
    options.abbreviations = ui->chkAbbreviations->isChecked();
    options.ignoreAddresses = ui->chkAddresses->isChecked();
    options.mainDictionaryOnly = ui->chkMainDictionaryOnly->isChecked();
    options.spellAsYouType = ui->chkSpellAsYouType->isChecked();
    options.correctAsYouType = ui->chkCorrectAsYouType->isChecked();
    return options;
}

void TSpellSetupDialog::setFiles(const SpellUserFiles &files)
{
    ui->lblFiles->setText(Msg::SpellSetupFiles.arg(QDir::toNativeSeparators(files.userDictionaryFile()),
                                                   QDir::toNativeSeparators(files.correctionsFile())));
}
