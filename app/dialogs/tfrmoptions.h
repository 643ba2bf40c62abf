#pragma once

#include <QDialog>

#include <memory>

class QButtonGroup;
class TVantrelIniFile;

namespace Ui {
class TfrmOptions;
}

/// The Options dialog: encoding of generated KEP files, the face name of
/// the main window's edit fields, the automatic HTML page, the checks
/// while typing and the weekly update check. Reads the settings when made; writes them only on OK.
class TfrmOptions : public QDialog
{
    Q_OBJECT

public:
    /// The face name that counts as the default font.
    static inline const QString DefaultFaceName = QStringLiteral("Tahoma");

    /// Reads settings (kept by reference until the dialog goes). Shows
    /// pop-up hints exactly when showHints is set, like the main window.
    TfrmOptions(TVantrelIniFile &settings, bool showHints, QWidget *parent = nullptr);
    ~TfrmOptions() override;

    /// The face name the dialog would store.
    QString faceName() const { return m_faceName; }
    /// Sets the face name and shows the sample in it.
    void setFaceName(const QString &faceName);

    /// Runs the dialog modally; true when it was closed with OK.
    static bool execute(TVantrelIniFile &settings, bool showHints, QWidget *parent);

    Ui::TfrmOptions &form() const { return *ui; }

private:
    void FormCreate(bool showHints);
    void rgEncodeModeClick();
    void btnChangeFontClick();
    void btnOKClick();

    std::unique_ptr<Ui::TfrmOptions> ui;
    TVantrelIniFile &m_settings;
    QButtonGroup *m_encodeMode = nullptr;
    QString m_faceName;
};
