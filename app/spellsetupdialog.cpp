/*
 * Builds the setup dialog in code and moves the spell check options between a SpellOptions value
 * and its widgets. The constructor creates the groups from top to bottom and fills the dictionary
 * list, which setOptions() later searches for the chosen name. options() reads the widgets back
 * into a fresh value, so a change in the dialog has no effect until the caller takes that value.
 * The widgets belong to the dialog through their Qt parents, and the members only point to them.
 */
#include "app/spellsetupdialog.h"

#include "documents/messages.h"
#include "spelling/dictionarycatalog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TSpellSetupDialog::TSpellSetupDialog(const DictionaryCatalog &catalog, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SpellSetupDialog"));
    setWindowTitle(Msg::SpellSetupCaption);

    auto *layout = new QVBoxLayout(this);

    auto *dictionaries = new QGroupBox(Msg::SpellSetupDictionaryGroup, this);
    auto *dictionaryForm = new QFormLayout(dictionaries);
    m_dictionary = new QComboBox(dictionaries);
    m_dictionary->setObjectName(QStringLiteral("cbMainDictionary"));
    // The text is for the user, while the bare name goes along as the item's data. setOptions()
    // finds an entry by that data and options() returns it, so the text can change freely.
    for (const DictionaryInfo &info : catalog.available())
        m_dictionary->addItem(QStringLiteral("%1 - %2").arg(DictionaryCatalog::displayName(info.name), info.name),
                              info.name);
    // The list is never left empty. The empty name of this entry tells options() that no
    // dictionary was picked.
    if (m_dictionary->count() == 0)
        m_dictionary->addItem(Msg::SpellSetupNoDictionaries, QString());
    dictionaryForm->addRow(Msg::SpellSetupMainDictionary, m_dictionary);
    // addCheck() only creates the box; each one still has to be put into a layout.
    m_mainOnly = addCheck(Msg::SpellSetupMainOnly, "chkMainDictionaryOnly", dictionaries);
    dictionaryForm->addRow(m_mainOnly);
    layout->addWidget(dictionaries);

    auto *check = new QGroupBox(Msg::SpellSetupCheckGroup, this);
    auto *checkLayout = new QVBoxLayout(check);
    m_capitals = addCheck(Msg::SpellSetupCapitals, "chkCapitals", check);
    m_digits = addCheck(Msg::SpellSetupDigits, "chkDigits", check);
    m_repeated = addCheck(Msg::SpellSetupRepeated, "chkRepeated", check);
    m_abbreviations = addCheck(Msg::SpellSetupAbbreviations, "chkAbbreviations", check);
    // The order in this list is the order on the screen.
    for (QCheckBox *box : {m_capitals, m_digits, m_repeated, m_abbreviations})
        checkLayout->addWidget(box);
    layout->addWidget(check);

    auto *skip = new QGroupBox(Msg::SpellSetupIgnoreGroup, this);
    auto *skipLayout = new QVBoxLayout(skip);
    m_addresses = addCheck(Msg::SpellSetupAddresses, "chkAddresses", skip);
    skipLayout->addWidget(m_addresses);
    layout->addWidget(skip);

    auto *typing = new QGroupBox(Msg::SpellSetupTypingGroup, this);
    auto *typingLayout = new QVBoxLayout(typing);
    // The two boxes are independent: ticking one neither ticks nor disables the other.
    m_asYouType = addCheck(Msg::SpellSetupAsYouType, "chkSpellAsYouType", typing);
    m_correctAsYouType = addCheck(Msg::SpellSetupCorrectAsYouType, "chkCorrectAsYouType", typing);
    typingLayout->addWidget(m_asYouType);
    typingLayout->addWidget(m_correctAsYouType);
    layout->addWidget(typing);

    m_files = new QLabel(this);
    m_files->setObjectName(QStringLiteral("lblFiles"));
    // The paths can be selected and copied, and long ones wrap instead of widening the dialog.
    m_files->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_files->setWordWrap(true);
    layout->addWidget(m_files);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    // The button box only emits signals; without these two connections OK and Cancel would not
    // close the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QCheckBox *TSpellSetupDialog::addCheck(const QString &caption, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

void TSpellSetupDialog::setOptions(const SpellOptions &options)
{
    int index = m_dictionary->findData(options.mainDictionary);
    if (index < 0 && !options.mainDictionary.isEmpty()) {
        // The chosen one went away: it stays chosen, marked, until another is picked.
        m_dictionary->insertItem(0, Msg::SpellSetupNotInstalled.arg(options.mainDictionary), options.mainDictionary);
        // With three dictionaries installed the list now has four rows: the missing one at 0, the
        // others moved down to 1 to 3.
        index = 0;
    }
    // The index is still -1 when the name is empty and no item has it; the box then shows no
    // choice.
    m_dictionary->setCurrentIndex(index);
    m_capitals->setChecked(options.checkCapitals);
    m_digits->setChecked(options.checkDigits);
    m_repeated->setChecked(options.repeatedWords);
    m_abbreviations->setChecked(options.abbreviations);
    m_addresses->setChecked(options.ignoreAddresses);
    m_mainOnly->setChecked(options.mainDictionaryOnly);
    m_asYouType->setChecked(options.spellAsYouType);
    m_correctAsYouType->setChecked(options.correctAsYouType);
}

SpellOptions TSpellSetupDialog::options() const
{
    SpellOptions options;
    const QString dictionary = m_dictionary->currentData().toString();
    // Without a usable choice the default of SpellOptions stays, not the name that setOptions()
    // was given.
    if (!dictionary.isEmpty())
        options.mainDictionary = dictionary;
    options.checkCapitals = m_capitals->isChecked();
    options.checkDigits = m_digits->isChecked();
    options.repeatedWords = m_repeated->isChecked();
    options.abbreviations = m_abbreviations->isChecked();
    options.ignoreAddresses = m_addresses->isChecked();
    options.mainDictionaryOnly = m_mainOnly->isChecked();
    options.spellAsYouType = m_asYouType->isChecked();
    options.correctAsYouType = m_correctAsYouType->isChecked();
    return options;
}

void TSpellSetupDialog::setFiles(const SpellUserFiles &files)
{
    // Both paths go in with one arg() call, so a percent sign and digit within the first path are
    // not taken for a place marker.
    m_files->setText(Msg::SpellSetupFiles.arg(QDir::toNativeSeparators(files.userDictionaryFile()),
                                              QDir::toNativeSeparators(files.correctionsFile())));
}
