/*
 * Builds an extension's page: an include box above a viewer that shows the extension's form. The
 * extension moves from the factory methods into the page's constructor and on into the form, which
 * holds it from then on. User changes travel the other way, from the box or the viewer to the
 * callbacks the page was given, while a reload of the form makes the viewer show the values again.
 */
#include "app/mainwindow/kepextensiontabsheet.h"

#include "app/mainwindow/extensionviewer.h"
#include "core/messages.h"
#include "kep/extensionform.h"
#include "kep/kepextension.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QVBoxLayout>

TKEPExtensionTabSheet *TKEPExtensionTabSheet::CreateExtensionPage(QWidget *owner, QTabWidget *pageSet,
                                                                  ModifiedCallback onModified,
                                                                  StatusCallback onStatusText, const QString &name,
                                                                  const QString &folder)
{
    // The file is read before any widget exists, so an error leaves the tab set untouched; with an
    // empty title the extension is freed on return.
    std::unique_ptr<TKEPExtension> extension = TKEPExtension::fromFile(folder, name);
    if (extension->Title().isEmpty())
        return nullptr; // not an extension page
    return AddExtensionPage(owner, pageSet, std::move(onModified), std::move(onStatusText), std::move(extension));
}

TKEPExtensionTabSheet *TKEPExtensionTabSheet::AddExtensionPage(QWidget *owner, QTabWidget *pageSet,
                                                               ModifiedCallback onModified,
                                                               StatusCallback onStatusText,
                                                               std::unique_ptr<TKEPExtension> extension)
{
    // Copied first, because the next line moves the extension away and leaves the pointer null.
    const QString caption = extension->Name();
    auto *page = new TKEPExtensionTabSheet(std::move(extension), owner);
    page->setOnModified(std::move(onModified));
    page->setOnStatusText(std::move(onStatusText));
    // The tab widget takes over the page here, so owner is its parent only until this call.
    pageSet->addTab(page, caption);
    return page;
}

TKEPExtensionTabSheet::TKEPExtensionTabSheet(std::unique_ptr<TKEPExtension> extension, QWidget *parent)
    : QWidget(parent), m_form(std::make_unique<ExtensionForm>(std::move(extension)))
{
    // The name comes through the form, as the constructor's own pointer was emptied in the
    // initializer list.
    setObjectName(QStringLiteral("ts") + m_form->extension().Name());

    m_include = new QCheckBox(Msg::ExtensionIncludeBox, this);
    m_include->setObjectName(QStringLiteral("IncludeCheckBox"));
    m_include->setChecked(true);
    m_include->setAutoFillBackground(true);
    m_include->setBackgroundRole(QPalette::Window);
    m_include->setFixedHeight(m_include->sizeHint().height() + 8);
    m_include->setContentsMargins(4, 0, 4, 0);
    // clicked fires for the user's clicks but not for setChecked, so setIncluded and the box's
    // part of reset don't report a modification.
    connect(m_include, &QCheckBox::clicked, this, [this] {
        if (m_onModified)
            m_onModified(true);
    });

    m_viewer = std::make_unique<ExtensionViewer>(*m_form, this);
    m_form->setReloadedHandler([this] { m_viewer->showFormValues(); });
    // The callbacks are tested at each signal, since a page made directly through the constructor
    // has none until they are set.
    connect(m_viewer.get(), &ExtensionViewer::modified, this, [this] {
        if (m_onModified)
            m_onModified(true);
    });
    connect(m_viewer.get(), &ExtensionViewer::statusText, this, [this](const QString &text) {
        if (m_onStatusText)
            m_onStatusText(text);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_include);
    layout->addWidget(m_viewer.get(), 1);
}

TKEPExtensionTabSheet::~TKEPExtensionTabSheet()
{
    // The handler uses m_viewer, which is destroyed before m_form; emptying it keeps the form from
    // calling into a viewer that is gone.
    m_form->setReloadedHandler({});
}

const TKEPExtension &TKEPExtensionTabSheet::Extension() const
{
    return m_form->extension();
}

bool TKEPExtensionTabSheet::included() const
{
    return m_include->isChecked();
}

void TKEPExtensionTabSheet::setIncluded(bool included)
{
    m_include->setChecked(included);
}

void TKEPExtensionTabSheet::reset()
{
    m_form->reset();
    m_include->setChecked(true);
}

QList<QWidget *> TKEPExtensionTabSheet::textControls() const
{
    return m_viewer->textControls();
}

void TKEPExtensionTabSheet::print(QPrinter &printer)
{
    m_viewer->printPage(printer);
}
