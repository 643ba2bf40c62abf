#pragma once

#include "editor/pagetable.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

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
class MainWindowPages
{
public:
    /// Creates the tab control as a child of window and every page.
    explicit MainWindowPages(QWidget *window);
    ~MainWindowPages();

    MainWindowPages(const MainWindowPages &) = delete;
    MainWindowPages &operator=(const MainWindowPages &) = delete;

    QTabWidget *PageControl() const { return m_pageControl; }

    QWidget *tsCompanyInfo() const { return m_company; }
    QWidget *tsProgramInfo() const { return m_program; }
    QWidget *tsDescriptions() const { return m_descriptions; }
    QWidget *tsWebInfo() const { return m_webInfo; }
    QWidget *tsPermissions() const { return m_permissions; }
    QWidget *tsBuildOptions() const { return m_buildOptions; }
    QWidget *tsCompatibility() const { return m_compatibility; }
    /// The pages in the main tab control's order (Compatibility not included).
    QList<QWidget *> fixedPages() const;
    /// The container of a page of the page table.
    QWidget *page(EditorPage page) const;
    /// The page of the page table a container is, if it is one.
    std::optional<EditorPage> pageOf(const QWidget *widget) const;

    // The inner tab control of the Descriptions page.
    QTabWidget *DescriptionPageControl() const;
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
    void fitCheckLists();

    /// Sets the items of a check list, each checkable and unchecked.
    static void setCheckListItems(QListWidget *list, const QStringList &items);

private:
    void fillLists();
    void setButtonPictures();
    void alignWebLabels();

    QTabWidget *m_pageControl = nullptr;
    QWidget *m_company = nullptr;
    QWidget *m_program = nullptr;
    QWidget *m_descriptions = nullptr;
    QWidget *m_webInfo = nullptr;
    QWidget *m_permissions = nullptr;
    QWidget *m_buildOptions = nullptr;
    QWidget *m_compatibility = nullptr;

    std::unique_ptr<Ui::CompanyPage> m_uiCompany;
    std::unique_ptr<Ui::ProgramPage> m_uiProgram;
    std::unique_ptr<Ui::DescriptionsPage> m_uiDescriptions;
    std::unique_ptr<Ui::WebInfoPage> m_uiWebInfo;
    std::unique_ptr<Ui::PermissionsPage> m_uiPermissions;
    std::unique_ptr<Ui::BuildOptionsPage> m_uiBuildOptions;
    std::unique_ptr<Ui::CompatibilityPage> m_uiCompatibility;
};
