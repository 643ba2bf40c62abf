/*
 * Fills the Options window from the settings and stores its contents on OK. The constructor builds
 * and connects the widgets, then FormCreate copies each setting into its control. Edits live only
 * in the controls and in m_faceName, so Cancel has nothing to undo, while btnOKClick writes them
 * all and closes the window.
 */
#include "app/dialogs/tfrmoptions.h"

#include "app/dialogs/facenamedialog.h"
#include "core/vantrelinifile.h"

#include "ui_tfrmoptions.h"

#include <QButtonGroup>

namespace {
// The button id is also the stored EncodeMode value, so renumbering a button changes what existing
// settings files mean.
constexpr int EncodeModeSelect = 2;
}

TfrmOptions::TfrmOptions(TVantrelIniFile &settings, bool showHints, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmOptions>())
    , m_settings(settings)
{
    ui->setupUi(this);
    m_encodeMode = new QButtonGroup(this);
    m_encodeMode->addButton(ui->rbEncodeNone, 0);
    m_encodeMode->addButton(ui->rbEncodeAuto, 1);
    m_encodeMode->addButton(ui->rbEncodeSelect, EncodeModeSelect);

    connect(m_encodeMode, &QButtonGroup::idClicked, this, &TfrmOptions::rgEncodeModeClick);
    connect(ui->btnChangeFont, &QPushButton::clicked, this, &TfrmOptions::btnChangeFontClick);
    connect(ui->btnResetFont, &QPushButton::clicked, this, [this] { setFaceName(DefaultFaceName); });
    connect(ui->btnOK, &QPushButton::clicked, this, &TfrmOptions::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate(showHints);
}

TfrmOptions::~TfrmOptions() = default;

void TfrmOptions::FormCreate(bool showHints)
{
    ui->pcOptions->setCurrentWidget(ui->tsEncoding);
    if (!showHints) {
        // The search covers all levels, so hints that setupUi gave to nested controls go too; a
        // control created later would keep its hint.
        for (QWidget *control : findChildren<QWidget *>())
            control->setToolTip(QString());
    }

    // A mode outside the three items (typed into the file by hand) gives KEP
    // files no encoding name, so it shows as "None".
    QAbstractButton *item = m_encodeMode->button(m_settings.ReadIntegerSetting(Setting::EncodeMode));
    (item ? item : ui->rbEncodeNone)->setChecked(true);
    // setChecked does not raise idClicked, so the combo's enabled state has to be set by hand
    // here.
    rgEncodeModeClick();

    const int entry = ui->cbEncodeString->findText(m_settings.ReadStringSetting(Setting::EncodeString),
                                                   Qt::MatchFixedString);
    ui->cbEncodeString->setCurrentIndex(entry); // -1 (nothing) when not offered

    // The DefaultFont flag wins: while it is set, the stored DisplayFont is not read.
    setFaceName(m_settings.ReadBoolSetting(Setting::DefaultFont) ? DefaultFaceName
                                                                 : m_settings.ReadStringSetting(Setting::DisplayFont));

    ui->cbAutoGenHTMFile->setChecked(m_settings.ReadBoolSetting(Setting::AutoGenHTMFile));
    ui->cbAutoUpdate->setChecked(m_settings.ReadBoolSetting(Setting::AutoUpdate));
    ui->cbLiveValidation->setChecked(m_settings.ReadLiveValidation());
}

void TfrmOptions::setFaceName(const QString &faceName)
{
    m_faceName = faceName;
    QFont sample = ui->lbSample->font();
    sample.setFamily(faceName);
    ui->lbSample->setFont(sample);
    ui->lblFaceName->setText(faceName);
}

void TfrmOptions::rgEncodeModeClick()
{
    // The combo keeps its entry either way; OK writes it whatever the mode.
    ui->cbEncodeString->setEnabled(m_encodeMode->checkedId() == EncodeModeSelect);
}

void TfrmOptions::btnChangeFontClick()
{
    if (const std::optional<QString> chosen = FaceNameDialog::choose(m_faceName, this))
        setFaceName(*chosen);
}

// FormCreate always checks a button, so checkedId is 0, 1 or 2 here. A stored mode of 7, say, was
// shown as "None" and is now saved as 0.
void TfrmOptions::btnOKClick()
{
    // In this order.
    m_settings.WriteIntegerSetting(Setting::EncodeMode, m_encodeMode->checkedId());
    // With no entry selected, an empty string replaces the stored name, even one that the combo
    // merely did not offer.
    m_settings.WriteStringSetting(Setting::EncodeString, ui->cbEncodeString->currentIndex() >= 0
                                                             ? ui->cbEncodeString->currentText()
                                                             : QString());
    m_settings.WriteStringSetting(Setting::DisplayFont, m_faceName);
    // The flag is derived from the name without regard to case: "tahoma" sets it too, and the next
    // opening then shows "Tahoma".
    m_settings.WriteBoolSetting(Setting::DefaultFont, m_faceName.compare(DefaultFaceName, Qt::CaseInsensitive) == 0);
    m_settings.WriteBoolSetting(Setting::AutoGenHTMFile, ui->cbAutoGenHTMFile->isChecked());
    m_settings.WriteBoolSetting(Setting::AutoUpdate, ui->cbAutoUpdate->isChecked());
    m_settings.WriteLiveValidation(ui->cbLiveValidation->isChecked());
    accept();
}

bool TfrmOptions::execute(TVantrelIniFile &settings, bool showHints, QWidget *parent)
{
    TfrmOptions dialog(settings, showHints, parent);
    return dialog.exec() == QDialog::Accepted;
}
