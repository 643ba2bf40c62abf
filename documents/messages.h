/*
 * Defines each text as an inline constant, so all files that include this header share one object,
 * and QStringLiteral lays the characters out at compile time. Some texts are whole sentences, some
 * hold numbered placeholders, and some are prefixes ending in a colon and a blank, to which the
 * caller appends the detail. Line breaks are part of the texts and differ between them: CR LF in
 * some, a bare CR in others. Changing a placeholder or a break therefore means checking the calls
 * that use the text.
 */
#pragma once

#include <QString>

/// The one table of texts the user sees (message boxes, error texts, report
/// lines). Placeholders use Qt's %1, %2 so a text is filled with QString::arg.
/// Sections follow the subsystems; add a text to its section, never inline it
/// at the call.
namespace Msg {

// ---- Documents: document base -------------------------------------------
inline const QString XmlFileCreateNotFound = QStringLiteral("TXMLFile.Create: File not found: ");
// A prefix without a placeholder: the file name must be appended with +. QString::arg would find
// nothing to replace and return the text unchanged.
inline const QString XmlFileLoadParseError = QStringLiteral("TXMLFile.LoadFromFile: Parse error for file ");
// Also a prefix; the parser's message belongs directly after "Error: ", on the second line.
inline const QString XmlFileLoadStringParseError = QStringLiteral("TXMLFile.LoadFromString: Parse error\r\nError: ");
// %1 is the node and %2 the whole path; swapping the arguments still compiles, so keep this order.
inline const QString XmlFileNoChildrenInPath = QStringLiteral("TXMLFile.NodeFromPath: Node (%1) has no children in path (%2).");
// Thrown by XmlNode::text and XmlNode::setText when an element has several children or one that is
// neither text nor CDATA.
inline const QString XmlNotSingleTextNode = QStringLiteral("Element does not contain a single text node");
inline const QString XmlFileSaveNoDocument = QStringLiteral("TXMLFile.SaveToFile: XMLDocument not initialized.");
inline const QString XmlFileSaveBlankName = QStringLiteral("TXMLFile.SaveToFile: FileName may not be blank.");
// Fill both places with one call, arg(file, reason). In chained calls a file named "a%1.xml" would
// bring in a new %1, and the second call would put the reason there and leave %2 standing.
inline const QString XmlFileSaveFailed = QStringLiteral("TXMLFile.SaveToFile: Cannot write the file %1: %2");
inline const QString XmlFileSaveFolderFailed = QStringLiteral("TXMLFile.SaveToFile: Cannot create the folder %1.");
// XmlDocument::parseFile fills in the file name and the reason the reader gave.
inline const QString XmlFileReadFailed = QStringLiteral("Cannot read the file %1: %2");
inline const QString XmlParseErrorAt = QStringLiteral("%1 (line %2, column %3)");
// The last resort of the XML parser: used when it reported no error of its own or its context
// could not be created.
inline const QString XmlParseErrorUnknown = QStringLiteral("The XML text could not be parsed.");
// Raised before an element is created, because libxml2 does not check the names it is given.
inline const QString XmlInvalidElementName = QStringLiteral("\"%1\" is not a valid XML element name.");
inline const QString XmlNoDocument = QStringLiteral("The XML document holds no element.");

// ---- Documents: application context and settings -------------------------
inline const QString SettingsWriteFailed = QStringLiteral("Unable to write to %1");
// %1 is the settings file and %2 the refused text. That text is free input, so it has to go in by
// the same arg call as the file name.
inline const QString SettingsNameNotStorable = QStringLiteral("Unable to write to %1: the text \"%2\" cannot be stored in a settings file.");
inline const QString FetchFailed = QStringLiteral("Error retrieving \"%1\": %2");
inline const QString FetchSchemeRefused = QStringLiteral("Only http and https addresses can be fetched");
inline const QString FetchTooLarge = QStringLiteral("The response is larger than %1 bytes");
inline const QString FetchStatusOnly = QStringLiteral("HTTP status %1");
inline const QString CommandUnknownError = QStringLiteral("The command stopped because of an unknown error.");
inline const QString DialogsDefaultTitle = QStringLiteral("Vantrel");

// ---- Documents: company and program ---------------------------------------
inline const QString CompanyInfoNotFound = QStringLiteral("TXMLCompany.AssignNodes: Company_Info node not found.");
inline const QString ProgramInfoNotFound = QStringLiteral("TXMLProgram.AssignNodes: Program_Info node not found.");
inline const QString ProgramDescriptionsNotFound = QStringLiteral("TXMLProgram.NormalizeDescriptionNames: Program_Descriptions node not found.");
// "$" is not allowed in an XML name, so a parser rejects a file that holds this tag.
inline const QString ProgramOutdatedADDS = QStringLiteral("The file contains the outdated ADDS extension, which causes a compatibility problem with XML. The ADDS_BASIC_$FEE tag will be renamed to resolve this.");
inline const QString ProgramADDSWriteFailed = QStringLiteral("TXMLProgram.FixOutdatedADDS: Cannot write the file %1: %2");

// ---- KEP files -------------------------------------------------------------
inline const QString KEPOSListAdjusted = QStringLiteral("List of supported operating systems has been adjusted to comply with new specification. Please verify!");
inline const QString KEPTemplateMissing = QStringLiteral("KEP template file %1 is missing from application directory.");
inline const QString KEPTemplateReadFailed = QStringLiteral("Cannot read the HTML template %1: %2");
inline const QString KEPHtmlPageWriteFailed = QStringLiteral("Cannot write the HTML page %1: %2");

// ---- Validation ------------------------------------------------------------
inline const QString KepSpecLoadFailed = QStringLiteral("Cannot load KEP Specification.\r\nError: %1");
// Two bare CR characters part the sentences here, while KepSpecLoadFailed uses CR LF. Code that
// splits or converts these texts has to accept both.
inline const QString KepSpecNotFound = QStringLiteral("File not found: \"%1\".\r\rVerification will proceed without field pattern validation.");
// Separated by single CR characters: name, value, pattern, engine message.
inline const QString RegExError = QStringLiteral("RegEx Error.\r\rName: %1\rValue: %2\rRegEx: %3\rError: %4");
inline const QString RegExEmptyPattern = QStringLiteral("The pattern is empty.");
// An engine message may itself hold a percent sign and a digit, so give message and offset in one
// arg call.
inline const QString RegExErrorAtOffset = QStringLiteral("%1 at offset %2");
inline const QString ConsistencyCostDollars = QStringLiteral("For the Program Type selected you should also have a Cost entered in the US Dollars field.");
inline const QString ConsistencyCostOtherCode = QStringLiteral("As you have entered a Program Cost (Other), you need to enter a Cost Other Code, too.");
inline const QString ConsistencyExpireCount = QStringLiteral("Your program Has Expire Info checked but have no days or uses specified.");

// ---- Signing ---------------------------------------------------------------
inline const QString SignFailed = QStringLiteral("Signing failed.\r\n\r\n%1");
inline const QString SignSucceeded = QStringLiteral("Signing successful.");
// Two CR LF pairs, which show as one blank line; SignFailed and SignVerifyFailed carry the same
// gap inside their texts.
inline const QString SignMessageSeparator = QStringLiteral("\r\n\r\n");
inline const QString SignVerifyFailed = QStringLiteral("Verification failed.\r\n\r\n%1");
inline const QString SignVerifySucceeded = QStringLiteral("Verification successful.");
inline const QString SignBuildTargetMissing = QStringLiteral("Please specify target KEP file name.");
inline const QString SignBuildFinished = QStringLiteral("KEP file successfully built.");
inline const QString SignBuildLeftUnsigned = QStringLiteral("The generated KEP file %1 is left unsigned.");
inline const QString SignPasswordCaption = QStringLiteral("Password");
inline const QString SignPasswordPrompt = QStringLiteral("Enter PFX password:");
inline const QString SignPickKEPToSign = QStringLiteral("Select KEP file to sign:");
inline const QString SignPickKEPToVerify = QStringLiteral("Select KEP file to verify:");
inline const QString SignPickPFX = QStringLiteral("Select certificate to sign with:");
// Qt's file dialog syntax: ";;" parts the filters and the brackets hold the patterns. "*" also
// matches names without an extension, which "*.*" would not.
inline const QString SignKEPFilter = QStringLiteral("XML Files (*.xml);;All Files (*)");
inline const QString SignPFXFilter = QStringLiteral("PFX Files (*.pfx);;All Files (*)");
// The extension fits the first pattern of SignKEPFilter, so the proposed file is visible under
// that filter.
inline const QString SignDefaultKEPName = QStringLiteral("kep_file.xml");

// ---- Editor window ---------------------------------------------------------

// ---- Command-line front end ------------------------------------------------

} // namespace Msg
