/*
 * Asks for a masked text in a dialog of fixed size whose geometry is computed by hand from top to
 * bottom. The height of the wrapped prompt places the field, the field places the buttons, and
 * these set the height of the dialog. Most distances are dialog units, so they grow with the font;
 * the vertical gaps between the parts are plain pixels.
 */
#include "app/dialogs/passworddialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace {

// Rounds like the dialog-unit conversion of the original layout.
int mulDiv(int number, int numerator, int denominator)
{
    // Multiplies before dividing and rounds halves away from zero: 50 * 7 / 4 is 87.5 and gives
    // 88.
    return int(std::lround(double(number) * numerator / denominator));
}

} // namespace

// Returns the whole character width and height; dx() and dy() in the constructor divide by 4 and
// 8. The width drops its fraction: 389 pixels for the 52 letters give 7.
QSize PasswordDialog::dialogUnits(const QFont &font)
{
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Kept in whole pixels per character, as the layout's conversions expect.
    return {metrics.horizontalAdvance(letters) / 52, metrics.height()};
}

PasswordDialog::PasswordDialog(const QString &caption, const QString &prompt, const QString &value,
                               QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_prompt(new QLabel(prompt, this))
    , m_edit(new QLineEdit(this))
    , m_ok(new QPushButton(tr("OK"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    setWindowTitle(caption);
    setModal(true);

    const QSize units = dialogUnits(font());
    const auto dx = [&units](int n) { return mulDiv(n, units.width(), 4); };
    const auto dy = [&units](int n) { return mulDiv(n, units.height(), 8); };

    m_prompt->setWordWrap(true);
    m_prompt->setTextFormat(Qt::PlainText);
    // Word wrap must be on before this line, since heightForWidth() depends on it.
    m_prompt->setGeometry(dx(8), dy(8), dx(164), m_prompt->heightForWidth(dx(164)));

    m_edit->setEchoMode(QLineEdit::Password);
    // The mask shows "*" on every style, not the style's own bullet.
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    m_edit->setMaxLength(255);
    // Set after the maximum length, so a longer starting value is cut to 255 characters.
    m_edit->setText(value);
    m_edit->selectAll();
    // bottom() is the last row inside the rectangle, so + 1 gives the first free one and 5 is the
    // gap.
    const int editTop = m_prompt->geometry().bottom() + 1 + 5;
    m_edit->setGeometry(dx(8), editTop, dx(164), m_edit->sizeHint().height());
    m_prompt->setBuddy(m_edit);

    const int buttonTop = m_edit->geometry().bottom() + 1 + 15;
    const int buttonWidth = dx(50);
    const int buttonHeight = dy(14);
    // In units, the buttons span 38 to 88 and 92 to 142, which leaves 38 on either side of the 180
    // wide dialog.
    m_ok->setGeometry(dx(38), buttonTop, buttonWidth, buttonHeight);
    m_cancel->setGeometry(dx(92), buttonTop, buttonWidth, buttonHeight);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(dx(180), buttonTop + buttonHeight + 13);
    m_edit->setFocus();

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString PasswordDialog::password() const
{
    return m_edit->text();
}

bool QueryPassword(const QString &caption, const QString &prompt, QString &value, QWidget *parent)
{
    PasswordDialog dialog(caption, prompt, value, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.password();
    return true;
}
