// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/pagetable.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DatePicker;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;
class MemoEdit;

namespace Ui {
class BuildOptionsPage;
class CompanyPage;
class CompatibilityPage;
class DescriptionTab;
class DescriptionsPage;
class PermissionsPage;
class ProgramPage;
class WebInfoPage;
} // namespace Ui

/// The pages of the main window, made from their Designer forms: the main
/// tab control with the fixed pages in their order, the hidden Compatibility
/// page, the English description tab, and the lists filled from the
/// vocabularies. The widgets belong to the tab control (and the window);
/// this object keeps the forms that name them. The accessors return the
/// forms' generated members, so a control the code needs that is renamed in
/// a form fails the build by its name instead of a lookup failing at start.
///
/// A page's controls are made the first time they are needed: when the page
/// is shown, when anything asks for the page or one of its controls here, or
/// while the window is idle after its first paint (buildNext). The tab
/// control holds each page's container from the start, so the tabs, their
/// order and the page's name never depend on it. Work on a page's controls
/// that has to wait for them is handed to whenBuilt or whenEachBuilt.
class MainWindowPages
{
public:
    /// Creates the tab control as a child of window, every page's container,
    /// and the controls of the pages the first screen shows or measures
    /// (Company Info and Descriptions).
    explicit MainWindowPages(QWidget *window);
    ~MainWindowPages();

    MainWindowPages(const MainWindowPages &) = delete;
    MainWindowPages &operator=(const MainWindowPages &) = delete;

    QTabWidget *PageControl() const { return m_pageControl; }

    QWidget *tsCompanyInfo() const { return page(EditorPage::CompanyInfo); }
    QWidget *tsProgramInfo() const { return page(EditorPage::ProgramInfo); }
    QWidget *tsDescriptions() const { return page(EditorPage::Descriptions); }
    QWidget *tsWebInfo() const { return page(EditorPage::WebInfo); }
    QWidget *tsPermissions() const { return page(EditorPage::Permissions); }
    QWidget *tsBuildOptions() const { return page(EditorPage::BuildOptions); }
    QWidget *tsCompatibility() const { return page(EditorPage::Compatibility); }
    /// The pages in the main tab control's order (Compatibility not
    /// included), each with its controls.
    QList<QWidget *> fixedPages() const;
    /// The container of a page of the page table, with its controls.
    QWidget *page(EditorPage page) const;
    /// The page of the page table a container is, if it is one.
    std::optional<EditorPage> pageOf(const QWidget *widget) const;

    /// Whether the page's controls have been made.
    bool isBuilt(EditorPage page) const;
    /// Runs work on the page's container as soon as its controls are made:
    /// now when they are, else right after they are (before the work of
    /// whenEachBuilt).
    void whenBuilt(EditorPage page, std::function<void(QWidget *)> work);
    /// Runs work for every page (Compatibility included) whose controls are
    /// made, and from now on for every page as it is made.
    void whenEachBuilt(std::function<void(EditorPage, QWidget *)> work);
    /// Makes the controls of the next page that has none yet, in page order;
    /// false when every page has them.
    bool buildNext();
    /// Makes the controls of every page (for a walk over all of the
    /// window's widgets).
    void buildAll() const;

    // The inner tab control of the Descriptions page.
    QTabWidget *DescriptionPageControl() const;
    /// A tab's caption for an element name: the words with their spaces
    /// ("Download_Mirrors" shows as "Download Mirrors").
    static QString captionOf(const QString &elementName);
    /// A button in the field that shows the password and hides it again.
    static void addShowPasswordButton(QLineEdit *field);

    QWidget *tsEnglish() const;
    QWidget *tsLanguages() const;
    /// The column of labels left of DescriptionPageControl.
    QWidget *descriptionLabels() const;
    /// The labels in the order of the six fields of a language tab.
    QList<QLabel *> descriptionLabelList() const;

    QLineEdit *Company_Name() const;
    QLineEdit *Program_Name() const;
    QLineEdit *Program_Version() const;
    QLineEdit *File_Size_Bytes() const;
    QListWidget *Program_Language() const;
    QComboBox *Program_Main_Category() const;
    DatePicker *Program_Release_Date() const;
    DatePicker *Expire_Date() const;
    QLineEdit *editBuildKEP() const;
    QLineEdit *editBuildPFX() const;
    QLineEdit *editBuildPwd() const;
    /// Beside the password: where it is kept.
    QLabel *lblBuildPwdPlace() const;
    QToolButton *btnBuildKEP() const;
    QToolButton *btnBuildPFX() const;
    /// "Sign with: PFX file | Key on a token"; the key's URI, the chain and
    /// the digest of signing with a key on a token.
    QRadioButton *rbSignWithPFX() const;
    QRadioButton *rbSignWithToken() const;
    QLineEdit *editBuildKeyURI() const;
    QLineEdit *editBuildChain() const;
    QCheckBox *chkBuildSha256() const;
    QToolButton *btnBuildKey() const;
    QToolButton *btnBuildChain() const;
    QWidget *btnFileSize() const;
    QLabel *imgLogo() const;
    QLabel *lblFreeNotice() const;
    QLabel *lblKEPInfo() const;
    QWidget *bvlLogo() const;

    /// The six fields of a language tab made from the description form, in
    /// form order; for a tab other than English renamed to
    /// tabName + "x" + the English name.
    static QList<QWidget *> setupDescriptionTab(QWidget *tab, const QString &tabName);

    /// Makes the opened list of Program_Main_Category as wide as its widest
    /// item (plus a scroll bar when it scrolls, plus 6 pixels), from the
    /// first time its page shows.
    void widenCategoryList();

    /// Makes the check lists of the Program Info page as wide as their
    /// widest item (again after their font changed).
    void fitCheckLists() const;

    /// Sets the items of a check list, each checkable and unchecked.
    static void setCheckListItems(QListWidget *list, const QStringList &items);

private:
    static constexpr std::size_t PageCount = std::size_t(EditorPage::Compatibility) + 1;

    /// Makes the page's controls from its form, once.
    void build(EditorPage page) const;
    void setupPage(EditorPage page, QWidget *container) const;
    void fillProgramLists() const;
    static void setLinkPictures(QWidget *page);
    void alignWebLabels() const;

    const Ui::CompanyPage &company() const;
    const Ui::ProgramPage &program() const;
    const Ui::DescriptionsPage &descriptions() const;
    const Ui::BuildOptionsPage &buildOptions() const;

    QTabWidget *m_pageControl = nullptr;
    // Each page's container, in the order of the page table.
    std::array<QWidget *, PageCount> m_containers{};
    // Made at the first need, also through a const accessor: asking for a
    // page is what makes it.
    mutable std::array<bool, PageCount> m_built{};
    mutable std::array<std::vector<std::function<void(QWidget *)>>, PageCount> m_waiting;
    std::vector<std::function<void(EditorPage, QWidget *)>> m_forEach;

    mutable std::unique_ptr<Ui::CompanyPage> m_uiCompany;
    mutable std::unique_ptr<Ui::ProgramPage> m_uiProgram;
    mutable std::unique_ptr<Ui::DescriptionsPage> m_uiDescriptions;
    mutable std::unique_ptr<Ui::WebInfoPage> m_uiWebInfo;
    mutable std::unique_ptr<Ui::PermissionsPage> m_uiPermissions;
    mutable std::unique_ptr<Ui::BuildOptionsPage> m_uiBuildOptions;
    mutable std::unique_ptr<Ui::CompatibilityPage> m_uiCompatibility;
};
