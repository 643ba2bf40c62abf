#pragma once

#include "editor/extensionsteps.h"

#include <QWidget>

#include <functional>
#include <memory>

class ExtensionForm;
class ExtensionViewer;
class QCheckBox;
class QPrinter;
class QTabWidget;
class TKEPExtension;

/// One extension page of the main window: the include box across the top
/// and the page's form in an HTML view below it. The page owns its form
/// (the values, usable without the view) and through it the extension.
class TKEPExtensionTabSheet : public QWidget, public ExtensionPageState
{
    Q_OBJECT

public:
    using ModifiedCallback = std::function<void(bool)>;
    using StatusCallback = std::function<void(const QString &)>;

    /// Reads folder + name + ".htm" and adds the page as the last page of
    /// pageSet, captioned with the name. Returns nothing (and adds nothing)
    /// when the page has no title. Raises VantrelError when the file cannot
    /// be read.
    static TKEPExtensionTabSheet *CreateExtensionPage(QWidget *owner, QTabWidget *pageSet, ModifiedCallback onModified,
                                                      StatusCallback onStatusText, const QString &name,
                                                      const QString &folder);

    /// Adds the page of an extension read already (its title is not empty)
    /// as the last page of pageSet.
    static TKEPExtensionTabSheet *AddExtensionPage(QWidget *owner, QTabWidget *pageSet, ModifiedCallback onModified,
                                                   StatusCallback onStatusText,
                                                   std::unique_ptr<TKEPExtension> extension);

    TKEPExtensionTabSheet(std::unique_ptr<TKEPExtension> extension, QWidget *parent = nullptr);
    ~TKEPExtensionTabSheet() override;

    const TKEPExtension &Extension() const;
    ExtensionForm &form() const override { return *m_form; }
    QCheckBox *IncludeCheckBox() const { return m_include; }
    ExtensionViewer *Viewer() const { return m_viewer.get(); }

    bool included() const override;
    void setIncluded(bool included) override;

    void setOnModified(ModifiedCallback callback) { m_onModified = std::move(callback); }
    void setOnStatusText(StatusCallback callback) { m_onStatusText = std::move(callback); }

    /// Every control back to the page's own values, the include box checked.
    void reset() override;
    /// The form's text fields in form order (for the spelling check).
    QList<QWidget *> textControls() const;
    /// Prints the whole page with the controls' current values.
    void print(QPrinter &printer);

private:
    std::unique_ptr<ExtensionForm> m_form;
    QCheckBox *m_include = nullptr;
    // Declared after the form so that it goes first: its widgets report to the form.
    std::unique_ptr<ExtensionViewer> m_viewer;
    ModifiedCallback m_onModified;
    StatusCallback m_onStatusText;
};
