/*
 * Keeps a tree of controls as plain data, so that field binding can run without widgets. Setters
 * bring values into the range a control can hold, and getters hand them out in the form the
 * binding expects. Memo text is stored with LF breaks and gains its CR LF only when read. Items,
 * their check marks and the selection belong together and are reset as one by setItems.
 */
#include "documents/formcontrol.h"

#include "documents/controlbinding.h"

#include <algorithm>

namespace {

// A single-line edit holds at most this many characters, also when the
// program sets its text (the window's line edits do the same).
constexpr int LineEditCapacity = 32767;

const QDate EarliestDate(100, 1, 1);
const QDate LatestDate(9999, 12, 31);

/// Every kind of line break a multi-line edit keeps as a break of its own.
bool isLineBreak(QChar c)
{
    const char16_t code = c.unicode();
    return code == u'\n' || code == QChar::ParagraphSeparator || code == QChar::LineSeparator || code == 0xFDD0
        || code == 0xFDD1;
}

} // namespace

FormControl::FormControl(Kind kind, const QString &name, int tag)
    : m_kind(kind)
    , m_name(name)
    , m_tag(tag)
{
}

QString FormControl::text() const
{
    if (m_kind != Kind::Memo)
        return m_text;
    // Each break grows from one character to two, so the count gives the exact size of the
    // uninitialized buffer filled below.
    const qsizetype breaks = std::count_if(m_text.cbegin(), m_text.cend(), isLineBreak);
    if (breaks == 0)
        return m_text;
    QString text(m_text.size() + breaks, Qt::Uninitialized);
    QChar *out = text.data();
    for (const QChar c : m_text) {
        if (isLineBreak(c)) {
            *out++ = u'\r';
            *out++ = u'\n';
        } else {
            *out++ = c;
        }
    }
    return text;
}

void FormControl::setText(const QString &text)
{
    if (m_kind == Kind::Memo) {
        m_text = text;
        // The pairs must go first; replacing lone CRs before them would turn "a\r\nb" into two
        // breaks.
        m_text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m_text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    } else {
        m_text = text.left(LineEditCapacity);
    }
}

void FormControl::setSelectedIndex(int index)
{
    // An index out of range clears the selection instead of keeping the old one.
    m_selected = index >= 0 && index < itemCount() ? index : -1;
}

bool FormControl::isItemChecked(int index) const
{
    return index >= 0 && index < int(m_itemChecked.size()) && m_itemChecked[index];
}

void FormControl::setItemChecked(int index, bool checked)
{
    if (index >= 0 && index < int(m_itemChecked.size()))
        m_itemChecked[index] = checked;
}

void FormControl::setDate(const QDate &date)
{
    // An invalid date leaves the current one in place, while a valid date out of range moves to
    // the nearest limit: any day of year 50 becomes 1 January 100.
    if (date.isValid())
        m_date = std::clamp(date, EarliestDate, LatestDate);
}

void FormControl::visitChildren(const std::function<void(FieldControl &)> &visitor)
{
    for (const std::unique_ptr<FormControl> &child : m_children)
        visitor(*child);
}

void FormControl::setItems(const QStringList &items)
{
    m_items = items;
    // Keeps one check mark per item; the bounds checks of isItemChecked and setItemChecked rely on
    // this size.
    m_itemChecked.assign(items.size(), false);
    m_selected = -1;
}

FormControl &FormControl::add(std::unique_ptr<FormControl> child)
{
    return insert(m_children.size(), std::move(child));
}

FormControl &FormControl::insert(std::size_t position, std::unique_ptr<FormControl> child)
{
    // A position past the end appends. The vector holds pointers, so references to children stay
    // valid when it grows.
    const auto placed = m_children.insert(m_children.begin() + std::ptrdiff_t(std::min(position, m_children.size())),
                                          std::move(child));
    return **placed;
}

bool FormControl::remove(const QString &name)
{
    // Looks at direct children only, unlike find. Erasing deletes the child with its whole
    // subtree, so references into it end here.
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [&name](const std::unique_ptr<FormControl> &child) { return child->name() == name; });
    if (found == m_children.end())
        return false;
    m_children.erase(found);
    return true;
}

FormControl *FormControl::find(const QString &name)
{
    // Casting const away is sound because this overload runs on a non-const object.
    return const_cast<FormControl *>(std::as_const(*this).find(name));
}

const FormControl *FormControl::find(const QString &name) const
{
    if (m_name == name)
        return this;
    for (const std::unique_ptr<FormControl> &child : m_children)
        if (const FormControl *found = child->find(name))
            return found;
    return nullptr;
}

void FormControl::clearFields(const QDate &today)
{
    // ClearFields starts at the children, so a control that is itself a field has to be cleared
    // directly.
    if (m_kind == Kind::Other)
        ControlBinding::ClearFields(*this, today);
    else
        clear(today);
}
