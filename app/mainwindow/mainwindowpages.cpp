#include "app/mainwindow/mainwindowpages.h"

#include "app/mainwindow/fieldwidgets.h"
#include "app/resources.h"
#include "app/widgets/memoedit.h"
#include "app/widgets/radiogroup.h"
#include "documents/vocabularies.h"

#include "ui_buildoptionspage.h"
#include "ui_companypage.h"
#include "ui_compatibilitypage.h"
#include "ui_descriptionspage.h"
#include "ui_descriptiontab.h"
#include "ui_permissionspage.h"
#include "ui_programpage.h"
#include "ui_webinfopage.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGridLayout>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <functional>
#include <utility>

namespace {

/// The fixed pages of the main tab control: caption and hint.
struct PageDef
{
    const char *caption;
    const char *hint;
};

PageDef defOf(EditorPage page)
{
    switch (page) {
    case EditorPage::CompanyInfo:
        return {"&Company Info", "Contains all the information pertinent to the company representing the program"};
    case EditorPage::ProgramInfo:
        return {"&Program Info", "Contains detail information about the program and its requirements"};
    case EditorPage::Descriptions:
        return {"&Descriptions", "Contains the keywords and various description fields"};
    case EditorPage::WebInfo:
        return {"&Web Info", "Contains web information, URLs for requested fields"};
    case EditorPage::Permissions:
        return {"&Permissions", "Contains permission statements for vendors, distributors and end users"};
    case EditorPage::BuildOptions:
        return {"&Build Options", ""};
    case EditorPage::Compatibility:
        break;
    }
    return {"", ""};
}

void addPage(QTabWidget *tabs, QWidget *page, const PageDef &def)
{
    const int index = tabs->addTab(page, QString::fromUtf8(def.caption));
    const QString hint = QString::fromUtf8(def.hint);
    if (!hint.isEmpty())
        tabs->setTabToolTip(index, hint);
}

void fillCombo(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
}

/// The drop-down list as wide as its widest item, plus a scroll bar when
/// there are more items than rows, plus 6 pixels.
void widenDropDown(QComboBox *combo)
{
    int widest = 0;
    const QFontMetrics metrics(combo->view()->font());
    for (int i = 0; i < combo->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(combo->itemText(i)));
    if (combo->count() > combo->maxVisibleItems())
        widest += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    // Items are drawn with the view's own text margins on both sides.
    const int margins = 2 * combo->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, combo) + 8;
    combo->view()->setMinimumWidth(widest + margins + 6);
}

/// Runs its work once, when the widget it filters is shown for the first
/// time, and goes.
class OnFirstShow : public QObject
{
public:
    OnFirstShow(QWidget *widget, std::function<void()> work)
        : QObject(widget), m_work(std::move(work))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            m_work();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

} // namespace

MainWindowPages::MainWindowPages(QWidget *window)
    : m_uiCompany(std::make_unique<Ui::CompanyPage>())
    , m_uiProgram(std::make_unique<Ui::ProgramPage>())
    , m_uiDescriptions(std::make_unique<Ui::DescriptionsPage>())
    , m_uiWebInfo(std::make_unique<Ui::WebInfoPage>())
    , m_uiPermissions(std::make_unique<Ui::PermissionsPage>())
    , m_uiBuildOptions(std::make_unique<Ui::BuildOptionsPage>())
    , m_uiCompatibility(std::make_unique<Ui::CompatibilityPage>())
{
    m_pageControl = new QTabWidget(window);
    m_pageControl->setObjectName(QStringLiteral("PageControl"));
    m_pageControl->setDocumentMode(false);

    m_company = new QWidget;
    m_uiCompany->setupUi(m_company);
    m_program = new QWidget;
    m_uiProgram->setupUi(m_program);
    m_descriptions = new QWidget;
    m_uiDescriptions->setupUi(m_descriptions);
    m_webInfo = new QWidget;
    m_uiWebInfo->setupUi(m_webInfo);
    m_permissions = new QWidget;
    m_uiPermissions->setupUi(m_permissions);
    m_buildOptions = new QWidget;
    m_uiBuildOptions->setupUi(m_buildOptions);
    setButtonPictures();

    for (const EditorPage shown : PageTable::pages())
        if (shown != EditorPage::Compatibility)
            addPage(m_pageControl, page(shown), defOf(shown));

    // Never shown, but a child of the window so that it lives as long.
    m_compatibility = new QWidget(window);
    m_uiCompatibility->setupUi(m_compatibility);
    m_compatibility->hide();

    setupDescriptionTab(tsEnglish(), QStringLiteral("English"));
    fillLists();

    alignWebLabels();
    fitCheckLists();

    for (QWidget *page : fixedPages())
        FieldWidgets::recordLimits(page);
    FieldWidgets::recordLimits(m_compatibility);
}

MainWindowPages::~MainWindowPages() = default;

QList<QWidget *> MainWindowPages::fixedPages() const
{
    QList<QWidget *> pages;
    for (const EditorPage shown : PageTable::pages())
        if (shown != EditorPage::Compatibility)
            pages.append(page(shown));
    return pages;
}

QWidget *MainWindowPages::page(EditorPage page) const
{
    switch (page) {
    case EditorPage::CompanyInfo: return m_company;
    case EditorPage::ProgramInfo: return m_program;
    case EditorPage::Descriptions: return m_descriptions;
    case EditorPage::WebInfo: return m_webInfo;
    case EditorPage::Permissions: return m_permissions;
    case EditorPage::BuildOptions: return m_buildOptions;
    case EditorPage::Compatibility: return m_compatibility;
    }
    return nullptr;
}

std::optional<EditorPage> MainWindowPages::pageOf(const QWidget *widget) const
{
    for (const EditorPage candidate : PageTable::pages())
        if (page(candidate) == widget)
            return candidate;
    return std::nullopt;
}

QTabWidget *MainWindowPages::DescriptionPageControl() const { return m_uiDescriptions->DescriptionPageControl; }
QWidget *MainWindowPages::tsEnglish() const { return m_uiDescriptions->tsEnglish; }
QWidget *MainWindowPages::tsLanguages() const { return m_uiDescriptions->tsLanguages; }
QWidget *MainWindowPages::descriptionLabels() const { return m_uiDescriptions->pnlDescriptionLabels; }

QList<QLabel *> MainWindowPages::descriptionLabelList() const
{
    const Ui::DescriptionsPage &d = *m_uiDescriptions;
    return {d.lblKeywords, d.lblChar_Desc_45, d.lblChar_Desc_80, d.lblChar_Desc_250, d.lblChar_Desc_450,
            d.lblChar_Desc_2000};
}

QLineEdit *MainWindowPages::Company_Name() const { return m_uiCompany->Company_Name; }
QLineEdit *MainWindowPages::Program_Name() const { return m_uiProgram->Program_Name; }
QLineEdit *MainWindowPages::Program_Version() const { return m_uiProgram->Program_Version; }
QLineEdit *MainWindowPages::File_Size_Bytes() const { return m_uiProgram->File_Size_Bytes; }
QListWidget *MainWindowPages::Program_Language() const { return m_uiProgram->Program_Language; }
QComboBox *MainWindowPages::Program_Main_Category() const { return m_uiProgram->Program_Main_Category; }
DatePicker *MainWindowPages::Program_Release_Date() const { return m_uiProgram->Program_Release_Date; }
DatePicker *MainWindowPages::Expire_Date() const { return m_uiProgram->Expire_Date; }
QLineEdit *MainWindowPages::editBuildKEP() const { return m_uiBuildOptions->editBuildKEP; }
QLineEdit *MainWindowPages::editBuildPFX() const { return m_uiBuildOptions->editBuildPFX; }
QLineEdit *MainWindowPages::editBuildPwd() const { return m_uiBuildOptions->editBuildPwd; }
QLabel *MainWindowPages::lblBuildPwdPlace() const { return m_uiBuildOptions->lblBuildPwdPlace; }
QToolButton *MainWindowPages::btnBuildKEP() const { return m_uiBuildOptions->btnBuildKEP; }
QToolButton *MainWindowPages::btnBuildPFX() const { return m_uiBuildOptions->btnBuildPFX; }
QRadioButton *MainWindowPages::rbSignWithPFX() const { return m_uiBuildOptions->rbSignWithPFX; }
QRadioButton *MainWindowPages::rbSignWithToken() const { return m_uiBuildOptions->rbSignWithToken; }
QLineEdit *MainWindowPages::editBuildKeyURI() const { return m_uiBuildOptions->editBuildKeyURI; }
QLineEdit *MainWindowPages::editBuildChain() const { return m_uiBuildOptions->editBuildChain; }
QCheckBox *MainWindowPages::chkBuildSha256() const { return m_uiBuildOptions->chkBuildSha256; }
QToolButton *MainWindowPages::btnBuildKey() const { return m_uiBuildOptions->btnBuildKey; }
QToolButton *MainWindowPages::btnBuildChain() const { return m_uiBuildOptions->btnBuildChain; }
QWidget *MainWindowPages::btnFileSize() const { return m_uiProgram->btnFileSize; }
QLabel *MainWindowPages::imgLogo() const { return m_uiCompany->imgLogo; }
QLabel *MainWindowPages::lblFreeNotice() const { return m_uiCompany->lblFreeNotice; }
QLabel *MainWindowPages::lblKEPInfo() const { return m_uiCompany->lblKEPInfo; }
QWidget *MainWindowPages::bvlLogo() const { return m_uiCompany->bvlLogo; }

void MainWindowPages::alignWebLabels()
{
    // Both groups of the page share one label column width, so that their
    // fields start at the same place.
    QGridLayout *grids[] = {m_uiWebInfo->layGeneralURLInfo, m_uiWebInfo->layDownloadURLInfo};
    int width = 0;
    for (QGridLayout *grid : grids)
        for (int row = 0; row < grid->rowCount(); ++row)
            if (QLayoutItem *item = grid->itemAtPosition(row, 0); item && item->widget())
                width = qMax(width, item->widget()->sizeHint().width());
    for (QGridLayout *grid : grids)
        grid->setColumnMinimumWidth(0, width);
}

void MainWindowPages::fitCheckLists()
{
    // One column of lists, as wide as the widest item of either.
    const QList<QListWidget *> lists{m_uiProgram->Program_Language, m_uiProgram->Program_OS_Support};
    int width = 0;
    for (QListWidget *list : lists) {
        const QFontMetrics metrics(list->font());
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
            widest = qMax(widest, metrics.horizontalAdvance(list->item(i)->text()));
        QStyle *style = list->style();
        const int check = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list)
                          + 2 * style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 8;
        const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        width = qMax(width, widest + check + scrollBar + 2 * list->frameWidth() + 12);
    }
    for (QListWidget *list : lists) {
        list->setFixedWidth(width);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // The short drop-downs never cut their items.
    for (QComboBox *combo : {m_uiProgram->Program_Type, m_uiProgram->Program_Release_Status,
                             m_uiProgram->Program_Install_Support, m_uiProgram->Program_Cost_Other_Code})
        combo->setMinimumWidth(combo->sizeHint().width());
}

void MainWindowPages::setButtonPictures()
{
    // Drawn at build time (vantrelIcon), not parsed from SVG at every start.
    const QIcon browse = vantrelIcon(QStringLiteral("browse"));
    for (QToolButton *button : {m_uiBuildOptions->btnBuildKEP, m_uiBuildOptions->btnBuildPFX})
        button->setIcon(browse);
    const QIcon link = vantrelIcon(QStringLiteral("link"));
    for (QToolButton *button : m_webInfo->findChildren<QToolButton *>())
        if (button->objectName().endsWith(QLatin1String("CheckURL")))
            button->setIcon(link);
}

void MainWindowPages::widenCategoryList()
{
    // Measuring every category costs more than building the page, and the
    // list opens only on its page: measured when the page first shows.
    QComboBox *categories = m_uiProgram->Program_Main_Category;
    if (m_program->isVisible()) {
        widenDropDown(categories);
        return;
    }
    auto *firstShow = new OnFirstShow(m_program, [categories] { widenDropDown(categories); });
    m_program->installEventFilter(firstShow);
}

QList<QWidget *> MainWindowPages::setupDescriptionTab(QWidget *tab, const QString &tabName)
{
    Ui::DescriptionTab form;
    form.setupUi(tab);
    const QList<QWidget *> fields{form.Keywords,      form.Char_Desc_45,  form.Char_Desc_80,
                                  form.Char_Desc_250, form.Char_Desc_450, form.Char_Desc_2000};
    if (tabName != QLatin1String("English")) {
        for (QWidget *field : fields)
            field->setObjectName(tabName + u'x' + field->objectName());
    }
    FieldWidgets::recordLimits(tab);
    return fields;
}

void MainWindowPages::setCheckListItems(QListWidget *list, const QStringList &items)
{
    const QSignalBlocker block(list);
    list->clear();
    for (const QString &text : items) {
        auto *item = new QListWidgetItem(text, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void MainWindowPages::fillLists()
{
    Ui::ProgramPage &p = *m_uiProgram;
    fillCombo(p.Program_Type, Vocabularies::ProgramTypes());
    fillCombo(p.Program_Release_Status, Vocabularies::ReleaseStatuses());
    fillCombo(p.Program_Install_Support, Vocabularies::InstallSupportKinds());
    fillCombo(p.Program_Cost_Other_Code, Vocabularies::CurrencyCodes());
    fillCombo(p.Program_Main_Category, Vocabularies::CategoryClasses());
    p.Program_Main_Category->setMaxVisibleItems(16);
    setCheckListItems(p.Program_OS_Support, Vocabularies::OperatingSystems());
    setCheckListItems(p.Program_Language, Vocabularies::Languages());
    p.Expire_Based_On->setItems(Vocabularies::ExpireBases());
    p.Expire_Based_On->setItemIndex(0); // "Days" when the window starts

    fillCombo(m_uiCompatibility->Program_Specific_Category, Vocabularies::SpecificCategories());
}
