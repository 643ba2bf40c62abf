// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/tfrmmain.h"

#include "app/busycursor.h"
#include "app/mainwindow/editmenu.h"
#include "app/mainwindow/extensionpages.h"
#include "app/mainwindow/kepextensiontabsheet.h"
#include "app/mainwindow/fieldlabels.h"
#include "app/mainwindow/fieldwidgets.h"
#include "app/mainwindow/descriptionlanguages.h"
#include "app/mainwindow/mainactions.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/docks/previewdock.h"
#include "app/docks/previewdocuments.h"
#include "app/mainwindow/recentmenus.h"
#include "app/mainwindow/pagekeys.h"
#include "app/mainwindow/windowshortcuts.h"
#include "app/dialogs/tfrmoptions.h"
#include "app/viewers/reportwindow.h"
#include "app/resources.h"
#include "app/widgets/datepicker.h"
#include "app/widgets/elidedlabel.h"
#include "app/widgets/widgetfieldcontrol.h"
#include "commands/commandguard.h"
#include "commands/documentcommands.h"
#include "commands/kepcomposer.h"
#include "commands/kepfiles.h"
#include "commands/updatecheck.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/userdialogs.h"
#include "documents/languagelist.h"
#include "documents/xmlprogram.h"
#include "editor/setasideelements.h"
#include "signing/signingservice.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int HintDurationMs = 5000;
constexpr int ModifiedPanelWidth = 100;

PreviewDocuments::Part previewPart(EditorSession::Part part)
{
    return part == EditorSession::Part::Company ? PreviewDocuments::Part::Company : PreviewDocuments::Part::Program;
}

EditorSession::Part sessionPart(PreviewDocuments::Part part)
{
    return part == PreviewDocuments::Part::Company ? EditorSession::Part::Company : EditorSession::Part::Program;
}

QWidget *withResources(QWidget *parent)
{
    initVantrelResources(); // before the pages ask for their pictures
    return parent;
}

} // namespace

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(withResources(parent))
    , m_pages(std::make_unique<MainWindowPages>(this))
    , m_extensions(std::make_unique<ExtensionPages>(*this))
    , m_previewDocuments(std::make_unique<PreviewDocuments>(
          [this](PreviewDocuments::Part part) { return pagesOf(part); },
          [this](PreviewDocuments::Part part, TXMLFile &document) {
              EditorSession::readPages(sessionPart(part), document);
          }))
{
    setObjectName(QStringLiteral("frmMain"));
    m_pageControls.resize(PageTable::pages().size());
    setCentralWidget(m_pages->PageControl());
    m_actions = new MainActions(*this);
    m_languages = std::make_unique<DescriptionLanguages>(*this, *m_pages);
    m_documents = new DocumentCommands(*this, this);

    setupStatusBar();
    setupCompanyNotice();

    m_pages->whenEachBuilt([this](EditorPage page, QWidget *container) { preparePage(page, container); });
    connect(m_pages->PageControl(), &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    qApp->installEventFilter(this);
    new WindowShortcuts(*this); // owned by the window
    new PageKeys(*this, m_pages->PageControl(), m_pages->DescriptionPageControl(), m_pages->tsDescriptions(),
                 m_pages->tsLanguages()); // owned by the window

    m_liveChecks = new LiveChecks(*this, this);
    m_typingPause = new QTimer(this);
    m_typingPause->setObjectName(QStringLiteral("typingPause")); // tests wait for it by name
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(TypingPauseMs);
    connect(m_typingPause, &QTimer::timeout, this, &TfrmMain::runTypingPauseWork);
    m_preview = new PreviewDock([this] { return composePreview(); }, this);
    addDockWidget(Qt::RightDockWidgetArea, m_preview);
    m_preview->hide(); // until the placement says otherwise

    setupCommands();
    m_actions->buildMenusAndToolbars();

    FormCreate();
    // Commands built later widen the toolbar row; the window follows so
    // that every button stays on the row.
    connect(m_actions, &MainActions::laidOut, this, &TfrmMain::fitToolBarRow);
    fitToolBarRow();
    labelFields();
    m_windowReady = true;

    m_actions->startIdleUpdates([this] { updateModifiedIndicator(); });
    // The fields as the window starts with them are checked once.
    m_typingPause->start();
}

TfrmMain::~TfrmMain()
{
    qApp->removeEventFilter(this);
}

// ---- Window creation ---------------------------------------------------------------

void TfrmMain::FormCreate()
{
    setWindowTitle(Msg::AppTitle);
    // Pop-up hints go after five seconds.
    setHintDuration(this);
    // The hourglass until the end, also when a step fails.
    const BusyCursor busy;
    // Resizable, with the minimum size of the Descriptions and Company
    // pages; the window takes it until its placement is restored.
    applyMinimumSize();
    resize(minimumSize());
    ApplyDisplayFont();
    // The link label of the Company page.
    updateLinkStyle();
    m_pages->whenBuilt(EditorPage::ProgramInfo, [this](QWidget *) {
        // The category list as wide as its widest item.
        m_pages->widenCategoryList();
        m_pages->Program_Release_Date()->setDate(QDate::currentDate());
        DatePicker *expire = m_pages->Expire_Date();
        expire->setDate(QDate::currentDate());
        expire->setChecked(false);
    });
    m_pages->whenBuilt(EditorPage::BuildOptions, [this](QWidget *) {
        // The password shows "*" for every character.
        m_pages->editBuildPwd()->setEchoMode(QLineEdit::Password);
        m_pages->editBuildPwd()->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        connect(m_pages->editBuildPwd(), &QLineEdit::textChanged, this, &TfrmMain::showPasswordPlace);
        showPasswordPlace();
    });
    // First main page, first description tab.
    m_pages->PageControl()->setCurrentIndex(0);
    m_pages->DescriptionPageControl()->setCurrentIndex(0);
    // Recent lists in file order.
    m_documents->ReadRecentLists();
    // An undecided encoding mode becomes a definite one.
    KepFiles::settleEncodeMode(settings());
    setPopupHints(settings().ReadBoolSetting(Setting::ShowHints));
    m_liveChecks->setEnabled(settings().ReadLiveValidation());
    m_languages->LoadDescriptionLanguages();
    m_extensions->LoadExtensions();
    m_documents->LoadLastFiles();
    m_documents->RefreshRecallList();
    // Nothing is modified after start.
    SetCompanyModified(false);
    SetProgramModified(false);
    // The weekly update check.
    RunAutomaticUpdateCheck();
    UpdateCaption();
}

void TfrmMain::setupStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("MainStatusBar"));
    m_statusModified = new QLabel(bar);
    m_statusModified->setObjectName(QStringLiteral("pnlModified"));
    m_statusModified->setFixedWidth(ModifiedPanelWidth);
    m_statusModified->setContentsMargins(4, 0, 4, 0);
    m_statusText = new ElidedLabel(bar); // long hints never widen the window
    m_statusText->setObjectName(QStringLiteral("pnlStatus"));
    m_statusText->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(m_statusModified);
    bar->addWidget(m_statusText, 1);
}

void TfrmMain::setupCompanyNotice()
{
    m_pages->lblFreeNotice()->setText(Msg::FreeOfChargeNotice.arg(dmMain->VersionString(VersionKey::CompanyName)));
    m_pages->lblKEPInfo()->setText(Msg::KEPInfoLink);
    // The logo's and the link's clicks reach eventFilter through the
    // application-wide filter; a filter on them as well would run KEP Info
    // twice per click.
    if (QAction *kepInfo = m_actions->action(QStringLiteral("actionKEPInfo")))
        connect(kepInfo, &QAction::changed, this, &TfrmMain::updateLinkStyle);
}

void TfrmMain::updateLinkStyle()
{
    // The logo and the link run KEP Info; until that command is there they
    // show as plain text.
    const bool live = m_actions->isBuilt(QStringLiteral("actionKEPInfo"));
    QLabel *link = m_pages->lblKEPInfo();
    link->setEnabled(live);
    QFont font = link->font();
    font.setUnderline(live);
    link->setFont(font);
    link->setStyleSheet(live ? QStringLiteral("color: blue;") : QString());
    link->setCursor(live ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_pages->imgLogo()->setCursor(live ? Qt::PointingHandCursor : Qt::ArrowCursor);
    link->setToolTip(live ? m_actions->action(QStringLiteral("actionKEPInfo"))->statusTip() : QString());
}

void TfrmMain::setupCommands()
{
    MainActions &a = *m_actions;
    a.setHandlers(m_documents->actions());
    a.setHandlers(m_extensions->actions());
    a.setHandlers(EditCommands::actions(this));
    a.setHandlers(windowActions());

    DocumentCommands *docs = m_documents;
    a.setMenuFiller(MainActions::CompanyOpenMenu, [docs](QMenu *menu) { RecentMenus::fillCompanyOpenMenu(menu, *docs); });
    a.setMenuFiller(MainActions::ProgramOpenMenu, [docs](QMenu *menu) { RecentMenus::fillProgramOpenMenu(menu, *docs); });
}

CommandActions TfrmMain::windowActions()
{
    return {
        {QStringLiteral("actionExit"), [this] { close(); }},
        {QStringLiteral("actionAboutQt"), [] { QApplication::aboutQt(); }},
        {QStringLiteral("actionShowHints"),
         [this] {
             setPopupHints(!m_popupHints);
             settings().WriteBoolSetting(Setting::ShowHints, m_popupHints);
         },
         {}, [this] { return m_popupHints; }},
        {QStringLiteral("actionPreview"), [this] { m_preview->setVisible(!m_preview->isVisible()); }, {},
         [this] { return m_preview->isVisible(); }},
    };
}

void TfrmMain::applyMinimumSize()
{
    // Lay out every page at the window's smallest size first, so that the
    // positions the rule measures are those of that size.
    ensurePolished();
    resize(minimumSizeHint());
    if (layout())
        layout()->activate();
    QTabWidget *tabs = m_pages->PageControl();
    for (QWidget *page : {m_pages->tsCompanyInfo(), m_pages->tsDescriptions()}) {
        page->resize(tabs->currentWidget()->size());
        if (page->layout())
            page->layout()->activate();
    }
    QTabWidget *inner = m_pages->DescriptionPageControl();
    if (inner->currentWidget() && inner->currentWidget()->layout())
        inner->currentWidget()->layout()->activate();

    // Width: all of DescriptionPageControl, plus a right margin equal to
    // its distance from the top of its page, plus 4 pixels.
    QWidget *descriptions = m_pages->tsDescriptions();
    const QPoint innerTopLeft = inner->mapTo(descriptions, QPoint(0, 0));
    const int innerRight = inner->mapTo(this, QPoint(inner->minimumSizeHint().width(), 0)).x();
    const int tabsRightFrame = width() - tabs->mapTo(this, QPoint(tabs->width(), 0)).x();
    const int pageRightFrame = tabs->width() - descriptions->mapTo(tabs, QPoint(descriptions->width(), 0)).x();
    const int minWidth = innerRight + innerTopLeft.y() + pageRightFrame + tabsRightFrame + 4;

    // Height: the Company page down to the bottom of the logo, plus the
    // logo's distance below the separator line, plus the status bar and 4.
    QWidget *logo = m_pages->imgLogo();
    QWidget *bevel = m_pages->bvlLogo();
    const int logoBottom = logo->mapTo(this, QPoint(0, logo->height())).y();
    const int gap = logo->mapTo(this, QPoint(0, 0)).y() - bevel->mapTo(this, QPoint(0, bevel->height())).y();
    const int minHeight = logoBottom + qMax(0, gap) + statusBar()->sizeHint().height() + 4;

    const QSize layoutMinimum = minimumSizeHint();
    m_ruleMinimum = QSize(qMax(minWidth, layoutMinimum.width()), qMax(minHeight, layoutMinimum.height()));
    setMinimumSize(m_ruleMinimum);
}

void TfrmMain::labelFields()
{
    // The keys of the menus, the page tabs and the toolbar buttons work from
    // every page; a label's key must not take one of them.
    m_reservedKeys.clear();
    for (const QString &caption : MainActions::windowWideCaptions())
        m_reservedKeys += FieldLabels::accessKey(caption);
    for (int i = 0; i < m_pages->PageControl()->count(); ++i)
        m_reservedKeys += FieldLabels::accessKey(m_pages->PageControl()->tabText(i));
    m_reservedKeys.remove(QChar());
    for (const EditorPage page : PageTable::pages())
        if (m_pages->isBuilt(page))
            labelPage(page, m_pages->page(page));
    for (TKEPExtensionTabSheet *extension : m_extensions->pages())
        if (extension)
            FieldLabels::nameFields(extension);
}

void TfrmMain::labelPage(EditorPage page, QWidget *container)
{
    if (page == EditorPage::Compatibility)
        return; // never shown
    FieldLabels::nameFields(container);
    FieldLabels::assignAccessKeys(container, m_reservedKeys);
}

void TfrmMain::preparePage(EditorPage page, QWidget *container)
{
    if (page == EditorPage::CompanyInfo)
        FieldWidgets::connectChanges(container, [this](QWidget *field) { CompanyInfoChanged(field); });
    else
        FieldWidgets::connectChanges(container, [this](QWidget *field) { ProgramInfoChanged(field); });
    // What the window's creation steps did to the pages made before it.
    if (!m_fieldFace.isEmpty()) {
        FieldWidgets::forEachFontField(container, [this](QWidget *widget) { setFieldFace(widget); });
        m_pages->fitCheckLists();
    }
    if (page == EditorPage::ProgramInfo)
        fitFileSizeButton();
    setHintDuration(container);
    if (m_windowReady) // else labelFields names it with the others
        labelPage(page, container);
    if (m_ruleMinimum.isValid())
        holdPageAtMinimum();
}

void TfrmMain::holdPageAtMinimum()
{
    // The minimum size is measured on the pages made at start; a page made
    // later that needs more (not with a usual start, where the Company page
    // and the toolbar row decide) widens it rather than being cut.
    const QSize needed = minimumSize().expandedTo(minimumSizeHint());
    if (needed == minimumSize())
        return;
    m_ruleMinimum = m_ruleMinimum.expandedTo(needed);
    setMinimumSize(needed);
}

void TfrmMain::buildPagesWhileIdle()
{
    // One page per pass of the event loop, so that input waits at most for one.
    if (m_pages->buildNext())
        QTimer::singleShot(0, this, &TfrmMain::buildPagesWhileIdle);
}

void TfrmMain::fitToolBarRow()
{
    for (QToolBar *bar : m_actions->toolBars())
        setHintDuration(bar);
    const int row = m_actions->toolBarRowWidth() + 2 * style()->pixelMetric(QStyle::PM_ToolBarFrameWidth) + 4;
    setMinimumWidth(qMax(m_ruleMinimum.width(), row));
}

void TfrmMain::setHintDuration(QWidget *root)
{
    if (!root->toolTip().isEmpty())
        root->setToolTipDuration(HintDurationMs);
    for (QWidget *child : root->findChildren<QWidget *>())
        if (!child->toolTip().isEmpty())
            child->setToolTipDuration(HintDurationMs);
}

// ---- The session's view ---------------------------------------------------------------

FieldControl &TfrmMain::pageControl(EditorPage page) const
{
    std::unique_ptr<FieldControl> &control = m_pageControls.at(std::size_t(page));
    if (!control)
        control = WidgetBinding::fieldControl(m_pages->page(page));
    return *control;
}

ExtensionSteps::Pages TfrmMain::extensionStates() const
{
    return m_extensions->states();
}

QStringList TfrmMain::languageTabNames() const
{
    return m_languages->shownTabNames();
}

void TfrmMain::pourInto(EditorPage page, TXMLFile &document)
{
    QWidget *container = m_pages->page(page);
    FieldWidgets::liftLimits(container);
    try {
        EditorSession::pourInto(page, document);
    } catch (...) {
        FieldWidgets::restoreLimits(container);
        throw;
    }
    FieldWidgets::restoreLimits(container);
}

void TfrmMain::readPages(Part part, TXMLFile &document)
{
    if (!m_composingPreview) {
        EditorSession::readPages(part, document);
        return;
    }
    const TXMLFile &kept = m_previewDocuments->document(previewPart(part));
    document.XMLDocument() = kept.XMLDocument().copy();
    document.AssignNodes();
}

QList<QWidget *> TfrmMain::pagesOf(PreviewDocuments::Part part) const
{
    QList<QWidget *> pages;
    for (const EditorPage page : pagesRead(sessionPart(part)))
        pages.append(m_pages->page(page));
    return pages;
}

void TfrmMain::documentShown(Part part, bool emptied)
{
    UpdateCaption();
    const LiveChecks::Part checked = part == Part::Company ? LiveChecks::Part::Company : LiveChecks::Part::Program;
    if (emptied)
        m_liveChecks->showEditedMarksOnly(checked);
    else
        m_liveChecks->showAllMarks(checked);
}

void TfrmMain::fieldsChanged(Part part)
{
    if (!m_changeNotedForChecks)
        m_previewDocuments->noteChange(previewPart(part));
    if (!m_preview)
        return; // still being made
    if (!m_changeNotedForChecks)
        m_liveChecks->noteChange(part == Part::Company ? LiveChecks::Part::Company : LiveChecks::Part::Program);
    m_preview->noteChange();
    // Every change starts the pause again: nothing runs while the user types.
    m_typingPause->start();
}

// ---- The update check ------------------------------------------------------------------

void TfrmMain::RunAutomaticUpdateCheck()
{
    // The window is not shown yet; a question or a failure shows on its own.
    CommandGuard::run([] { UpdateCheck::RunAutomaticUpdateCheck(QDate::currentDate()); });
}

// ---- Status bar and caption --------------------------------------------------------------

void TfrmMain::ShowStatus(const QString &text)
{
    m_statusText->setFullText(text);
}

QString TfrmMain::statusText() const
{
    return m_statusText->fullText();
}

QString TfrmMain::modifiedIndicator() const
{
    return m_statusModified->text();
}

void TfrmMain::UpdateCaption()
{
    const QString name = programName();
    setWindowTitle(name.isEmpty() ? Msg::AppTitle
                                  : Msg::WindowCaptionProgram.arg(name, m_pages->Program_Version()->text()));
}


QTabWidget *TfrmMain::PageControl() const { return m_pages->PageControl(); }
QString TfrmMain::companyName() const { return m_pages->Company_Name()->text(); }
QString TfrmMain::programName() const
{
    // A page not made yet holds its form's empty fields.
    return m_pages->isBuilt(EditorPage::ProgramInfo) ? m_pages->Program_Name()->text() : QString();
}
QLineEdit *TfrmMain::companyNameField() const { return m_pages->Company_Name(); }
QLineEdit *TfrmMain::programNameField() const { return m_pages->Program_Name(); }

void TfrmMain::showPage(QWidget *page)
{
    m_pages->PageControl()->setCurrentWidget(page);
}

void TfrmMain::showPage(EditorPage page)
{
    showPage(m_pages->page(page));
}

void TfrmMain::showField(EditorPage page, const QString &controlName)
{
    QWidget *container = m_pages->page(page);
    showPage(container);
    if (auto *field = container->findChild<QWidget *>(controlName))
        field->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::showReport(const QString &html)
{
    ShowReport(html);
}

void TfrmMain::setBusy(bool busy)
{
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

QString TfrmMain::fieldText(const QString &controlName) const
{
    m_pages->buildAll();
    auto *field = findChild<QWidget *>(controlName);
    return field && WidgetBinding::kindOf(field) != FieldControl::Kind::Other
        ? WidgetBinding::fieldControl(field)->text()
        : QString();
}

// ---- The password place and added language tabs ---------------------------------------

void TfrmMain::showPasswordPlace()
{
    if (!m_pages->isBuilt(EditorPage::BuildOptions))
        return; // shown when the page is made
    // "?" keeps no password: it is asked for at build time.
    QLabel *place = m_pages->lblBuildPwdPlace();
    place->setVisible(!SigningService::asksForPassword(m_pages->editBuildPwd()->text()));
    place->setText(Msg::PasswordKeptFormat.arg(passwordInSettings() ? Msg::PasswordKeptInSettings
                                                                     : Msg::PasswordKeptInKeyring));
}

void TfrmMain::restoreSetAsideLanguage(const QString &tabName, QWidget *tab)
{
    const XmlNode kept = setAside().language(tabName);
    if (!kept)
        return;
    {
        const QScopedValueRollback loading(m_loading, true);
        for (const QString &name : TXMLProgram::DescriptionNames()) {
            auto *field = tab->findChild<QWidget *>(tabName + u'x' + name);
            const XmlNode element = kept.firstChildElement(name);
            if (!field || !element)
                continue;
            try {
                QString text = element.text();
                text.replace(u'\n', QStringLiteral("\r\n"));
                WidgetBinding::fieldControl(field)->setText(text);
            } catch (const VantrelError &) {
                // An element with more than text cannot be shown; its field stays empty.
            }
        }
    }
    setAside().forgetLanguage(tabName);
}

void TfrmMain::prepareAddedFields(QWidget *container)
{
    FieldWidgets::connectChanges(container, [this](QWidget *field) { ProgramInfoChanged(field); });
    setHintDuration(container);
    fieldsChanged(Part::Program);
}

void TfrmMain::ApplyDisplayFont()
{
    QString name;
    if (!settings().ReadBoolSetting(Setting::DefaultFont))
        name = settings().ReadStringSetting(Setting::DisplayFont);
    else
        name = TfrmOptions::defaultFaceName();

    if (name != m_pages->Company_Name()->font().family()) {
        // The pages made later take the same face (preparePage).
        m_fieldFace = name;
        const auto setFace = [this](QWidget *widget) { setFieldFace(widget); };
        FieldWidgets::forEachFontField(m_pages->PageControl(), setFace);
        if (m_pages->isBuilt(EditorPage::Compatibility))
            FieldWidgets::forEachFontField(m_pages->tsCompatibility(), setFace);
        m_pages->fitCheckLists();
    }
    fitFileSizeButton();
}

void TfrmMain::setFieldFace(QWidget *field) const
{
    QFont font = field->font();
    font.setFamily(m_fieldFace);
    field->setFont(font);
}

void TfrmMain::fitFileSizeButton()
{
    if (m_pages->isBuilt(EditorPage::ProgramInfo))
        m_pages->btnFileSize()->setFixedHeight(m_pages->File_Size_Bytes()->sizeHint().height());
}

// ---- Change tracking -------------------------------------------------------------------

void TfrmMain::CompanyInfoChanged(QWidget *field)
{
    if (m_loading)
        return;
    if (m_liveChecks)
        m_liveChecks->noteEdited(field);
    m_previewDocuments->noteEdited(field);
    {
        const QScopedValueRollback noted(m_changeNotedForChecks, true);
        SetCompanyModified(true);
    }
    ShowFieldCounter(field);
}

void TfrmMain::ProgramInfoChanged(QWidget *field)
{
    if (m_loading)
        return;
    if (m_liveChecks)
        m_liveChecks->noteEdited(field);
    m_previewDocuments->noteEdited(field);
    {
        const QScopedValueRollback noted(m_changeNotedForChecks, true);
        SetProgramModified(true);
    }
    ShowFieldCounter(field);
}

void TfrmMain::ExtensionPageModified(bool modified)
{
    const QScopedValueRollback noted(m_changeNotedForChecks, true);
    SetProgramModified(modified);
}

void TfrmMain::runTypingPauseWork()
{
    CommandGuard::run([this] {
        m_liveChecks->run();
        m_preview->refresh();
    });
}

ComposedKep TfrmMain::composePreview()
{
    const QScopedValueRollback previewing(m_composingPreview, true);
    return ComposeForGeneration(*this);
}

void TfrmMain::applyLiveValidationSetting()
{
    m_liveChecks->setEnabled(settings().ReadLiveValidation());
    if (m_liveChecks->isEnabled())
        m_typingPause->start();
}

void TfrmMain::ShowFieldCounter(QWidget *field)
{
    const int limit = FieldWidgets::limitOf(field);
    if (limit > 0)
        ShowStatus(LanguageList::counterText(FieldWidgets::textOf(field), limit));
}

void TfrmMain::PageControlChange()
{
    ShowStatus(QString());
}

// ---- Hints and idle work ------------------------------------------------------------------

void TfrmMain::setPopupHints(bool on)
{
    m_popupHints = on;
    if (QAction *showHints = m_actions->action(QStringLiteral("actionShowHints")))
        showHints->setChecked(on);
}

void TfrmMain::updateModifiedIndicator()
{
    m_statusModified->setText(CompanyModified() || ProgramModified() ? Msg::StatusModified : QString());
}

void TfrmMain::updateActions()
{
    updateModifiedIndicator();
    m_actions->updateActions();
}

bool TfrmMain::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_idleBuildStarted) {
        // The first screen is drawn: the other pages follow while idle.
        m_idleBuildStarted = true;
        QTimer::singleShot(0, this, &TfrmMain::buildPagesWhileIdle);
    }
    if (event->type() == QEvent::StatusTip) {
        // Hints of controls and commands go to status panel 1, also while
        // pop-up hints are off.
        ShowStatus(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !m_popupHints) {
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->window() == this)
            return true;
    }
    if (event->type() == QEvent::MouseButtonRelease
        && (watched == m_pages->imgLogo() || watched == m_pages->lblKEPInfo())) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            QAction *kepInfo = m_actions->action(QStringLiteral("actionKEPInfo"));
            if (kepInfo && m_actions->isBuilt(kepInfo->objectName()) && kepInfo->isEnabled())
                kepInfo->trigger();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Closing and placement -------------------------------------------------------------

bool TfrmMain::FormCloseQuery()
{
    if (!CompanyModified() && !ProgramModified())
        return true;
    switch (userDialogs().askYesNoCancel(Msg::SaveChangesBeforeExiting)) {
    case UserDialogs::Answer::No:
        return true;
    case UserDialogs::Answer::Yes:
        // A save refused for a blank name keeps the window open.
        return m_documents->SaveAll() != SaveResult::Cancelled;
    default:
        return false;
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    bool mayClose = false;
    CommandGuard::run([&] { mayClose = FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    CommandGuard::run([this] { savePlacement(); });
    event->accept();
}

void TfrmMain::showEvent(QShowEvent *event)
{
    if (!m_placementRestored) {
        m_placementRestored = true;
        restorePlacement();
        m_preview->restorePlacement();
    }
    QMainWindow::showEvent(event);
}

void TfrmMain::restorePlacement()
{
    const QString section = TVantrelIniFile::MainWindowSection;
    const int width = settings().ReadInteger(section, QStringLiteral("Width"), 0);
    const int height = settings().ReadInteger(section, QStringLiteral("Height"), 0);
    if (width > 0 && height > 0) {
        QRect placed(settings().ReadInteger(section, QStringLiteral("Left"), x()),
                     settings().ReadInteger(section, QStringLiteral("Top"), y()), width, height);
        placed.setSize(placed.size().expandedTo(minimumSize()));
        // Never off every screen (a monitor may have gone since).
        if (const QScreen *screen = QGuiApplication::screenAt(placed.center()); !screen) {
            if (const QScreen *primary = QGuiApplication::primaryScreen())
                placed.moveCenter(primary->availableGeometry().center());
        }
        setGeometry(placed);
    } else {
        resize(firstSize());
    }
    if (settings().ReadBool(section, QStringLiteral("Maximized"), false))
        setWindowState(windowState() | Qt::WindowMaximized);
}

QSize TfrmMain::firstSize() const
{
    // Every page tab and every field in view, as far as the screen allows.
    QTabWidget *tabs = m_pages->PageControl();
    const int tabRow = tabs->tabBar()->sizeHint().width() + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    QSize wanted = sizeHint().expandedTo(minimumSize());
    wanted.setWidth(qMax(wanted.width(), tabRow + (width() - tabs->width())));
    if (const QScreen *shown = screen())
        wanted = wanted.boundedTo(shown->availableGeometry().size()).expandedTo(minimumSize());
    return wanted;
}

void TfrmMain::savePlacement()
{
    const QString section = TVantrelIniFile::MainWindowSection;
    const bool maximized = isMaximized();
    const QRect placed = maximized ? normalGeometry() : geometry();
    settings().WriteInteger(section, QStringLiteral("Left"), placed.x());
    settings().WriteInteger(section, QStringLiteral("Top"), placed.y());
    settings().WriteInteger(section, QStringLiteral("Width"), placed.width());
    settings().WriteInteger(section, QStringLiteral("Height"), placed.height());
    settings().WriteBool(section, QStringLiteral("Maximized"), maximized);
    m_preview->savePlacement();
}
