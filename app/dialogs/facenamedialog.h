#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

/// Picks a font by its face name only: the installed families, each shown
/// in its own face, a field that finds a family as the user types, and a
/// sample in the chosen face. Qt's font dialog cannot hide its style, size
/// and effect parts, which the display font does not use.
class FaceNameDialog : public QDialog
{
    Q_OBJECT

public:
    /// Starts on faceName; a name that is not installed selects nothing.
    explicit FaceNameDialog(const QString &faceName, QWidget *parent = nullptr);

    /// The chosen family; empty while none is selected.
    QString faceName() const;
    /// Selects the family of that name (case ignored); false when there is none.
    bool selectFaceName(const QString &faceName);

    /// Modal; the chosen name, or nothing when the user cancelled.
    static std::optional<QString> choose(const QString &faceName, QWidget *parent = nullptr);

private:
    void findTyped(const QString &text);
    void selectionChanged();

    QLineEdit *m_name = nullptr;
    QListWidget *m_families = nullptr;
    QLineEdit *m_sample = nullptr;
    QPushButton *m_ok = nullptr;
    bool m_typing = false;
};
