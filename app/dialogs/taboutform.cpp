/*
 * Fills the about box with version texts and with credits read from a file in the program's
 * folder. execute() collects the texts through dmMain, which must therefore exist, and hands them
 * to the constructor, which lays the credits out as a two-column grid. An entry with an address
 * becomes a CreditLink, whose click goes back through dmMain to open it.
 */
#include "app/dialogs/taboutform.h"

#include "app/resources.h"
#include "core/credits.h"
#include "core/dmmain.h"
#include "core/messages.h"

#include "ui_taboutform.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

/// A credit entry: blue, underlined, the hand cursor; a click opens it.
class CreditLink : public QLabel
{
public:
    CreditLink(const QString &text, const QString &address, QWidget *parent)
        : QLabel(text, parent)
        , m_address(address)
    {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
        QPalette blue = palette();
        blue.setColor(QPalette::WindowText, Qt::blue);
        setPalette(blue);
        setCursor(Qt::PointingHandCursor);
        setToolTip(address);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release must happen inside the label, so pressing, dragging away and letting go
        // opens nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            dmMain->ShellOpen(m_address);
        QLabel::mouseReleaseEvent(event);
    }

private:
    QString m_address;
};

QString withLineBreak(QString copyright)
{
    // Only the first separator is replaced: "A - B - C" becomes "A" over "B - C". A text without
    // one is returned unchanged.
    const qsizetype dash = copyright.indexOf(QLatin1String(" - "));
    if (dash >= 0)
        copyright.replace(dash, 3, u'\n');
    return copyright;
}

} // namespace

TAboutForm::TAboutForm(const Texts &texts, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TAboutForm>())
{
    initVantrelResources();
    ui->setupUi(this);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Without this the widget would not be sure to fill its background with the white set above.
    setAutoFillBackground(true);

    ui->imgLogo->setPixmap(applicationIcon().pixmap(64, 64));
    ui->lblProductVersion->setText(texts.title + u' ' + texts.productVersion);
    ui->lblKEPVersion->setText(texts.kepVersion);
    ui->lblCopyright->setText(withLineBreak(texts.copyright));
    addCredits(texts.creditsFile);

    // Return reaches the default button, Esc rejects: both close.
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::addCredits(const QString &creditsFile)
{
    const QList<Credits::Group> groups = Credits::read(creditsFile);
    // The cast is unchecked, so the form must give pnlCredits a grid layout.
    auto *grid = static_cast<QGridLayout *>(ui->pnlCredits->layout());
    int row = 0;
    // This list sets the order on screen, whatever the order in the file; a group under another
    // heading is not shown.
    for (const QString &heading : {Msg::AboutPublishedBy, Msg::AboutMaintainedBy, Msg::AboutOriginallyWrittenBy,
                                   Msg::AboutToolsDonatedBy, Msg::AboutGraphicsBy}) {
        const QList<Credits::Entry> entries = Credits::entriesOf(groups, heading);
        if (entries.isEmpty())
            continue;
        // The heading shares a row with its first entry, and only entries advance row: two entries
        // take rows 0 and 1, so the next heading lands on row 2. Skipped groups leave no gap.
        grid->addWidget(new QLabel(heading, ui->pnlCredits), row, 0, Qt::AlignLeft | Qt::AlignTop);
        for (const Credits::Entry &entry : entries) {
            QLabel *label = entry.address.isEmpty() ? new QLabel(entry.text, ui->pnlCredits)
                                                    : new CreditLink(entry.text, entry.address, ui->pnlCredits);
            // Uses row before the next line advances it, so the name carries the entry's own row.
            label->setObjectName(QStringLiteral("lblCredit%1").arg(row));
            grid->addWidget(label, row++, 1, Qt::AlignLeft | Qt::AlignTop);
        }
    }
}

void TAboutForm::showEvent(QShowEvent *event)
{
    // Centres on the top-level window, because the parent may be a widget inside it. Moving before
    // the base call marks the dialog as placed, so QDialog keeps this position.
    if (QWidget *over = parentWidget()) {
        QRect placed(QPoint(0, 0), size());
        placed.moveCenter(over->window()->frameGeometry().center());
        move(placed.topLeft());
    }
    QDialog::showEvent(event);
}

TAboutForm::Texts TAboutForm::ownTexts()
{
    // The values go in by position, so their order must follow the fields of Texts. The folder and
    // file name are joined with no separator added.
    return {Msg::AppTitle, dmMain->VersionString(VersionKey::ProductVersion),
            dmMain->VersionString(VersionKey::KEPVersion), dmMain->VersionString(VersionKey::LegalCopyright),
            dmMain->ExeFolder() + Credits::FileName};
}

void TAboutForm::execute(QWidget *parent)
{
    TAboutForm about(ownTexts(), parent);
    about.exec();
}
