#pragma once

#include <QString>

/// The one table of texts the user sees (message boxes, error texts, report
/// lines). Placeholders use Qt's %1, %2 so a text is filled with QString::arg.
/// Sections follow the subsystems; add a text to its section, never inline it
/// at the call.
namespace Msg {

// ---- Documents: document base -------------------------------------------
inline const QString XmlFileCreateNotFound = QStringLiteral("TXMLFile.Create: File not found: ");
inline const QString XmlFileLoadParseError = QStringLiteral("TXMLFile.LoadFromFile: Parse error for file ");
inline const QString XmlFileLoadStringParseError = QStringLiteral("TXMLFile.LoadFromString: Parse error\r\nError: ");
inline const QString XmlFileNoChildrenInPath = QStringLiteral("TXMLFile.NodeFromPath: Node (%1) has no children in path (%2).");
inline const QString XmlNotSingleTextNode = QStringLiteral("Element does not contain a single text node");
inline const QString XmlFileSaveNoDocument = QStringLiteral("TXMLFile.SaveToFile: XMLDocument not initialized.");
inline const QString XmlFileSaveBlankName = QStringLiteral("TXMLFile.SaveToFile: FileName may not be blank.");
inline const QString XmlFileSaveFailed = QStringLiteral("TXMLFile.SaveToFile: Cannot write the file %1: %2");
inline const QString XmlFileSaveFolderFailed = QStringLiteral("TXMLFile.SaveToFile: Cannot create the folder %1.");
inline const QString XmlFileReadFailed = QStringLiteral("Cannot read the file %1: %2");
inline const QString XmlParseErrorAt = QStringLiteral("%1 (line %2, column %3)");
inline const QString XmlParseErrorUnknown = QStringLiteral("The XML text could not be parsed.");
inline const QString XmlInvalidElementName = QStringLiteral("\"%1\" is not a valid XML element name.");
inline const QString XmlNoDocument = QStringLiteral("The XML document holds no element.");

// ---- Documents: application context and settings -------------------------

// ---- Documents: company and program ---------------------------------------

// ---- KEP files -------------------------------------------------------------

// ---- Validation ------------------------------------------------------------

// ---- Signing ---------------------------------------------------------------

// ---- Editor window ---------------------------------------------------------

// ---- Command-line front end ------------------------------------------------

} // namespace Msg
