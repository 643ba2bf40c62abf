#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

/// The masked password prompt of the signing commands: fixed in size,
/// centred on the screen and laid out in dialog units of its font.
class PasswordDialog : public QDialog
{
    Q_OBJECT

public:
    PasswordDialog(const QString &caption, const QString &prompt, const QString &value,
                   QWidget *parent = nullptr);

    QString password() const;

    /// One dialog unit in pixels, horizontal (a quarter of the average
    /// character width) and vertical (an eighth of the character height).
    static QSize dialogUnits(const QFont &font);

private:
    QLabel *m_prompt;
    QLineEdit *m_edit;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

/// Shows the prompt with value as the starting text; on OK stores the typed
/// text in value and returns true, on Cancel leaves value alone and returns
/// false.
bool QueryPassword(const QString &caption, const QString &prompt, QString &value,
                   QWidget *parent = nullptr);
