#pragma once

#include "spelling/spelloptions.h"

#include <QDialog>

#include <memory>

class DictionaryCatalog;

namespace Ui {
class TSpellSetupDialog;
}

/// Spell Check Setup: what the check looks at, the main dictionary among
/// those installed, and the checking while typing. Shows where the user's
/// own dictionary and learnt corrections are kept.
class TSpellSetupDialog : public QDialog
{
    Q_OBJECT

public:
    TSpellSetupDialog(const DictionaryCatalog &catalog, QWidget *parent = nullptr);
    ~TSpellSetupDialog() override;

    void setOptions(const SpellOptions &options);
    SpellOptions options() const;
    void setFiles(const SpellUserFiles &files);

private:
    std::unique_ptr<Ui::TSpellSetupDialog> ui;
};
