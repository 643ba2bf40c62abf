/*
 * Lets the user pick an installed font family from a list or by typing, and keeps the name field,
 * the list and the sample in step. The list's selected current item is the one source of the
 * result; the field is just a search text. Typing runs findTyped(), which moves the list, and the
 * list's change signal runs selectionChanged(), which updates the field, the sample and the OK
 * button. m_typing stops that path from writing back into the field.
 */
#include "app/dialogs/facenamedialog.h"

#include "core/messages.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>


namespace {
constexpr int ListHeightRows = 14;
constexpr int ListWidthChars = 50;
constexpr int SamplePointsExtra = 4;
}

FaceNameDialog::FaceNameDialog(const QString &faceName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgFaceName"));
    setWindowTitle(Msg::FaceNameTitle);

    auto *nameLabel = new QLabel(Msg::FaceNameLabel, this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("editFaceName"));
    nameLabel->setBuddy(m_name);

    m_families = new QListWidget(this);
    m_families->setObjectName(QStringLiteral("lbFaceNames"));
    // Each row is drawn in its own face, so heights differ; uniform sizes would give every row the
    // height of the first.
    m_families->setUniformItemSizes(false);
    for (const QString &family : QFontDatabase::families()) {
        // Private families belong to the system's own interface and are not meant to be chosen by
        // a user.
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        auto *item = new QListWidgetItem(family, m_families);
        QFont face(family);
        face.setPointSize(font().pointSize() + 1);
        item->setFont(face);
    }
    m_families->setMinimumSize(m_families->fontMetrics().averageCharWidth() * ListWidthChars,
                               m_families->fontMetrics().height() * ListHeightRows);

    auto *sampleLabel = new QLabel(Msg::FaceNameSampleLabel, this);
    m_sample = new QLineEdit(Msg::OptionsSampleText, this);
    m_sample->setObjectName(QStringLiteral("edSample"));
    m_sample->setReadOnly(true);
    m_sample->setAlignment(Qt::AlignCenter);
    QFont large = m_sample->font();
    large.setPointSize(large.pointSize() + SamplePointsExtra);
    m_sample->setFont(large);
    m_sample->setMinimumHeight(m_sample->sizeHint().height() * 2);
    sampleLabel->setBuddy(m_sample);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(m_name);
    layout->addWidget(m_families, 1);
    layout->addWidget(sampleLabel);
    layout->addWidget(m_sample);
    layout->addWidget(buttons);

    // textEdited reports the user's edits only, so the setText() calls in this class start no
    // search.
    connect(m_name, &QLineEdit::textEdited, this, &FaceNameDialog::findTyped);
    connect(m_families, &QListWidget::currentItemChanged, this, &FaceNameDialog::selectionChanged);
    connect(m_families, &QListWidget::itemActivated, this, &QDialog::accept);

    // When a family is found, the current-item signal connected above updates the rest. When none
    // is found, the current item may stay null, which raises no signal, so selectionChanged() is
    // called by hand.
    if (!selectFaceName(faceName)) {
        m_name->setText(faceName);
        selectionChanged();
    }
    m_families->setFocus();
}

QString FaceNameDialog::faceName() const
{
    const QListWidgetItem *item = m_families->currentItem();
    // A row can be current without being selected, for instance when the list takes the keyboard
    // focus, and then it does not count as a choice.
    return item && item->isSelected() ? item->text() : QString();
}

bool FaceNameDialog::selectFaceName(const QString &faceName)
{
    // Compares the whole name: "arial" finds "Arial", but "Ari" does not, unlike the prefix search
    // in findTyped().
    const QList<QListWidgetItem *> found = m_families->findItems(faceName, Qt::MatchFixedString);
    if (found.isEmpty() || faceName.isEmpty()) {
        m_families->setCurrentItem(nullptr);
        m_families->clearSelection();
        return false;
    }
    m_families->setCurrentItem(found.first());
    found.first()->setSelected(true);
    m_families->scrollToItem(found.first(), QAbstractItemView::PositionAtCenter);
    return true;
}

void FaceNameDialog::findTyped(const QString &text)
{
    // The first family that begins with what was typed; the typed text stays.
    const QList<QListWidgetItem *> found = m_families->findItems(text, Qt::MatchStartsWith);
    // While this is set, selectionChanged() leaves the field alone; otherwise typing "cour" would
    // be overwritten with the full family name in mid-word.
    m_typing = true;
    if (text.isEmpty() || found.isEmpty()) {
        m_families->setCurrentItem(nullptr);
        m_families->clearSelection();
        // Going from no match to no match changes no current item and sends no signal, yet the
        // sample must still follow the new text.
        selectionChanged();
    } else {
        m_families->setCurrentItem(found.first());
        found.first()->setSelected(true);
        m_families->scrollToItem(found.first());
    }
    m_typing = false;
}

void FaceNameDialog::selectionChanged()
{
    const QString name = faceName();
    if (!m_typing && !name.isEmpty())
        m_name->setText(name);
    QFont sample = m_sample->font();
    sample.setFamily(name.isEmpty() ? m_name->text() : name);
    m_sample->setFont(sample);
    m_ok->setEnabled(!name.isEmpty());
}

std::optional<QString> FaceNameDialog::choose(const QString &faceName, QWidget *parent)
{
    FaceNameDialog dialog(faceName, parent);
    // Activating a list row accepts the dialog without passing through the OK button, so the empty
    // name is ruled out here as well.
    if (dialog.exec() != QDialog::Accepted || dialog.faceName().isEmpty())
        return std::nullopt;
    return dialog.faceName();
}
