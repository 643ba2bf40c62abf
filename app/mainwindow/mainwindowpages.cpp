// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/mainwindowpages.h"

#include "app/mainwindow/fieldwidgets.h"
#include "app/resources.h"
#include "app/widgets/memoedit.h"
#include "app/widgets/radiogroup.h"
#include "core/messages.h"
#include "documents/vocabularies.h"

#include "ui_buildoptionspage.h"
#include "ui_companypage.h"
#include "ui_compatibilitypage.h"
#include "ui_descriptionspage.h"
#include "ui_descriptiontab.h"
#include "ui_permissionspage.h"
#include "ui_programpage.h"
#include "ui_webinfopage.h"

#include <QAction>
#include <QIcon>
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
    // The ampersand marks the access key, so "&Web Info" has W underlined. Both strings are read
    // as UTF-8 in addPage().
    const char *caption;
    const char *hint;
};

// The switch has no default but names each page by hand, so a new page needs a case here.
// Compatibility has no tab and breaks out to the empty pair; the constructor does not ask for its
// definition.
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
    // Build Options has an empty hint, so its tab is left without a tool tip.
    if (!hint.isEmpty())
        tabs->setTabToolTip(index, hint);
}

void fillCombo(QComboBox *combo, const QStringList &items)
{
    combo->clear();
    combo->addItems(items);
    // A combo box that cannot be edited selects its first item as soon as items are added. Going
    // back to -1 leaves the field blank, so an unset value does not look like a choice of the
    // first entry.
    combo->setCurrentIndex(-1);
}

/// The drop-down list as wide as its widest item, plus a scroll bar when
/// there are more items than rows, plus 6 pixels.
void widenDropDown(QComboBox *combo)
{
    // Worked example: a widest text of 100 pixels, a scroll bar of 16 and a focus margin of 2 give
    // 100 + 16 + (2 * 2 + 8) + 6 = 134. An empty combo keeps 0 here and gets just the margins and
    // the 6 pixels.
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
    // The widget is the parent, so a filter whose widget is never shown is destroyed with it. The
    // constructor does not install the filter; the caller does that with installEventFilter().
    OnFirstShow(QWidget *widget, std::function<void()> work)
        : QObject(widget), m_work(std::move(work))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // Removed before the work runs, so that another Show event caused by the work cannot
            // start it a second time. The object is still inside its own method here, hence
            // deleteLater() and not delete. Returning false lets the widget handle the event as
            // usual.
            watched->removeEventFilter(this);
            m_work();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

/// A page's container in the tab control: its controls are made just before
/// it is shown for the first time.
class PageContainer : public QWidget
{
public:
    explicit PageContainer(std::function<void()> build) : m_build(std::move(build)) {}

    // Both show() and a tab change end up here. Building comes before the base call, so the
    // controls exist when the page appears. m_build stays set and is called on each later show
    // too; MainWindowPages::build() returns at once for a page it has already made.
    void setVisible(bool visible) override
    {
        if (visible && m_build)
            m_build();
        QWidget::setVisible(visible);
    }

    /// The pages' owner goes before the widgets do.
    void forgetBuild() { m_build = nullptr; }

private:
    // Holds a lambda with a plain pointer to the MainWindowPages object, so it must be emptied
    // before that object goes.
    std::function<void()> m_build;
};

} // namespace

// Makes a container for each page but fills just two of them. The others get their controls when
// first shown, when a getter asks for them, or through buildNext() and buildAll(). The widgets
// belong to the window, not to this object.
MainWindowPages::MainWindowPages(QWidget *window)
{
    m_pageControl = new QTabWidget(window);
    m_pageControl->setObjectName(QStringLiteral("PageControl"));
    m_pageControl->setDocumentMode(false);
    // Every page's tab stays in view: a tab whose count makes the row too
    // long is shortened, not scrolled away.
    m_pageControl->setUsesScrollButtons(false);
    m_pageControl->setElideMode(Qt::ElideRight);

    for (const EditorPage each : PageTable::pages()) {
        auto *container = new PageContainer([this, each] { build(each); });
        container->setObjectName(PageTable::name(each));
        // Stored before addPage(), because a tab widget makes the first page it receives the
        // current one. That can show the container and so call build(), which looks the container
        // up in this array.
        m_containers.at(std::size_t(each)) = container;
        if (each != EditorPage::Compatibility)
            addPage(m_pageControl, container, defOf(each));
    }
    // Never shown, but a child of the window so that it lives as long.
    QWidget *compatibility = m_containers.at(std::size_t(EditorPage::Compatibility));
    compatibility->setParent(window);
    // Hiding does not trigger the build, as PageContainer builds only when it becomes visible.
    // Without the explicit hide the container would appear together with its parent window.
    compatibility->hide();

    // The first screen shows Company Info; the window's minimum size is
    // measured on it and on Descriptions.
    build(EditorPage::CompanyInfo);
    build(EditorPage::Descriptions);
}

// The containers are children of the window and can outlive this object. Clearing their callbacks
// keeps a later show from calling build() on a destroyed object. The cast holds because the
// constructor fills the array with PageContainer objects.
MainWindowPages::~MainWindowPages()
{
    for (QWidget *container : m_containers)
        static_cast<PageContainer *>(container)->forgetBuild();
}

// The one way a page gets its controls, at most once per page. It is const so that the const
// getters can build on demand, which means the state it changes has to be mutable.
void MainWindowPages::build(EditorPage page) const
{
    const std::size_t index = std::size_t(page);
    if (m_built.at(index))
        return;
    // Set before any work starts. Callbacks further down may use getters such as company() or
    // page(), which come back into build(); with the mark set they return at once instead of
    // setting up the form again.
    m_built.at(index) = true;
    QWidget *container = m_containers.at(index);
    // The form sizes its root; the tab control has placed it already.
    const QRect placed = container->geometry();
    setupPage(page, container);
    container->setGeometry(placed);
    FieldWidgets::recordLimits(container);

    // The page's own start values first, then what every page gets (change
    // tracking among it), so that setting them changes nothing.
    const std::vector<std::function<void(QWidget *)>> waiting = std::move(m_waiting.at(index));
    // A moved-from vector is valid but its content is unspecified, so it is cleared explicitly.
    // The callbacks run from the local list, and a whenBuilt() call made by one of them for this
    // page runs directly and is not queued.
    m_waiting.at(index).clear();
    for (const auto &work : waiting)
        work(container);
    // Runs in order of registration. The callbacks must not call whenEachBuilt() themselves: its
    // push_back() could move the vector this loop is walking through.
    for (const auto &work : m_forEach)
        work(page, container);
}

// Called from build() alone, once per page. The Ui objects merely hold pointers to controls that
// belong to the container; they are kept as members because the getters read them later.
void MainWindowPages::setupPage(EditorPage page, QWidget *container) const
{
    switch (page) {
    case EditorPage::CompanyInfo:
        m_uiCompany = std::make_unique<Ui::CompanyPage>();
        m_uiCompany->setupUi(container);
        setLinkPictures(container);
        break;
    case EditorPage::ProgramInfo:
        m_uiProgram = std::make_unique<Ui::ProgramPage>();
        m_uiProgram->setupUi(container);
        fillProgramLists();
        // Must follow fillProgramLists(), since the widths are measured from the items in the
        // lists and drop-downs.
        fitCheckLists();
        break;
    case EditorPage::Descriptions:
        m_uiDescriptions = std::make_unique<Ui::DescriptionsPage>();
        m_uiDescriptions->setupUi(container);
        setupDescriptionTab(m_uiDescriptions->tsEnglish, QStringLiteral("English"));
        break;
    case EditorPage::WebInfo: {
        m_uiWebInfo = std::make_unique<Ui::WebInfoPage>();
        m_uiWebInfo->setupUi(container);
        setLinkPictures(container);
        alignWebLabels();
        break;
    }
    case EditorPage::Permissions:
        m_uiPermissions = std::make_unique<Ui::PermissionsPage>();
        m_uiPermissions->setupUi(container);
        break;
    case EditorPage::BuildOptions: {
        m_uiBuildOptions = std::make_unique<Ui::BuildOptionsPage>();
        m_uiBuildOptions->setupUi(container);
        const QIcon browse = vantrelIcon(QStringLiteral("browse"));
        for (QToolButton *button : {m_uiBuildOptions->btnBuildKEP, m_uiBuildOptions->btnBuildPFX})
            button->setIcon(browse);
        addShowPasswordButton(m_uiBuildOptions->editBuildPwd);
        break;
    }
    case EditorPage::Compatibility:
        m_uiCompatibility = std::make_unique<Ui::CompatibilityPage>();
        m_uiCompatibility->setupUi(container);
        fillCombo(m_uiCompatibility->Program_Specific_Category, Vocabularies::SpecificCategories());
        break;
    }
}

// Finds buttons at any depth by the end of their object name, so it has to run after setupUi() has
// given the names. A new link button gets the picture if its name ends in "CheckURL".
void MainWindowPages::setLinkPictures(QWidget *page)
{
    // Drawn at build time (vantrelIcon), not parsed from SVG at every start.
    const QIcon link = vantrelIcon(QStringLiteral("link"));
    for (QToolButton *button : page->findChildren<QToolButton *>())
        if (button->objectName().endsWith(QLatin1String("CheckURL")))
            button->setIcon(link);
}

// True from the moment build() starts on the page, not from when it ends.
bool MainWindowPages::isBuilt(EditorPage page) const
{
    return m_built.at(std::size_t(page));
}

// Runs the work at once for a page that is built, otherwise keeps it for build() to run a single
// time. Either way the work receives the page's container.
void MainWindowPages::whenBuilt(EditorPage page, std::function<void(QWidget *)> work)
{
    if (isBuilt(page))
        work(m_containers.at(std::size_t(page)));
    else
        m_waiting.at(std::size_t(page)).push_back(std::move(work));
}

// Pages already built are served now and the rest when build() reaches them. Registered right
// after construction, the work runs at once for Company Info and Descriptions, and later for the
// others.
void MainWindowPages::whenEachBuilt(std::function<void(EditorPage, QWidget *)> work)
{
    for (const EditorPage each : PageTable::pages())
        if (isBuilt(each))
            work(each, m_containers.at(std::size_t(each)));
    m_forEach.push_back(std::move(work));
}

// Makes at most one page per call, in table order, so a caller can spread the cost over several
// calls. False means that nothing was left to build. Compatibility counts as well, although it has
// no tab.
bool MainWindowPages::buildNext()
{
    for (const EditorPage each : PageTable::pages()) {
        if (!isBuilt(each)) {
            build(each);
            return true;
        }
    }
    return false;
}

void MainWindowPages::buildAll() const
{
    for (const EditorPage each : PageTable::pages())
        build(each);
}

// Goes through page(), so asking for this list builds all the pages that have a tab.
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
    build(page);
    return m_containers.at(std::size_t(page));
}

// Compares container pointers and builds nothing. A control inside a page is not matched, just the
// container itself; any other widget gives nullopt.
std::optional<EditorPage> MainWindowPages::pageOf(const QWidget *widget) const
{
    for (const EditorPage candidate : PageTable::pages())
        if (m_containers.at(std::size_t(candidate)) == widget)
            return candidate;
    return std::nullopt;
}

// The Ui pointer is null until the page is built, so build() has to come before the dereference.
// The three getters below follow the same pattern.
const Ui::CompanyPage &MainWindowPages::company() const
{
    build(EditorPage::CompanyInfo);
    return *m_uiCompany;
}

const Ui::ProgramPage &MainWindowPages::program() const
{
    build(EditorPage::ProgramInfo);
    return *m_uiProgram;
}

const Ui::DescriptionsPage &MainWindowPages::descriptions() const
{
    build(EditorPage::Descriptions);
    return *m_uiDescriptions;
}

const Ui::BuildOptionsPage &MainWindowPages::buildOptions() const
{
    build(EditorPage::BuildOptions);
    return *m_uiBuildOptions;
}

void MainWindowPages::addShowPasswordButton(QLineEdit *field)
{
    QAction *show = field->addAction(QIcon(QStringLiteral(":/icons/showpassword.svg")), QLineEdit::TrailingPosition);
    show->setObjectName(QStringLiteral("actionShowBuildPwd"));
    show->setCheckable(true);
    show->setText(Msg::ShowPassword);
    show->setToolTip(Msg::ShowPassword);
    show->setStatusTip(Msg::ShowPassword);
    // The field is the context object, so the connection ends with it. The tool tip and status tip
    // name what the next click does: once the password is shown they offer to hide it. The
    // action's text stays as it was set above.
    QObject::connect(show, &QAction::toggled, field, [field, show](bool shown) {
        field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        const QString hint = shown ? Msg::HidePassword : Msg::ShowPassword;
        show->setToolTip(hint);
        show->setStatusTip(hint);
    });
}

// Turns an element name into a caption: "R&D_Tools" becomes "R&&D Tools", which a label or tab
// displays as "R&D Tools".
QString MainWindowPages::captionOf(const QString &elementName)
{
    QString caption = elementName;
    caption.replace(u'_', u' ');
    caption.replace(u'&', QStringLiteral("&&")); // no access key of its own
    return caption;
}

QTabWidget *MainWindowPages::DescriptionPageControl() const { return descriptions().DescriptionPageControl; }
QWidget *MainWindowPages::tsEnglish() const { return descriptions().tsEnglish; }
QWidget *MainWindowPages::tsLanguages() const { return descriptions().tsLanguages; }
QWidget *MainWindowPages::descriptionLabels() const { return descriptions().pnlDescriptionLabels; }

// Same order as the fields returned by setupDescriptionTab(), keywords first and then the
// descriptions from 45 to 2000, so a label and its field share an index. Keep the two lists in
// step.
QList<QLabel *> MainWindowPages::descriptionLabelList() const
{
    const Ui::DescriptionsPage &d = descriptions();
    return {d.lblKeywords, d.lblChar_Desc_45, d.lblChar_Desc_80, d.lblChar_Desc_250, d.lblChar_Desc_450,
            d.lblChar_Desc_2000};
}

// These getters build their page on the first call. Using one early brings forward the cost of a
// page that has not been shown yet.
QLineEdit *MainWindowPages::Company_Name() const { return company().Company_Name; }
QLineEdit *MainWindowPages::Program_Name() const { return program().Program_Name; }
QLineEdit *MainWindowPages::Program_Version() const { return program().Program_Version; }
QLineEdit *MainWindowPages::File_Size_Bytes() const { return program().File_Size_Bytes; }
QListWidget *MainWindowPages::Program_Language() const { return program().Program_Language; }
QComboBox *MainWindowPages::Program_Main_Category() const { return program().Program_Main_Category; }
DatePicker *MainWindowPages::Program_Release_Date() const { return program().Program_Release_Date; }
DatePicker *MainWindowPages::Expire_Date() const { return program().Expire_Date; }
QLineEdit *MainWindowPages::editBuildKEP() const { return buildOptions().editBuildKEP; }
QLineEdit *MainWindowPages::editBuildPFX() const { return buildOptions().editBuildPFX; }
QLineEdit *MainWindowPages::editBuildPwd() const { return buildOptions().editBuildPwd; }
QLabel *MainWindowPages::lblBuildPwdPlace() const { return buildOptions().lblBuildPwdPlace; }
QToolButton *MainWindowPages::btnBuildKEP() const { return buildOptions().btnBuildKEP; }
QToolButton *MainWindowPages::btnBuildPFX() const { return buildOptions().btnBuildPFX; }
QRadioButton *MainWindowPages::rbSignWithPFX() const { return buildOptions().rbSignWithPFX; }
QRadioButton *MainWindowPages::rbSignWithToken() const { return buildOptions().rbSignWithToken; }
QLineEdit *MainWindowPages::editBuildKeyURI() const { return buildOptions().editBuildKeyURI; }
QLineEdit *MainWindowPages::editBuildChain() const { return buildOptions().editBuildChain; }
QCheckBox *MainWindowPages::chkBuildSha256() const { return buildOptions().chkBuildSha256; }
QToolButton *MainWindowPages::btnBuildKey() const { return buildOptions().btnBuildKey; }
QToolButton *MainWindowPages::btnBuildChain() const { return buildOptions().btnBuildChain; }
QWidget *MainWindowPages::btnFileSize() const { return program().btnFileSize; }
QLabel *MainWindowPages::imgLogo() const { return company().imgLogo; }
QLabel *MainWindowPages::lblFreeNotice() const { return company().lblFreeNotice; }
QLabel *MainWindowPages::lblKEPInfo() const { return company().lblKEPInfo; }
QWidget *MainWindowPages::bvlLogo() const { return company().bvlLogo; }

// Reads m_uiWebInfo directly, so the form must be set up first. Label widths of 90 in one group
// and 120 in the other give both columns at least 120. Empty cells and cells without a widget are
// skipped.
void MainWindowPages::alignWebLabels() const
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

void MainWindowPages::fitCheckLists() const
{
    // Tests the pointer instead of calling program(), so that a request to fit the lists does not
    // build the page.
    if (!m_uiProgram)
        return; // fitted when the page is made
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
        // Example: text 80, indicator 13, focus margin 2, scroll bar 16 and frame 1 give a check
        // part of 13 + 4 + 8 = 25 and a width of 80 + 25 + 16 + 2 + 12 = 135. The larger result of
        // the two lists is used for both.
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

void MainWindowPages::widenCategoryList()
{
    // Measuring every category costs more than building the page, and the
    // list opens only on its page: measured when the page first shows.
    QComboBox *categories = program().Program_Main_Category;
    QWidget *page = tsProgramInfo();
    if (page->isVisible()) {
        widenDropDown(categories);
        return;
    }
    // The page owns the filter, so nothing is left behind if the page is never shown. The items
    // are measured when the work runs, so the width fits what the list holds at that time.
    auto *firstShow = new OnFirstShow(page, [categories] { widenDropDown(categories); });
    page->installEventFilter(firstShow);
}

// Fills a tab with the description form and returns its six fields. The form object may be local
// because the controls belong to the tab.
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
    // Keeps the list from reporting the refill and the new check states as item changes. The
    // model's own signals are not blocked, so the view still updates. Earlier check marks are
    // lost.
    const QSignalBlocker block(list);
    list->clear();
    for (const QString &text : items) {
        auto *item = new QListWidgetItem(text, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Being checkable by the user is not enough: a list item shows a check box only once it
        // has a check state.
        item->setCheckState(Qt::Unchecked);
    }
}

void MainWindowPages::fillProgramLists() const
{
    Ui::ProgramPage &p = *m_uiProgram;
    fillCombo(p.Program_Type, Vocabularies::ProgramTypes());
    fillCombo(p.Program_Release_Status, Vocabularies::ReleaseStatuses());
    fillCombo(p.Program_Install_Support, Vocabularies::InstallSupportKinds());
    fillCombo(p.Program_Cost_Other_Code, Vocabularies::CurrencyCodes());
    fillCombo(p.Program_Main_Category, Vocabularies::CategoryClasses());
    // widenDropDown() compares the item count with this limit: 17 categories get room for a scroll
    // bar, 16 do not.
    p.Program_Main_Category->setMaxVisibleItems(16);
    setCheckListItems(p.Program_OS_Support, Vocabularies::OperatingSystems());
    setCheckListItems(p.Program_Language, Vocabularies::Languages());
    p.Expire_Based_On->setItems(Vocabularies::ExpireBases());
    p.Expire_Based_On->setItemIndex(0); // "Days" when the window starts
}
