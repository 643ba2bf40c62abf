// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/extensionviewer.h"

#include "app/mainwindow/imagefetcher.h"
#include "app/viewers/desktoplinks.h"
#include "app/viewers/guardeddocument.h"
#include "app/widgets/memoedit.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "kep/extensionform.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

using Kind = ExtensionControl::Kind;

// Each control widget carries its control index in this dynamic property, so that eventFilter(),
// which receives just a QObject, can find the control again.
const char *const IndexProperty = "extensionControl";
constexpr int DefaultInputColumns = 20; // what a browser gives an input without size
constexpr int DefaultAreaColumns = 20;
constexpr int DefaultAreaRows = 2;
constexpr int DefaultListRows = 4;
const char *const PageFontFamily = "Arial";
constexpr int PageFontPoints = 9;

// The inverse of placeholderIndex(): index 3 gives the scheme followed by ":3". The two must keep
// the same format.
QString placeholderName(int index)
{
    return TKEPExtension::placeholderScheme() + QLatin1Char(':') + QString::number(index);
}

/// The control index a placeholder image names, or -1.
int placeholderIndex(const QString &name)
{
    const QString prefix = TKEPExtension::placeholderScheme() + QLatin1Char(':');
    if (!name.startsWith(prefix))
        return -1;
    bool ok = false;
    const int index = name.mid(prefix.size()).toInt(&ok);
    // A rest that is not wholly a number, such as "3x" or nothing at all, also gives -1, so the
    // name is then treated as an ordinary resource.
    return ok ? index : -1;
}

/// Each placeholder of the document with its position, in document order.
QList<std::pair<int, int>> placeholders(const QTextDocument &document)
{
    QList<std::pair<int, int>> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            const int index = placeholderIndex(fragment.charFormat().toImageFormat().name());
            // An inline image takes up one character in the document, so the stored position with
            // a length of 1 covers exactly the placeholder. Callers rely on this when they mark it
            // dirty or replace it.
            if (index >= 0)
                found.append({index, fragment.position()});
        }
    }
    return found;
}

QImage transparentImage(const QSize &size)
{
    // A QImage with a zero side is a null image, so the size is raised to at least 1 by 1.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

int textWidth(const QWidget *widget, int columns)
{
    return widget->fontMetrics().averageCharWidth() * columns;
}

// The size a control gets on the page, worked out from its own font. It must be computed again
// after a font change, which updatePlaceholderSize() does.
QSize preferredSize(QWidget *widget, const ExtensionControl &control)
{
    switch (control.kind) {
    case Kind::TextInput: {
        const QSize hint = widget->sizeHint();
        // A missing or zero column count falls back to the default: with an average character
        // width of 7 the field becomes 20 * 7 + 8 = 148 wide.
        const int columns = control.columns > 0 ? control.columns : DefaultInputColumns;
        return {textWidth(widget, columns) + 8, hint.height()};
    }
    case Kind::TextArea: {
        auto *memo = static_cast<MemoEdit *>(widget);
        const int columns = control.columns > 0 ? control.columns : DefaultAreaColumns;
        const int frame = 2 * memo->frameWidth();
        // The height comes from the memo's size hint, so createWidget() sets the number of visible
        // lines before it asks for this size.
        return {textWidth(widget, columns) + frame + memo->verticalScrollBar()->sizeHint().width() + 8,
                memo->sizeHint().height()};
    }
    case Kind::List: {
        auto *list = static_cast<QListWidget *>(widget);
        // The list is as wide as its widest entry, but not narrower than 8 average characters, so
        // an empty list still has a usable width.
        int width = textWidth(widget, 8);
        for (int row = 0; row < list->count(); ++row)
            width = qMax(width, list->fontMetrics().horizontalAdvance(list->item(row)->text()));
        const int rows = control.lines > 0 ? control.lines : DefaultListRows;
        // For an empty list sizeHintForRow(0) is -1; the font height then serves as row height.
        // With 4 rows of 18 and a frame width of 1 the height is 4 * 18 + 2 = 74.
        const int rowHeight = qMax(list->sizeHintForRow(0), list->fontMetrics().height());
        const int frame = 2 * list->frameWidth();
        return {width + frame + list->verticalScrollBar()->sizeHint().width() + 12, rows * rowHeight + frame};
    }
    default:
        return widget->sizeHint();
    }
}

/// How far below the line's baseline a one-line control's own text baseline
/// would put the control's bottom; 0 for the controls of several lines.
int baselineDrop(const QWidget *widget, const ExtensionControl &control)
{
    if (control.kind == Kind::TextArea || control.kind == Kind::List)
        return 0;
    const QFontMetrics metrics = widget->fontMetrics();
    // The control's text is taken to be centred in its height. A height of 24 with a font height
    // of 16 and a descent of 4 gives (24 - 16) / 2 + 4 = 8.
    return qMax(0, (widget->height() - metrics.height()) / 2 + metrics.descent());
}

QString crLfToLf(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Expects bare line feeds, as toPlainText() gives them; a text that already held CR LF would end
// up with a doubled carriage return.
QString lfToCrLf(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

/// What a screen reader says of a control: its name in words, for a radio
/// button with its value ("Release Kind: Major"), for a button its caption.
QString accessibleNameOf(const ExtensionControl &control)
{
    if (control.kind == Kind::Button && !control.caption.isEmpty())
        return control.caption;
    QString words = control.name;
    words.replace(u'_', u' ');
    if (control.kind == Kind::Radio && !control.valueAttribute.isEmpty())
        return Msg::RadioButtonName.arg(words, control.valueAttribute);
    return words;
}

/// A control as it prints: its value written out.
QString printedValue(const ExtensionForm &form, int index)
{
    const ExtensionControl &control = form.controls().at(index);
    const ExtensionValue &value = form.value(index);
    switch (control.kind) {
    case Kind::TextInput:
        // A masked field prints one bullet per character, so the paper shows the length of the
        // text but not the text.
        return QLatin1Char(' ') + (control.masked ? QString(value.text.size(), QChar(0x2022)) : value.text)
            + QLatin1Char(' ');
    case Kind::TextArea: {
        QString text = value.text;
        // A line separator breaks the line inside the same paragraph, whereas a plain line feed
        // passed to insertText() would start a new one and split the paragraph around the field.
        text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
        return QLatin1Char(' ') + text + QLatin1Char(' ');
    }
    case Kind::DropDown:
    case Kind::List: {
        QStringList texts;
        // The selection holds entry indexes, which must lie within the control's entries because
        // at() does not accept others.
        for (int entry : value.selected)
            texts.append(control.entries.at(entry).text);
        return QLatin1Char(' ') + texts.join(QLatin1String(", ")) + QLatin1Char(' ');
    }
    case Kind::CheckBox:
        return value.checked ? QStringLiteral("\u2612") : QStringLiteral("\u2610");
    case Kind::Radio:
        return value.checked ? QStringLiteral("\u25C9") : QStringLiteral("\u25CB");
    case Kind::Button: // a button does nothing on paper
    case Kind::Hidden:
        break;
    }
    return QString();
}

} // namespace

// The order of the steps matters. The resource guard is in place before any HTML is read, and the
// widgets exist with their sizes before setHtml(), because the layout asks resourceFor() for each
// placeholder image and gets one as large as the widget. From then on the form holds the values,
// the widgets show them, and the document merely keeps the room free. Edits run from a widget
// through connectWidget() into the form, and form changes run back through showFormValues().
ExtensionViewer::ExtensionViewer(ExtensionForm &form, QWidget *parent)
    : QTextBrowser(parent), m_form(form), m_placeTimer(new QTimer(this)), m_fetcher(new ImageFetcher(this))
{
    connect(m_fetcher, &ImageFetcher::fetched, this, &ExtensionViewer::imageFetched);
    setObjectName(QStringLiteral("Viewer"));
    // With link opening switched off the browser does not navigate by itself; it still emits
    // anchorClicked, and followLink() decides what happens.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    m_placeTimer->setSingleShot(true);
    // A single shot with no delay fires once control is back in the event loop, so a burst of
    // layout signals ends in one placement.
    m_placeTimer->setInterval(0);
    connect(m_placeTimer, &QTimer::timeout, this, &ExtensionViewer::placeControls);
    connect(this, &QTextBrowser::anchorClicked, this, &ExtensionViewer::followLink);
    connect(this, &QTextBrowser::highlighted, this,
            [this](const QUrl &url) { emit statusText(url.isEmpty() ? QString() : url.toString()); });

    // Pages come from anyone: what they name is loaded only as resourceFor() allows.
    UseGuardedDocument(*this, [this](int type, const QUrl &name) { return resourceFor(type, name); });
    for (int i = 0; i < m_form.count(); ++i)
        m_widgets.append(createWidget(i));
    showFormValues();

    document()->setDefaultFont(QFont(QLatin1String(PageFontFamily), PageFontPoints));
    setHtml(m_form.extension().DisplayHtml());
    // Both signals can arrive while the layout is still at work. Going through the timer means
    // that positions are read after it has finished.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &ExtensionViewer::placeLater);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::update, this, &ExtensionViewer::placeLater);
    placeLater();
}

ExtensionViewer::~ExtensionViewer() = default;

QWidget *ExtensionViewer::controlWidget(int index) const
{
    // The index may come from a placeholder name in the page's HTML, so it is checked against the
    // range; an unknown number gives null just like a hidden input.
    return index >= 0 && index < m_widgets.size() ? m_widgets.at(index).data() : nullptr;
}

QList<QWidget *> ExtensionViewer::textControls() const
{
    QList<QWidget *> fields;
    for (int i = 0; i < m_widgets.size(); ++i)
        if (m_widgets.at(i) && m_form.controls().at(i).isTextControl())
            fields.append(m_widgets.at(i));
    return fields;
}

// Builds the widget of one control as a child of the viewport, so that it is clipped to the
// visible page. Its signals are connected last, so filling in the entries does not count as an
// edit. A hidden input returns null, and the constructor appends that too, which keeps positions
// in m_widgets equal to control indexes.
QWidget *ExtensionViewer::createWidget(int index)
{
    const ExtensionControl &control = m_form.controls().at(index);
    QWidget *widget = nullptr;
    switch (control.kind) {
    case Kind::TextInput: {
        auto *edit = new QLineEdit(viewport());
        if (control.maxLength > 0)
            edit->setMaxLength(control.maxLength);
        if (control.masked)
            edit->setEchoMode(QLineEdit::Password);
        widget = edit;
        break;
    }
    case Kind::TextArea: {
        auto *memo = new MemoEdit(viewport());
        memo->setMaxLength(control.maxLength);
        memo->setVisibleLines(control.lines > 0 ? control.lines : DefaultAreaRows);
        // Tab moves on to the next control instead of typing a tab character, so the keyboard does
        // not get stuck in the area.
        memo->setTabChangesFocus(true);
        widget = memo;
        break;
    }
    case Kind::DropDown: {
        auto *combo = new QComboBox(viewport());
        // A combo box selects its first entry as soon as it is added. The constructor's
        // showFormValues() afterwards sets the form's own choice, which may be none.
        for (const ExtensionEntry &entry : control.entries)
            combo->addItem(entry.text);
        widget = combo;
        break;
    }
    case Kind::List: {
        auto *list = new QListWidget(viewport());
        for (const ExtensionEntry &entry : control.entries)
            list->addItem(entry.text);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        widget = list;
        break;
    }
    case Kind::CheckBox:
        widget = new QCheckBox(viewport());
        break;
    case Kind::Radio: {
        // All radio buttons have the viewport as parent, so Qt's own exclusivity would treat them
        // as one group whatever their names.
        auto *radio = new QRadioButton(viewport());
        radio->setAutoExclusive(false); // the form keeps the groups, by name
        widget = radio;
        break;
    }
    case Kind::Button:
        widget = new QPushButton(control.caption, viewport());
        break;
    case Kind::Hidden:
        return nullptr;
    }
    if (!control.name.isEmpty())
        widget->setObjectName(control.name);
    widget->setAccessibleName(accessibleNameOf(control));
    widget->setProperty(IndexProperty, index);
    // The size must be set before the HTML is laid out, because the placeholder image copies the
    // widget's current size.
    widget->resize(preferredSize(widget, control));
    // The filter brings this view the widget's font changes, which alter its size, and the arrow
    // keys of radio buttons.
    widget->installEventFilter(this);
    connectWidget(index, widget);
    return widget;
}

// Sends what the user does in a widget to the form and then reports the edit. Signals that also
// fire when the program sets a value are ignored while m_showing is true; otherwise showing a
// loaded form would write back into it and mark it as modified.
void ExtensionViewer::connectWidget(int index, QWidget *widget)
{
    const ExtensionControl &control = m_form.controls().at(index);
    switch (control.kind) {
    case Kind::TextInput:
        connect(static_cast<QLineEdit *>(widget), &QLineEdit::textChanged, this, [this, index](const QString &text) {
            if (m_showing)
                return;
            m_form.setText(index, text);
            controlEdited();
        });
        break;
    case Kind::TextArea: {
        auto *memo = static_cast<MemoEdit *>(widget);
        connect(memo, &MemoEdit::contentChanged, this, [this, index, memo] {
            if (m_showing)
                return;
            // The form keeps line ends as CR LF while the memo works with LF; showValue() converts
            // the other way.
            m_form.setText(index, lfToCrLf(memo->toPlainText()));
            controlEdited();
        });
        break;
    }
    case Kind::DropDown:
        connect(static_cast<QComboBox *>(widget), &QComboBox::currentIndexChanged, this, [this, index](int entry) {
            if (m_showing)
                return;
            // The combo box reports -1 when nothing is chosen, which the form stores as an empty
            // selection.
            m_form.setSelected(index, entry < 0 ? QList<int>() : QList<int>{entry});
            controlEdited();
        });
        break;
    case Kind::List: {
        auto *list = static_cast<QListWidget *>(widget);
        connect(list, &QListWidget::itemSelectionChanged, this, [this, index, list] {
            if (m_showing)
                return;
            QList<int> selected;
            // The selection is rebuilt from all rows, so it is stored in list order and not in the
            // order of the clicks: clicking row 4 and then row 1 stores 1, 4.
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->isSelected())
                    selected.append(row);
            m_form.setSelected(index, selected);
            controlEdited();
        });
        break;
    }
    case Kind::CheckBox:
        connect(static_cast<QCheckBox *>(widget), &QCheckBox::toggled, this, [this, index](bool checked) {
            if (m_showing)
                return;
            m_form.setChecked(index, checked);
            controlEdited();
        });
        break;
    case Kind::Radio:
        // A click always checks the button, as in a browser, and clears
        // the others of its group.
        connect(static_cast<QRadioButton *>(widget), &QRadioButton::clicked, this, [this, index] {
            // With auto-exclusivity off, clicking a checked button unchecks the widget. The form
            // is told it is checked, and showFormValues() then sets the widget back to match.
            // Setting a button by program does not emit clicked, so no test of m_showing is needed
            // here.
            m_form.setChecked(index, true);
            showFormValues();
            controlEdited();
        });
        break;
    case Kind::Button:
        // Just the reset type gets a handler; a click on another kind of button has no effect on
        // the form.
        if (control.inputType == QLatin1String("reset")) {
            connect(static_cast<QPushButton *>(widget), &QPushButton::clicked, this, [this, index] {
                // Everything typed on the page would go at once: asked first.
                const QString caption = m_form.controls().at(index).caption;
                if (userDialogs().askYesNo(Msg::ExtensionClearFormQuestion.arg(caption)) != UserDialogs::Answer::Yes)
                    return;
                m_form.reset();
                showFormValues();
                controlEdited();
            });
        }
        break;
    case Kind::Hidden:
        break;
    }
}

void ExtensionViewer::controlEdited()
{
    emit modified();
}

// Writes the whole form into the widgets without reporting an edit; callers that act for the user
// emit modified themselves. The Tab stops are renewed afterwards because they depend on which
// radio buttons are checked.
void ExtensionViewer::showFormValues()
{
    for (int i = 0; i < m_widgets.size(); ++i)
        showValue(i);
    updateRadioTabStops();
}

QList<int> ExtensionViewer::radioGroup(int index) const
{
    QList<int> group;
    const QList<ExtensionControl> &controls = m_form.controls();
    // Names are compared exactly, letter case included, and radio buttons without a name together
    // form one group.
    for (int i = 0; i < controls.size(); ++i)
        if (controls.at(i).kind == Kind::Radio && controls.at(i).name == controls.at(index).name)
            group.append(i);
    return group;
}

void ExtensionViewer::updateRadioTabStops()
{
    // As in a browser's form, a group is one Tab stop: its checked button,
    // else its first. The others are reached with the arrow keys.
    const QList<ExtensionControl> &controls = m_form.controls();
    for (int i = 0; i < controls.size(); ++i) {
        if (controls.at(i).kind != Kind::Radio || !controlWidget(i))
            continue;
        const QList<int> group = radioGroup(i);
        // The button itself belongs to its group, so the group is not empty here. In a group of
        // controls 2, 5 and 7 with 5 checked, 5 can be reached with Tab, while 2 and 7 take the
        // focus by click or from moveInRadioGroup().
        int stop = group.first();
        for (int member : group)
            if (m_form.value(member).checked)
                stop = member;
        controlWidget(i)->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

bool ExtensionViewer::moveInRadioGroup(int index, int step)
{
    const QList<int> group = radioGroup(index);
    const qsizetype at = group.indexOf(index);
    // Returning false leaves the key press to the normal handling in eventFilter().
    if (group.size() < 2 || at < 0)
        return false;
    // Adding the group size keeps the sum from going negative and makes both ends wrap. In a group
    // of three, a step of -1 from position 0 gives (0 - 1 + 3) % 3 = 2, and a step of 1 from
    // position 2 gives 6 % 3 = 0.
    const int target = group.at((at + step + group.size()) % group.size());
    m_form.setChecked(target, true);
    showFormValues();
    if (QWidget *widget = controlWidget(target))
        widget->setFocus(Qt::TabFocusReason);
    controlEdited();
    return true;
}

void ExtensionViewer::showValue(int index)
{
    QWidget *widget = controlWidget(index);
    if (!widget)
        return;
    const ExtensionValue &value = m_form.value(index);
    // The earlier state is put back at the end instead of a plain false, so a nested call would
    // not lift the block while the outer one is still writing.
    const bool wasShowing = m_showing;
    m_showing = true;
    switch (m_form.controls().at(index).kind) {
    case Kind::TextInput: {
        auto *edit = static_cast<QLineEdit *>(widget);
        // A stored text longer than the page's limit is shown whole.
        if (value.text.size() > edit->maxLength())
            edit->setMaxLength(int(value.text.size()));
        // setText() moves the cursor to the end and clears the undo history, so an unchanged field
        // is left alone. This matters because a click on a radio button shows every control's
        // value again.
        if (edit->text() != value.text)
            edit->setText(value.text);
        break;
    }
    case Kind::TextArea: {
        auto *memo = static_cast<MemoEdit *>(widget);
        // The comparison has to use LF text on both sides; against the stored CR LF form, a text
        // of several lines would look changed each time and the memo would lose its cursor
        // position.
        const QString text = crLfToLf(value.text);
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
        break;
    }
    case Kind::DropDown:
        // An index of -1 leaves the combo box without a shown choice.
        static_cast<QComboBox *>(widget)->setCurrentIndex(value.selected.isEmpty() ? -1 : value.selected.constFirst());
        break;
    case Kind::List: {
        auto *list = static_cast<QListWidget *>(widget);
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setSelected(value.selected.contains(row));
        break;
    }
    case Kind::CheckBox:
    case Kind::Radio:
        static_cast<QAbstractButton *>(widget)->setChecked(value.checked);
        break;
    case Kind::Button:
    case Kind::Hidden:
        break;
    }
    m_showing = wasShowing;
}

void ExtensionViewer::followLink(const QUrl &url)
{
    // Pages come from anyone: only addresses the desktop opens in a browser
    // or mail program leave the page; files and programs never do.
    if (DesktopLinks::isWebOrMailAddress(url)) {
        // Without dmMain the address is dropped, and the method still ends here instead of trying
        // it as an anchor.
        if (dmMain)
            dmMain->ShellOpen(url.toString(QUrl::FullyEncoded));
        return;
    }
    // Accepts just a bare fragment such as "#details"; "other.html#details" has a path and is
    // ignored.
    if (url.scheme().isEmpty() && url.host().isEmpty() && url.path().isEmpty() && url.hasFragment())
        scrollToAnchor(url.fragment());
}

// Answers the document's requests for resources. Placeholders are tested first and get a
// transparent image of the widget's present size, which makes the layout leave exactly that much
// room. An invalid QVariant means there is nothing to load.
QVariant ExtensionViewer::resourceFor(int type, const QUrl &name)
{
    const int index = placeholderIndex(name.toString());
    if (index >= 0) {
        const QWidget *widget = controlWidget(index);
        return transparentImage(widget ? widget->size() : QSize(1, 1));
    }
    const QString scheme = name.scheme().toLower();
    // The type is checked along with the scheme, so a style sheet is refused even when it has an
    // http address.
    if (type == QTextDocument::ImageResource && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return remoteImage(name);
    return QVariant(); // no files, style sheets or other resources
}

QVariant ExtensionViewer::remoteImage(const QUrl &url)
{
    const auto fetched = m_images.constFind(url);
    // A failed address is found here as well and returns its null image, which keeps it from being
    // asked for again.
    if (fetched != m_images.constEnd())
        return *fetched;
    // Fetched in the background once the page is shown; until then the page
    // shows without it.
    if (isVisible())
        m_fetcher->fetch(url);
    else if (!m_waitingImages.contains(url))
        m_waitingImages.append(url);
    return QVariant();
}

void ExtensionViewer::imageFetched(const QUrl &url, const QImage &image)
{
    // A failed fetch is remembered too, so that its message comes once and
    // a re-layout does not fetch again.
    m_images.insert(url, image);
    if (image.isNull())
        return;
    // The picture is put among the document's resources under its own address, the name the HTML
    // uses for it.
    document()->addResource(QTextDocument::ImageResource, url, image);
    // Read again, so that a background image gets its picture too; the
    // controls keep their values, the view its place.
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    // Reading the page again does not touch the form or the widgets, but it does reset the scroll
    // position, hence the values saved above. Pictures that arrived earlier are answered from
    // m_images.
    setHtml(m_form.extension().DisplayHtml());
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
    placeLater();
}

void ExtensionViewer::showEvent(QShowEvent *event)
{
    QTextBrowser::showEvent(event);
    // The list is emptied before the loop starts, so a later showing does not request the same
    // pictures again, and an address added meanwhile cannot disturb the iteration.
    for (const QUrl &url : std::exchange(m_waitingImages, {}))
        m_fetcher->fetch(url);
}

// Fits a control and the gap in the text to its present font. Changing the widget's size is not
// enough: the document would keep the old image, so the new one replaces it and the placeholder's
// character is marked dirty to have its line laid out again.
void ExtensionViewer::updatePlaceholderSize(int index)
{
    QWidget *widget = controlWidget(index);
    if (!widget)
        return;
    const QSize size = preferredSize(widget, m_form.controls().at(index));
    // A font change that leaves the size as it was needs no new layout.
    if (size == widget->size())
        return;
    widget->resize(size);
    document()->addResource(QTextDocument::ImageResource, QUrl(placeholderName(index)), transparentImage(size));
    for (const auto &[placed, position] : placeholders(*document()))
        if (placed == index)
            document()->markContentsDirty(position, 1);
    placeLater();
}

void ExtensionViewer::placeLater()
{
    // Starting a timer that is already running restarts it, so repeated calls still lead to one
    // placement.
    m_placeTimer->start();
}

// Moves each widget over its placeholder, going from document coordinates to viewport coordinates
// by subtracting the scroll position. It must run again after anything that moves text: a new
// layout, a resize or scrolling.
void ExtensionViewer::placeControls()
{
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (const auto &[index, position] : placeholders(*document())) {
        QWidget *widget = controlWidget(index);
        if (!widget)
            continue;
        const QTextBlock block = document()->findBlock(position);
        const QRectF blockRect = layout->blockBoundingRect(block);
        const QTextLine line = block.layout() ? block.layout()->lineForTextPosition(position - block.position())
                                              : QTextLine();
        // Without a valid line the placeholder has no known place yet, so the widget stays hidden
        // until a later call finds one.
        if (!line.isValid()) {
            widget->hide();
            continue;
        }
        // Placeholders sit on the line's baseline, like any inline image; a
        // one-line control moves down into the line's descent so that its
        // text stands closer to the text beside it.
        const qreal x = blockRect.x() + line.cursorToX(position - block.position());
        // The bottom of the control starts on the baseline and then drops by no more than the
        // line's descent, so it does not reach into the next line. With a block at 100, a line at
        // 0, ascent 30, descent 5, height 24 and a wanted drop of 8, y is 100 + 0 + 30 - 24 + 5 =
        // 111; scrolled down by 40, the widget lands at 71.
        const qreal y = blockRect.y() + line.y() + line.ascent() - widget->height()
            + qMin(line.descent(), qreal(baselineDrop(widget, m_form.controls().at(index))));
        widget->move(QPoint(qRound(x), qRound(y)) - scroll);
        widget->show();
    }
}

void ExtensionViewer::resizeEvent(QResizeEvent *event)
{
    // The base class goes first because it lays the text out for the new width, on which the new
    // positions depend.
    QTextBrowser::resizeEvent(event);
    placeLater();
}

void ExtensionViewer::scrollContentsBy(int dx, int dy)
{
    QTextBrowser::scrollContentsBy(dx, dy);
    placeControls(); // at once, so that the widgets do not lag behind the text
}

void ExtensionViewer::changeEvent(QEvent *event)
{
    QTextBrowser::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    const QString family = font().family();
    for (int i = 0; i < m_widgets.size(); ++i) {
        QWidget *widget = m_widgets.at(i);
        const ExtensionControl &control = m_form.controls().at(i);
        // Check boxes, radio buttons and buttons keep their font. Fields that already have the
        // family are skipped, which spares them a needless change of size.
        if (!widget || !(control.isTextControl() || control.isSelectionList()) || widget->font().family() == family)
            continue;
        QFont fieldFont = widget->font();
        fieldFont.setFamily(family);
        // This sends a FontChange to the field, which eventFilter() picks up to resize the widget
        // and its placeholder. Just the family is replaced; the field keeps its point size.
        widget->setFont(fieldFont);
    }
    const QFont pageFont(QLatin1String(PageFontFamily), PageFontPoints);
    // The base class passes the view's font on to the document, so the page's own font is put back
    // here.
    if (document()->defaultFont() != pageFont)
        document()->setDefaultFont(pageFont);
}

bool ExtensionViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        const QVariant index = watched->property(IndexProperty);
        // The event is only observed; it goes on to the widget below, which still has to take in
        // its new font.
        if (index.isValid())
            updatePlaceholderSize(index.toInt());
    }
    if (event->type() == QEvent::KeyPress && qobject_cast<QRadioButton *>(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int step = key->key() == Qt::Key_Down || key->key() == Qt::Key_Right ? 1
                         : key->key() == Qt::Key_Up || key->key() == Qt::Key_Left ? -1
                                                                                   : 0;
        // A combination such as Ctrl+Down is left alone. Returning true after a move keeps the
        // button from handling the same arrow key a second time.
        if (step != 0 && key->modifiers() == Qt::NoModifier
            && moveInRadioGroup(watched->property(IndexProperty).toInt(), step))
            return true;
    }
    return QTextBrowser::eventFilter(watched, event);
}

// Builds the printable page by replacing each placeholder in a copy with the control's value as
// text, so the document on screen and its widgets stay unchanged.
QTextDocument *ExtensionViewer::printDocument() const
{
    // A copy whose parent is a document asks that document for its images
    // (cached, never from files).
    QTextDocument *copy = document()->clone(document());
    GuardCopy(*copy);
    QList<std::pair<int, int>> found = placeholders(*copy);
    std::reverse(found.begin(), found.end()); // later positions first, so earlier ones stay valid
    for (const auto &[index, position] : found) {
        QTextCursor cursor(copy);
        cursor.setPosition(position);
        // Selects the single character of the placeholder, which insertText() then replaces.
        // Putting 5 characters in place of 1 at position 10 would move a placeholder from 50 to
        // 54, which is why the list is worked through from its end.
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        if (const QWidget *widget = controlWidget(index))
            format.setFont(widget->font());
        const ExtensionControl &control = m_form.controls().at(index);
        // Fields and lists get a grey background so that their values stand out as entries; the
        // signs for check boxes and radio buttons print without it.
        if (control.isTextControl() || control.isSelectionList())
            format.setBackground(QColor(0xee, 0xee, 0xee));
        // For a button the text is empty, so the insertion simply removes the placeholder and
        // leaves no gap.
        cursor.insertText(printedValue(m_form, index), format);
    }
    return copy;
}

void ExtensionViewer::printPage(QPrinter &printer)
{
    // The copy is a child of the shown document and would otherwise live as long as that does; the
    // unique_ptr deletes it after each print.
    const std::unique_ptr<QTextDocument> copy(printDocument());
    copy->print(&printer);
}
