#pragma once

#include "documents/fieldcontrol.h"

#include <QList>
#include <QString>
#include <QStringList>

/// The editor's pages, in the window's tab order. Compatibility is hidden in
/// the window and bound like the others.
enum class EditorPage { CompanyInfo, ProgramInfo, Descriptions, WebInfo, Permissions, BuildOptions, Compatibility };

/// The editor's pages as data: every field control of each page with its
/// name, Tag, kind, items and input limit, in form order (the order of the
/// window's tab stops), from the field tables and the vocabularies. The
/// window's Designer forms hold these controls, the form model of
/// vantrel-cli is built from them, and the spell check visits them in this
/// order.
namespace PageTable {

/// One field control of a page.
struct Control
{
    QString name;
    int tag = 0;
    FieldControl::Kind kind = FieldControl::Kind::Other;
    QStringList items;
    int limit = 0;         // the field's maximum length; 0 for none
    bool checkBox = false; // a date picker with a check box
};

/// Every page, Compatibility last.
QList<EditorPage> pages();
/// The name of a page's container ("tsCompanyInfo", ...).
QString name(EditorPage page);

/// The field controls of a page in form order. languageItems are the items
/// of Program_Language (the language list, or the built-in languages
/// without one). The Descriptions page has no fields of its own: its
/// language tabs hold them (descriptionFields).
QList<Control> controls(EditorPage page, const QStringList &languageItems);

/// The six description fields of a language tab in form order; outside
/// English each is named tabName + "x" + the English name.
QList<Control> descriptionFields(const QString &tabName);

/// The pages that hold company or program fields (not Build Options or
/// Compatibility), in page order: those the spell check of the documents visits.
QList<EditorPage> documentPages();

/// A single-line or multi-line text field of a page: its control name and
/// the description language it is written in (empty for English and
/// outside the language tabs).
struct TextField
{
    QString name;
    QString language;
};
/// The text fields of a page in the order the spell check visits them, the
/// form order; on the Descriptions page those of every language tab shown
/// (languageTabs, English first), tab after tab. Never the URI of a key on
/// a token.
QList<TextField> textFields(EditorPage page, const QStringList &languageTabs);

/// The fields of the Build Options page.
inline const QString BuildKepField = QStringLiteral("editBuildKEP");
inline const QString BuildPfxField = QStringLiteral("editBuildPFX");
inline const QString BuildPasswordField = QStringLiteral("editBuildPwd");
inline const QString BuildKeyUriField = QStringLiteral("editBuildKeyURI");
inline const QString BuildChainField = QStringLiteral("editBuildChain");
inline const QString BuildSha256Field = QStringLiteral("chkBuildSha256");

} // namespace PageTable
