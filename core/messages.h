// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// The one table of texts the user sees (message boxes, error texts, report
/// lines). Placeholders use Qt's %1, %2 so a text is filled with QString::arg.
/// Sections follow the subsystems; add a text to its section, never inline it
/// at the call.
namespace Msg {

// ---- Documents: document base -------------------------------------------
inline const QString XmlFileCreateNotFound = QStringLiteral("TXMLFile.Create: File not found: ");
// Ends in a colon and a space and holds no %1, so the file name has to be appended with +.
// QString::arg would find no placeholder and return the text without the name.
inline const QString XmlFileLoadParseError = QStringLiteral("TXMLFile.LoadFromFile: Parse error for file ");
// Holds no placeholder either. What is appended lands right after "Error: ", on the second line
// that the \r\n opens.
inline const QString XmlFileLoadStringParseError = QStringLiteral("TXMLFile.LoadFromString: Parse error\r\nError: ");
// QString::arg fills the lowest number still present, so the node comes first and the path second.
// Handing over both in one call, arg(node, path), keeps a "%2" inside the node's text from being
// taken for the placeholder.
inline const QString XmlFileNoChildrenInPath = QStringLiteral("TXMLFile.NodeFromPath: Node (%1) has no children in path (%2).");
inline const QString XmlNotSingleTextNode = QStringLiteral("Element does not contain a single text node");
inline const QString XmlFileSaveNoDocument = QStringLiteral("TXMLFile.SaveToFile: XMLDocument not initialized.");
inline const QString XmlFileSaveBlankName = QStringLiteral("TXMLFile.SaveToFile: FileName may not be blank.");
// The file name goes in first, then the reason. Nothing follows %2, so the sentence ends the way
// the reason ends, with or without a full stop.
inline const QString XmlFileSaveFailed = QStringLiteral("TXMLFile.SaveToFile: Cannot write the file %1: %2");
inline const QString XmlFileSaveFolderFailed = QStringLiteral("TXMLFile.SaveToFile: Cannot create the folder %1.");
// The reasons that InputLimits::readFile leaves in *error fit %2. A refused folder gives "Cannot
// read the file x: The file is a folder, not a regular file.", with the full stop coming from the
// inner text.
inline const QString XmlFileReadFailed = QStringLiteral("Cannot read the file %1: %2");
inline const QString XmlParseErrorAt = QStringLiteral("%1 (line %2, column %3)");
inline const QString XmlParseErrorUnknown = QStringLiteral("The XML text could not be parsed.");
inline const QString XmlInvalidElementName = QStringLiteral("\"%1\" is not a valid XML element name.");
inline const QString XmlNoDocument = QStringLiteral("The XML document holds no element.");
// With 64, the value of InputLimits::MaxXmlDepth, this says "more than 64 levels deep": by that
// wording 64 levels are still accepted and 65 are not.
inline const QString XmlTooDeep = QStringLiteral("The XML document nests elements more than %1 levels deep.");
// The number appears as plain digits, "100000" for InputLimits::MaxXmlElements, because %1 does
// not ask for the grouping of the locale as %L1 would.
inline const QString XmlTooManyElements = QStringLiteral("The XML document holds more than %1 elements.");
// The unit is part of the text, so the number passed must already be in MB. InputLimits divides
// its byte limit by 1024 * 1024; a limit that is no whole multiple would be rounded down by that
// integer division and the text would name too small a figure.
inline const QString FileTooLarge = QStringLiteral("The file is larger than %1 MB, the most Vantrel reads.");
// Takes one of the FileKind phrases below. InputLimits::notRegularReason builds this text for
// modes that are not regular files and returns an empty string for the rest, so callers test for
// emptiness instead of comparing texts.
inline const QString FileNotRegular = QStringLiteral("The file is %1, not a regular file.");
// The FileKind phrases bring their own article and start in lower case because they land in the
// middle of FileNotRegular: "The file is a folder, not a regular file."
inline const QString FileKindFolder = QStringLiteral("a folder");
inline const QString FileKindPipe = QStringLiteral("a named pipe");
// The fallback of notRegularReason: what is neither a regular file, a folder, a pipe nor a socket
// gets this phrase, which covers block and character devices alike.
inline const QString FileKindDevice = QStringLiteral("a device");
inline const QString FileKindSocket = QStringLiteral("a socket");
// %1 is the place the link points to, not the name of the link itself, which the text leaves out.
inline const QString FileLinkDangles = QStringLiteral("The file is a symbolic link to %1, which does not exist.");

// ---- Documents: application context and settings -------------------------
inline const QString SettingsWriteFailed = QStringLiteral("Unable to write to %1");
// The same opening as the plain write failure, then the offending text in quotes as %2. That text
// is the second argument; the file is the first.
inline const QString SettingsNameNotStorable = QStringLiteral("Unable to write to %1: the text \"%2\" cannot be stored in a settings file.");
// %2 is the reason and closes the line. The fetch texts below have no full stop of their own and
// read well in that place, for example "Error retrieving "x": HTTP status 404".
inline const QString FetchFailed = QStringLiteral("Error retrieving \"%1\": %2");
inline const QString FetchSchemeRefused = QStringLiteral("Only http and https addresses can be fetched");
// Counts in bytes, unlike FileTooLarge, so the limit is passed undivided.
inline const QString FetchTooLarge = QStringLiteral("The response is larger than %1 bytes");
inline const QString FetchStatusOnly = QStringLiteral("HTTP status %1");
// The texts for a library or module that fails to load share one shape: a fixed sentence naming
// the part, then the loader's reason as %1. The reason comes last so that it can be long without
// hiding which part is missing.
inline const QString FetchLibraryMissing = QStringLiteral("libcurl could not be loaded: %1");
inline const QString CipherModuleMissing = QStringLiteral("The build password cipher could not be loaded: %1");
inline const QString SigningLibraryMissing = QStringLiteral("The signing library could not be loaded: %1");
inline const QString SpellingLibraryMissing = QStringLiteral("The spelling library could not be loaded: %1");
// Differs from CipherModuleMissing: here the cipher was there and turned the key down, so there is
// no loader's reason to add and no placeholder.
inline const QString CipherKeyRefused = QStringLiteral("The build password cipher refused its key.");
inline const QString CommandUnknownError = QStringLiteral("The command stopped because of an unknown error.");
inline const QString DialogsDefaultTitle = QStringLiteral("Vantrel");

// ---- Documents: company and program ---------------------------------------
inline const QString CompanyInfoNotFound = QStringLiteral("TXMLCompany.AssignNodes: Company_Info node not found.");
inline const QString ProgramInfoNotFound = QStringLiteral("TXMLProgram.AssignNodes: Program_Info node not found.");
inline const QString ProgramDescriptionsNotFound = QStringLiteral("TXMLProgram.NormalizeDescriptionNames: Program_Descriptions node not found.");
// A dollar sign is not allowed in an XML element name, which is the compatibility problem meant
// here. The text announces a rename, so it belongs before a repair that really makes it;
// CliRepairDeclined is the text for a repair that was refused.
inline const QString ProgramOutdatedADDS = QStringLiteral("The file contains the outdated ADDS extension, which causes a compatibility problem with XML. The ADDS_BASIC_$FEE tag will be renamed to resolve this.");
inline const QString ProgramADDSWriteFailed = QStringLiteral("TXMLProgram.FixOutdatedADDS: Cannot write the file %1: %2");

// ---- KEP files -------------------------------------------------------------
inline const QString KEPOSListAdjusted = QStringLiteral("List of supported operating systems has been adjusted to comply with new specification. Please verify!");
inline const QString KEPTemplateMissing = QStringLiteral("KEP template file %1 is missing from application directory.");
// Complements KEPTemplateMissing: that one is for a template that is not there, this one for a
// template that exists but gives an error, which goes into %2.
inline const QString KEPTemplateReadFailed = QStringLiteral("Cannot read the HTML template %1: %2");
inline const QString KEPHtmlPageWriteFailed = QStringLiteral("Cannot write the HTML page %1: %2");
// Explains three buttons by name, so the box showing it must offer Yes, No and Cancel with these
// meanings: No goes on without verifying, Cancel stops. CliHelp promises that the command line
// answers No here; a changed meaning has to be changed there too.
inline const QString KEPVerifyFirst = QStringLiteral("Information has not been verified. Do you want to verify now? Click 'Yes' to verify, 'No' to generate KEP file now, or 'Cancel' to abort.");
inline const QString KEPInstallFolderForbidden = QStringLiteral("Saving your files into the Vantrel installation directory could cause conflicts with Vantrel and is therefore forbidden.");
// One line of the success message. When a page is written as well, KEPHtmlGenerated follows it
// behind KEPGeneratedSeparator.
inline const QString KEPGenerated = QStringLiteral("KEP file was generated successfully at \"%1\".");
inline const QString KEPHtmlGenerated = QStringLiteral("HTML file was generated successfully at \"%1\".");
// Between the KEP file's and the page's line of the success message.
inline const QString KEPGeneratedSeparator = QStringLiteral("\r\r");
// For the case where both outputs would get one name, such as a KEP file that is itself called
// "x.htm". The text says that the page was left out, so it must not be shown after the page has
// been written.
inline const QString KEPHtmlWouldReplaceKep =
    QStringLiteral("The HTML page was not written: its name \"%1\" is the KEP file's own. Give the KEP file another extension than .htm to have both.");
inline const QString KEPImportNoProgramInfo = QStringLiteral("\"%1\" cannot be imported: it holds no Program_Info section.");
inline const QString KEPSaveTitle = QStringLiteral("Generate KEP File");
inline const QString KEPHtmlSaveTitle = QStringLiteral("Generate HTML File");
inline const QString KEPImportTitle = QStringLiteral("Import KEP File");
// Qt's filter syntax: ";;" separates the entries of the list, and the patterns in the parentheses
// are separated by spaces. A single ";" or a comma would not be read as a separator.
inline const QString KEPFileFilter = QStringLiteral("XML Files (*.xml);;All Files (*)");
inline const QString KEPHtmlFileFilter = QStringLiteral("HTML Files (*.htm *.html);;All Files (*)");
// The two default names differ in their extension alone. Giving both the same one would make the
// page's default name collide with the KEP file's, the case KEPHtmlWouldReplaceKep reports.
inline const QString KEPDefaultFileName = QStringLiteral("kep_file.xml");
inline const QString KEPDefaultHtmlName = QStringLiteral("kep_file.htm");

// ---- KEP extensions --------------------------------------------------------
inline const QString ExtensionNotIncluded = QStringLiteral("Could not include extension \"%1\". Error: %2");
// %1 is the refused title. It reads as a reason and not as a whole report, so it can fill the %2
// of ExtensionNotIncluded.
inline const QString ExtensionTitleReserved = QStringLiteral("The title \"%1\" is the name of a section of the KEP file itself.");
inline const QString ExtensionIncludeBox = QStringLiteral("Include this Extension into KEP File");
inline const QString ExtensionNameNotStorable = QStringLiteral("The extension page \"%1\" is not shown: its name cannot be stored in the settings file.");

// ---- Validation ------------------------------------------------------------
inline const QString KepSpecLoadFailed = QStringLiteral("Cannot load KEP Specification.\r\nError: %1");
// Tells the user that verification goes on, so whoever shows it has to continue without patterns
// and not stop. KepSpecLoadFailed makes no such promise. The \r\r leaves an empty line between the
// two sentences.
inline const QString KepSpecNotFound = QStringLiteral("File not found: \"%1\".\r\rVerification will proceed without field pattern validation.");
// Separated by single CR characters: name, value, pattern, engine message.
inline const QString RegExError = QStringLiteral("RegEx Error.\r\rName: %1\rValue: %2\rRegEx: %3\rError: %4");
// A complete sentence without placeholders; it can stand as the last part of RegExError, where an
// engine message would otherwise go.
inline const QString RegExEmptyPattern = QStringLiteral("The pattern is empty.");
// Joins an engine message and its position into one phrase, such as "missing ) at offset 4". It
// has no full stop, which suits the last line of RegExError.
inline const QString RegExErrorAtOffset = QStringLiteral("%1 at offset %2");
// The Consistency texts concern combinations of fields, not one field's pattern. They have no
// placeholder and name the fields in words. In vantrel-cli verify they are printed whole, after
// the lines for the fields that fail their pattern.
inline const QString ConsistencyCostDollars = QStringLiteral("For the Program Type selected you should also have a Cost entered in the US Dollars field.");
inline const QString ConsistencyCostOtherCode = QStringLiteral("As you have entered a Program Cost (Other), you need to enter a Cost Other Code, too.");
inline const QString ConsistencyExpireCount = QStringLiteral("Your program Has Expire Info checked but have no days or uses specified.");
// Ends in a space because the name is appended directly. Trimming it would glue the name to "for".
inline const QString ReportTitle = QStringLiteral("Validation Report for ");
inline const QString ReportErrorsHeading = QStringLiteral("Validation Errors");
inline const QString ReportPreviewHeading = QStringLiteral("Preview");
inline const QString ReportSummaryHeading = QStringLiteral("Summary");
inline const QString ReportNoPatternErrors = QStringLiteral("No pattern-matching errors found.");
inline const QString ReportPatternErrorsIntro = QStringLiteral("The following fields failed to match specification");
// Starts with a space and ends with a colon: it stands between a field's name, written before it,
// and the pattern, written after it. Both ends matter when it is changed.
inline const QString ReportDoesNotMatch = QStringLiteral(" does not match pattern:");
inline const QString ReportFieldEmpty = QStringLiteral("Field EMPTY");
inline const QString ReportSummaryIntro = QStringLiteral("This section lists out all of the fields that will be saved into the XML file. Empty fields will appear in red bold text. It is recommended to leave as few fields as possible empty.");
// Mentions the Ignore button by name, so the box needs one that goes on with the build. In
// vantrel-cli the same choice is the option --ignore-errors.
inline const QString ReportBuildErrors = QStringLiteral("%1 error(s) found in KEP data.\r\n\r\nWould you like to see the validation report?\r\n(To continue to build, click Ignore.)");
inline const QString ReportWindowCaption = QStringLiteral("Vantrel Validation Report");

// ---- Signing ---------------------------------------------------------------
inline const QString SignFailed = QStringLiteral("Signing failed.\r\n\r\n%1");
// Where the password of a failed build signing came from.
inline const QString PasswordOrigin = QStringLiteral("The password came from %1.");
// The PasswordFrom phrases are parts of a sentence: lower case, no full stop, made for the %1 of
// PasswordOrigin. This one gives "The password came from the Build Options, kept in your keyring."
inline const QString PasswordFromKeyring = QStringLiteral("the Build Options, kept in your keyring");
inline const QString PasswordFromSettings = QStringLiteral("the Build Options, kept in the settings file");
// Has a placeholder of its own inside a phrase that goes into another text. With the file "pw.txt"
// it becomes "the password file pw.txt", and then "The password came from the password file
// pw.txt."
inline const QString PasswordFromFile = QStringLiteral("the password file %1");
// %1 is the name of the environment variable, never its value: the value is the password, and this
// text ends up in an error message.
inline const QString PasswordFromVariable = QStringLiteral("the variable %1");
inline const QString PasswordFromPrompt = QStringLiteral("the prompt");
// Begins with a semicolon and has no full stop because it continues a PasswordFrom phrase inside
// PasswordOrigin, whose own full stop then closes the sentence. Shown alone it would be a
// fragment.
inline const QString PasswordFileNotUsed = QStringLiteral("; the password file was not read: it is used only while "
    "the Build Options keep no password or \"?\"");
inline const QString SignSucceeded = QStringLiteral("Signing successful.");
// The same \r\n\r\n that SignFailed and SignVerifyFailed hold inside, as a constant of its own for
// joining two whole messages with an empty line.
inline const QString SignMessageSeparator = QStringLiteral("\r\n\r\n");
inline const QString SignVerifyFailed = QStringLiteral("Verification failed.\r\n\r\n%1");
inline const QString SignVerifySucceeded = QStringLiteral("Verification successful.");
inline const QString SignBuildTargetMissing = QStringLiteral("Please specify target KEP file name.");
inline const QString SignBuildFinished = QStringLiteral("KEP file successfully built.");
// Says that the generated file stays on disk. It fits a build whose signing step failed after the
// generation succeeded, and must not be shown if that file has been removed.
inline const QString SignBuildLeftUnsigned = QStringLiteral("The generated KEP file %1 is left unsigned.");
inline const QString SignPasswordCaption = QStringLiteral("Password");
inline const QString SignPasswordPrompt = QStringLiteral("Enter PFX password:");
inline const QString SignPinCaption = QStringLiteral("PIN");
// The PIN prompt names the token so that, with several plugged in, the user does not type the PIN
// of the wrong one. A wrong PIN counts against the token's limited number of tries.
inline const QString SignPinPrompt = QStringLiteral("Enter the PIN of the token %1:");
// In Qt button and menu texts "&" underlines the next letter and makes it the Alt shortcut, here
// R. A real ampersand would have to be written "&&".
inline const QString SignPinRemember = QStringLiteral("&Remember the PIN in the keyring");
// With a PIN pad the PIN is typed on the reader itself, so an empty entry is a valid answer here
// and does not mean that the user cancelled.
inline const QString SignPinWithPad = QStringLiteral("Leave it empty when the reader has its own PIN pad.");
inline const QString SignWithQuestion = QStringLiteral("Sign with the certificate of a PFX file, or with a key on a token (USB token, smart card, HSM or cloud key service)?");
// The three dots follow the desktop custom for a button that asks for more before it acts. The
// shortcuts P and K of the two buttons must stay different, because they answer the same question.
inline const QString SignWithPfxButton = QStringLiteral("&PFX File...");
inline const QString SignWithTokenButton = QStringLiteral("&Key on a Token...");
inline const QString SignPickChain = QStringLiteral("Select the certificate chain (PEM):");
// Two patterns in one entry, separated by a space: files ending in .pem and .crt show together.
inline const QString SignChainFilter = QStringLiteral("PEM Files (*.pem *.crt);;All Files (*)");
inline const QString TokenChooserTitle = QStringLiteral("Choose a Key on a Token");
inline const QString TokenChooserPrompt = QStringLiteral("The code-signing certificates on the tokens that are plugged in:");
inline const QString TokenChooserOrganization = QStringLiteral("Organisation");
inline const QString TokenChooserIssuer = QStringLiteral("Issuer");
inline const QString TokenChooserValidUntil = QStringLiteral("Valid until");
inline const QString TokenChooserToken = QStringLiteral("Token");
// The escape is the check mark U+2714. It explains the mark for the whole list, while
// TokenChooserMatchHint says the same of a single entry; if the mark changes, it has to change
// wherever the list draws it.
inline const QString TokenChooserMatches = QStringLiteral("\u2714 names the company or the author of this program: it may sign its KEP file.");
inline const QString TokenChooserMatchHint = QStringLiteral("The organisation is the company or the author of this program.");
// Refers to the Refresh button by its caption, so it has to follow when TokenChooserRefresh is
// renamed.
inline const QString TokenChooserNone = QStringLiteral("No token with a code-signing certificate is plugged in. Plug one in, then click Refresh.");
inline const QString TokenChooserRefresh = QStringLiteral("&Refresh");
inline const QString SignPickKEPToSign = QStringLiteral("Select KEP file to sign:");
inline const QString SignPickKEPToVerify = QStringLiteral("Select KEP file to verify:");
inline const QString SignPickPFX = QStringLiteral("Select certificate to sign with:");
// Equal to KEPFileFilter at present but a constant of its own, so a change to one filter does not
// reach the other. The same goes for SignDefaultKEPName and KEPDefaultFileName.
inline const QString SignKEPFilter = QStringLiteral("XML Files (*.xml);;All Files (*)");
inline const QString SignPFXFilter = QStringLiteral("PFX Files (*.pfx);;All Files (*)");
inline const QString SignDefaultKEPName = QStringLiteral("kep_file.xml");
// Where the build password is kept, beside the password field.
inline const QString PasswordKeptFormat = QStringLiteral("The password is kept %1.");
// The texts for the two states of one switch: the one that fits names what the next click does,
// not what is shown now.
inline const QString ShowPassword = QStringLiteral("Show the password");
inline const QString HidePassword = QStringLiteral("Hide the password");
// The end of PasswordKeptFormat, which supplies the full stop: "The password is kept in your
// keyring." The settings variant also warns who can read the password, so the two are not
// interchangeable.
inline const QString PasswordKeptInKeyring = QStringLiteral("in your keyring");
inline const QString PasswordKeptInSettings = QStringLiteral("in the settings file, readable by anyone who can read that file");
// Promises that the next save moves the password once the keyring answers. The code that saves has
// to keep doing that, or this text misleads the user about where the password lies.
inline const QString KeyringUnreachable = QStringLiteral("Your keyring could not be reached, so this build password is kept "
    "in the settings file instead. Anyone who can read that file can read the password. Once the keyring answers, "
    "the next save moves the password there.");
// The unit is fixed as seconds, so a timeout held in milliseconds must be divided first: 5000 ms
// is passed as 5.
inline const QString KeyringTimedOut = QStringLiteral("the keyring did not answer within %1 seconds");
// The keyring reasons start in lower case and have no full stop, so they can follow a colon or
// stand inside brackets. TokensModuleMissing, between them, is a whole sentence instead and starts
// with a capital.
inline const QString KeyringNoAnswer = QStringLiteral("the keyring refused the request");
inline const QString TokensModuleMissing = QStringLiteral("The token module could not be loaded: %1");
inline const QString KeyringModuleMissing = QStringLiteral("the keyring module could not be loaded: %1");
// Separate from a refusal or a timeout because the cause lies in the program's own state: without
// a running event loop the answer could not be waited for, however healthy the keyring is.
inline const QString KeyringNoEventLoop = QStringLiteral("the keyring cannot be asked before the program has started");
inline const QString KeyringNotSetUp = QStringLiteral("no keyring is set up");

// ---- Editor window ---------------------------------------------------------
inline const QString AppTitle = QStringLiteral("Vantrel");
// Two values, separated by a space. If the second is empty, the caption ends in that space; if the
// first may hold a "%2", both belong in a single arg call.
inline const QString WindowCaptionProgram = QStringLiteral("Vantrel - %1 %2");
inline const QString SplashVersion = QStringLiteral("Version %1");
inline const QString StatusModified = QStringLiteral("Modified");
// With 12 characters of at most 80 and 3 words it reads "12/80 Character(s), 3 Word(s)". Numbers
// cannot contain a placeholder, so chained arg calls are harmless here.
inline const QString FieldCounter = QStringLiteral("%1/%2 Character(s), %3 Word(s)");
inline const QString SaveChangesBeforeExiting = QStringLiteral("Save changes before exiting?");
// Contains the word "company", where ProgramFileChanged has "program": two whole sentences, so
// that neither has to be pieced together from the Word constants.
inline const QString CompanyFileChanged = QStringLiteral("\"%1\" company file has changed. Do you want to save changes before closing this file?");
inline const QString ProgramFileChanged = QStringLiteral("\"%1\" program file has changed. Do you want to save changes before closing this file?");
// The Word constants are inserted into other texts, such as the %2 of FileNotValid: "is not a
// valid KEP file".
inline const QString WordCompany = QStringLiteral("Company");
inline const QString WordProgram = QStringLiteral("Program");
inline const QString WordKEP = QStringLiteral("KEP");
// Starts with a space because it is appended to a Word constant: WordCompany + NameBlankWhenSaving
// gives "Company Name may not be blank when saving."
inline const QString NameBlankWhenSaving = QStringLiteral(" Name may not be blank when saving.");
inline const QString NamesBlankForGeneration = QStringLiteral("Company Name and Program Name may not be blank for KEP generation.");
// Three values: the file, the kind of file and the reason on a line of its own. File names may
// hold a percent sign, so the three belong in one arg call; with chained calls a file "a%2.cml"
// would have the kind of file written into its name.
inline const QString FileNotValid = QStringLiteral("\"%1\" is not a valid %2 file.\r\n%3");
// Asks before an existing file is overwritten, so it has to come before the write. It leaves %1
// without quotes, unlike most texts that name a file here.
inline const QString FileReplaceQuestion = QStringLiteral("%1 already exists. Do you want to replace it?");
inline const QString StatusFileSaved = QStringLiteral("\"%1\" saved.");
inline const QString StatusFileOpened = QStringLiteral("\"%1\" opened.");
inline const QString StatusNewCompany = QStringLiteral("New company");
inline const QString StatusNewProgram = QStringLiteral("New program");
// The extension .cml stands for a company and .pml for a program in EditorHelp and CliHelp as
// well; a new extension has to be added in those places too.
inline const QString CompanyFileFilter = QStringLiteral("Company Info Files (*.cml);;All Files (*)");
inline const QString ProgramFileFilter = QStringLiteral("Program Info Files (*.pml);;All Files (*)");
inline const QString OpenCompanyTitle = QStringLiteral("Open Company Info File");
inline const QString SaveCompanyTitle = QStringLiteral("Save Company Info File As");
inline const QString OpenProgramTitle = QStringLiteral("Open Program Info File");
inline const QString SaveProgramTitle = QStringLiteral("Save Program Info File As");
inline const QString FreeOfChargeNotice = QStringLiteral("%1 provides this program free of charge.");
inline const QString KEPInfoLink = QStringLiteral("Learn more about KEP files");
inline const QString NoRecentFiles = QStringLiteral("(No recent files)");

// ---- Editor window: checks while typing, preview ----------------------------
// A failing field whose specification entry explains nothing.
inline const QString LiveCheckNoExplanation = QStringLiteral("This value does not match the KEP specification.");
// A page's caption and the number of its marked fields.
inline const QString LiveCheckTabCount = QStringLiteral("%1 (%2)");
// The caption of the preview window. ReportPreviewHeading has the same word but is a heading
// inside the validation report, so the two can change separately.
inline const QString PreviewTitle = QStringLiteral("Preview");
inline const QString PreviewPageTab = QStringLiteral("HTML Page");
inline const QString PreviewKEPTab = QStringLiteral("KEP XML");

// ---- Editor window: tools --------------------------------------------------
inline const QString ToolFileSizeTitle = QStringLiteral("Select File to Take Size From");
// The compressed archives are listed as *.tar.gz and *.tar.xz, so other .gz and .xz files do not
// show under this entry. Single files of that kind remain reachable through All Files.
inline const QString ToolFileSizeFilter = QStringLiteral("Zip/Exe and Package Files (*.zip *.exe *.tar.gz *.tgz *.tar.xz *.deb *.rpm *.AppImage);;All Files (*)");
// Promises that the size field keeps its value, so the lookup has to fail before the field is
// written.
inline const QString ToolFileSizeNotFound = QStringLiteral("The file %1 cannot be found; the file size is left as it was.");
inline const QString ToolTextFileTitle = QStringLiteral("Load Text File");
inline const QString ToolTextFileFilter = QStringLiteral("Text Files (*.txt);;All Files (*)");
inline const QString ToolTextFileReadFailed = QStringLiteral("Cannot read the text file %1: %2");
// %2, the encoding, occurs twice. QString::arg replaces each occurrence of a number, so one
// argument fills both: "begins with the UTF-8 byte-order mark, but what follows is not valid UTF-8
// text".
inline const QString ToolTextFileBrokenMark = QStringLiteral("The text file %1 begins with the %2 byte-order mark, but what follows is not valid %2 text. The field is left as it was.");
// The refusals of a text file end by saying that the field was left as it was. The load therefore
// has to check the whole file before it replaces the field's text.
inline const QString ToolTextFileNotText = QStringLiteral("The file %1 holds NUL characters: it is not a text file. The field is left as it was.");
// %2 is a number of MiB, so a byte limit is divided by 1048576 before it is passed. The file name
// is %1, which FileTooLarge does not have.
inline const QString ToolTextFileTooLarge = QStringLiteral("The file %1 is larger than %2 MiB: it is not loaded as text. The field is left as it was.");
inline const QString HelpFileMissing = QStringLiteral("The help file %1 is missing. Reinstall Vantrel to get the user's manual back.");
inline const QString HelpWindowCaption = QStringLiteral("Vantrel Help");
inline const QString HelpContentsTitle = QStringLiteral("Contents");
// The shortcut letters in the help window are B for Back and C for Contents. HelpContentsTitle has
// no "&", since it is a title and not a button.
inline const QString HelpBack = QStringLiteral("&Back");
inline const QString HelpForward = QStringLiteral("&Forward");
inline const QString HelpHome = QStringLiteral("&Contents");
inline const QString HelpFindLabel = QStringLiteral("&Find:");
inline const QString HelpFindPlaceholder = QStringLiteral("Find in page");
inline const QString HelpFindNext = QStringLiteral("Next");
inline const QString HelpFindPrevious = QStringLiteral("Previous");
// %1 is what the user typed into the search box. With this one placeholder a typed "%1" does no
// harm, because inserted text is not searched again within the same call.
inline const QString HelpFindNotFound = QStringLiteral("\"%1\" is not on this page.");
// Names http and https as the schemes that are passed on. If the help window's check allows
// another one, this text has to name it as well.
inline const QString HelpLinkNotOpened = QStringLiteral("%1 is not opened: only web addresses (http, https) go to the browser.");

// ---- Editor window: options, update check, About --------------------------
inline const QString ExtensionClearFormQuestion = QStringLiteral("%1: every field of this page goes back to what "
    "the page starts with, and what you typed there is lost. Clear the page?");
// Joins two captions into one name, "group: button", so that a button called "Yes" can be told
// apart from the "Yes" of another group.
inline const QString RadioButtonName = QStringLiteral("%1: %2");
// The field first, the language second. The shape equals that of LiveCheckTabCount, but the
// brackets hold a language here and a count there.
inline const QString FieldInLanguage = QStringLiteral("%1 (%2)");
inline const QString OpenRecentMenu = QStringLiteral("Open &Recent");
// %1 is the address. It stays in the text so that the user can copy it, which the second sentence
// relies on.
inline const QString NoWebBrowser = QStringLiteral("No web browser could be found to open %1. Install one, "
    "or open the address in a browser yourself.");
inline const QString NoProgramToOpen = QStringLiteral("No program could be found to open %1.");
inline const QString OptionsSampleText = QStringLiteral("Sample Text");
// Names the key UpdateHost and the section Defaults. UpdateNoServer and UpdateBadHost name them
// too, so renaming the setting means changing three texts besides the code that reads it.
inline const QString OptionsNoUpdateHost = QStringLiteral("No update server is set, so there is nothing to check: "
    "installed from your distribution's packages, Vantrel is updated with them. To check a server of your own, "
    "enter it as UpdateHost in the section Defaults of the settings file.");
inline const QString FaceNameTitle = QStringLiteral("Font");
inline const QString FaceNameLabel = QStringLiteral("&Font:");
inline const QString FaceNameSampleLabel = QStringLiteral("Sample");
// Own version, published version.
inline const QString UpdateAvailable = QStringLiteral("You have version %1. Version %2 is available from our web site. Do you want to download now?");
// For equal versions; UpdateAvailable needs both version numbers, this one needs none.
inline const QString UpdateUpToDate = QStringLiteral("Your version of Vantrel is up-to-date.");
// The settings file.
inline const QString UpdateNoServer = QStringLiteral("No update server is set: enter one as UpdateHost in the section Defaults of %1.");
// The setting's value, the settings file.
inline const QString UpdateBadHost = QStringLiteral("The update server \"%1\" is not a host name with an optional \":port\": correct UpdateHost in the section Defaults of %2.");
// The About labels end in a colon without a space after it, so whatever sets the name behind one
// has to supply the gap itself.
inline const QString AboutPublishedBy = QStringLiteral("Published by:");
inline const QString AboutMaintainedBy = QStringLiteral("Maintained by:");
inline const QString AboutOriginallyWrittenBy = QStringLiteral("Originally written by:");
inline const QString AboutToolsDonatedBy = QStringLiteral("Created with tools donated by:");
inline const QString AboutGraphicsBy = QStringLiteral("Graphics by:");

// ---- Spelling ----------------------------------------------------------------
inline const QString SpellDictionaryMissing = QStringLiteral("The spelling dictionary \"%1\" is not installed (looked for %1.aff and %1.dic in %2). Install it with the package manager (on Debian: apt-get install %3), or choose another main dictionary in Spell Check Setup.");
// The reason follows as %2, in the shape of the other "Cannot write" texts. The file may be one of
// the two that SpellSetupFiles lists.
inline const QString SpellUserFileWriteFailed = QStringLiteral("Cannot write the spelling file %1: %2");
// Field, word, suggestions: "Description: teh (the, ten)". CliHelp documents this layout for
// verify --spelling, so scripts may depend on it; the suggestions arrive already joined by commas.
inline const QString SpellReportLine = QStringLiteral("%1: %2 (%3)");
inline const QString SpellCheckComplete = QStringLiteral("The spelling check is complete.");
inline const QString SpellNotInDictionary = QStringLiteral("Not in dictionary:");
inline const QString SpellRepeatedWord = QStringLiteral("Repeated word:");
// The shortcuts C and D differ, so Change and Delete can be reached from the keyboard side by
// side.
inline const QString SpellChange = QStringLiteral("&Change");
inline const QString SpellDelete = QStringLiteral("&Delete");
// Has its own brackets. Put into the %3 of SpellReportLine it would show them doubled.
inline const QString SpellNoSuggestions = QStringLiteral("(no suggestions)");
inline const QString SpellSetupNoDictionaries = QStringLiteral("(no dictionary installed)");
// %1 is the name of a chosen dictionary whose files are not there. Keeping the name visible shows
// the user what is set, which a blank entry would not.
inline const QString SpellSetupNotInstalled = QStringLiteral("%1 (not installed)");
// Separates its two lines with \n, while the message boxes above use \r\n. A label shows \n as a
// line break.
inline const QString SpellSetupFiles = QStringLiteral("Your dictionary: %1\nLearnt corrections: %2");
// The shortcut is the letter g, because the "&" stands in front of it and not in front of the I.
inline const QString SpellMenuIgnoreAll = QStringLiteral("I&gnore All");
inline const QString SpellMenuAddToDictionary = QStringLiteral("&Add to Dictionary");

// ---- Command-line front end ------------------------------------------------
// Lines of vantrel-cli's own; the editor's messages pass through unchanged.
inline const QString CliErrorLine = QStringLiteral("vantrel-cli: %1");
// The CliUsage texts begin in lower case and lack the program's name because they fit behind the
// "vantrel-cli: " of CliErrorLine. By CliHelp, bad usage ends with exit status 2 and a one-line
// message, so these texts must not contain a line break.
inline const QString CliUsageNoCommand = QStringLiteral("no command given; see vantrel-cli --help");
inline const QString CliUsageUnknownCommand = QStringLiteral("unknown command \"%1\"; see vantrel-cli --help");
// For an option in front of the command, where CliHelp allows --settings, --help and --version.
// There is no command yet to name, which is the difference from CliUsageUnknownOption.
inline const QString CliUsageUnknownGlobalOption = QStringLiteral("unknown option %1 before the command; see vantrel-cli --help");
// The command comes first, the option second: "verify has no option --bom; see vantrel-cli
// --help".
inline const QString CliUsageUnknownOption = QStringLiteral("%1 has no option %2; see vantrel-cli --help");
// CliHelp calls --include and --exclude repeatable, so the check behind this text has to let those
// two through.
inline const QString CliUsageRepeatedOption = QStringLiteral("the option %1 is given twice");
inline const QString CliUsageMissingValue = QStringLiteral("the option %1 needs a value");
inline const QString CliUsageFlagWithValue = QStringLiteral("the option %1 takes no value");
// Command, then option, as in "import needs the option --company-out".
inline const QString CliUsageMissingOption = QStringLiteral("%1 needs the option %2");
inline const QString CliUsageMissingFile = QStringLiteral("%1 needs the name of a KEP file");
inline const QString CliUsageExtraArgument = QStringLiteral("unexpected argument \"%1\"; see vantrel-cli --help");
inline const QString CliUsageCompanyWithProgram = QStringLiteral("%1 takes --company and --program together");
// For pairs that CliHelp writes with a bar between them, such as --bom and --no-bom.
inline const QString CliUsageConflict = QStringLiteral("the options %1 and %2 exclude each other");
// Two outputs in one file would overwrite each other, for example --company-out and --program-out
// of import with the same name.
inline const QString CliUsageSameFile = QStringLiteral("the options %1 and %2 name the same file; give each a file of its own");
// %1 is the option and %2 its value: "--include Foo: no extension page has that name".
inline const QString CliUsageUnknownExtension = QStringLiteral("%1 %2: no extension page has that name");
// Repeats the accepted values that CliHelp lists for --encoding. A new encoding has to be added to
// the check, to this text and to the help.
inline const QString CliUsageBadEncoding = QStringLiteral("--encoding takes none, auto, UTF-8 or Windows-1252, not \"%1\"");
inline const QString CliCannotRead = QStringLiteral("cannot read %1: %2");
inline const QString CliNoSuchFile = QStringLiteral("no such file");
inline const QString CliIsAFolder = QStringLiteral("it is a folder");
// Names the ways to supply a password in the order that CliHelp gives for them: the file, then the
// variable, then the terminal. %1 is the variable's name, VANTREL_PFX_PASSWORD in the help.
inline const QString CliNoPassword = QStringLiteral("no PFX password: give --password-file FILE, set %1 or run on a terminal");
inline const QString CliNoPasswordTyped = QStringLiteral("no PFX password was typed");
// Carries "vantrel-cli: " itself, so passing it through CliErrorLine would print the program's
// name twice.
inline const QString CliUsingExample = QStringLiteral("vantrel-cli: no --company and --program given: using the shipped example (%1 and %2)");
inline const QString CliNoPin = QStringLiteral("no PIN for the token: give --pin-file FILE, set %1 or run on a terminal");
inline const QString CliNoPinTyped = QStringLiteral("no PIN was typed");
inline const QString CliPinPrompt = QStringLiteral("Enter the token's PIN:");
// Lists the digests that CliHelp allows for an RSA key; %1 shows what was given instead.
inline const QString CliUsageBadDigest = QStringLiteral("--digest takes sha1 or sha256, not \"%1\"");
inline const QString CliUsageKeyMissing = QStringLiteral("sign needs the option --pfx or --key");
// Has the variable name VANTREL_PKCS11_PIN written out, where CliNoPin takes it as %1. A renamed
// variable has to be changed here and in CliHelp by hand.
inline const QString CliUsagePinInUri = QStringLiteral("the key's URI may not hold a PIN: give it with --pin-file, VANTREL_PKCS11_PIN or on the terminal");
// %1 is the secret's option and %2 the key it was combined with: "--pin-file does not go with
// --pfx".
inline const QString CliUsageSecretForOtherKey = QStringLiteral("%1 does not go with %2: a PFX file takes --password-file, a key on a token --pin-file");
inline const QString CliTokensNone = QStringLiteral("No token is present.");
// The indentation shows what belongs to what: the token starts at the margin, its own lines have
// two spaces, and the details of a certificate have four. The lines below must be printed in that
// nesting to make sense.
inline const QString CliTokenTitle = QStringLiteral("Token: %1");
inline const QString CliTokenModule = QStringLiteral("  Module: %1");
inline const QString CliTokenSerial = QStringLiteral("  Serial: %1");
// One of three alternatives for the PIN line of a token: needed, typed on the reader, or not
// needed. They share the "  PIN: " opening so that the line can be found by it.
inline const QString CliTokenPinNeeded = QStringLiteral("  PIN: needed");
inline const QString CliTokenPinPad = QStringLiteral("  PIN: typed on the reader's PIN pad");
inline const QString CliTokenPinNotNeeded = QStringLiteral("  PIN: not needed");
// The listing goes on after a refused PIN, with the public objects. That is why this is an
// indented line in the listing and not an error that replaces it.
inline const QString CliTokenPinRefused = QStringLiteral("  The PIN was refused: only the public objects are listed.");
inline const QString CliTokenNoCertificates = QStringLiteral("  No certificate on it allows code signing.");
inline const QString CliTokenCertificate = QStringLiteral("  Certificate: %1");
inline const QString CliTokenIssuer = QStringLiteral("    Issuer: %1");
inline const QString CliTokenValidUntil = QStringLiteral("    Valid until: %1");
// The value to hand to sign --key. It stands alone after the colon, so that it can be copied
// without trimming.
inline const QString CliTokenUri = QStringLiteral("    URI: %1");
// The numbers do not follow the reading order: the folder is %1 though it comes last, and the two
// file names are %2 and %3. QString::arg goes by the number, so the folder is passed first.
inline const QString CliNoExample = QStringLiteral("the shipped example (%2 and %3) is missing from %1");
inline const QString CliNotOpened = QStringLiteral("%1 was not opened");
// Says "asked about above", so the repair question has to be printed before this line. Without it
// the reader would not know which repair --repair allows.
inline const QString CliRepairDeclined = QStringLiteral("%1 was not opened: it needs the repair asked about above; run again with --repair to allow it");
inline const QString CliCannotWrite = QStringLiteral("cannot write %1: %2");
// Printed with a question that nobody is there to answer, to show which answer was taken:
// "(answered No)". The CliAnswer texts supply the word.
inline const QString CliQuestionAnswered = QStringLiteral("(answered %1)");
inline const QString CliAnswerYes = QStringLiteral("Yes");
// The answer that CliHelp promises for the question whether to verify first.
inline const QString CliAnswerNo = QStringLiteral("No");
inline const QString CliAnswerCancel = QStringLiteral("Cancel");
inline const QString CliAnswerOk = QStringLiteral("OK");
inline const QString CliAnswerIgnore = QStringLiteral("Ignore");
// Product name, product version; file version, KEP version; copyright; home page.
// The licences, below the version of both programs.
inline const QString VersionLicence = QStringLiteral(
    "License GPLv3+: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl.html>; the signing library\n"
    "inkseal is under the MIT license. This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.");
// VersionLicence is appended while this constant is initialised, so it has to be defined above.
// The six values are filled in afterwards, over the joined text; a "%" followed by a digit in the
// licence would then be taken for a placeholder.
inline const QString CliVersion = QStringLiteral("vantrel-cli (%1) %2\nFile version %3, KEP format %4\n%5\n%6\n\n") + VersionLicence;
// Product name, product version; file version, KEP version; copyright; home page.
inline const QString EditorVersion = QStringLiteral("vantrel (%1) %2\nFile version %3, KEP format %4\n%5\n%6\n\n") + VersionLicence;
// Names a missing file in a whole sentence, whereas CliNoSuchFile is a reason for the %2 of
// CliCannotRead.
inline const QString EditorFileNotFound = QStringLiteral("The file %1 cannot be found.");
// Brings its own "vantrel: " in front, like CliUsingExample does for the command line.
inline const QString EditorUnknownOption = QStringLiteral("vantrel: unknown option %1; see vantrel --help");
// The editor's --help; the manual page vantrel(1) is made from it, as
// vantrel-cli(1) is from CliHelp: keep the layout (packaging/helptext.cpp reads it).
inline const QString EditorHelp = QStringLiteral(R"(Usage: vantrel [OPTION] [FILE...]

Edits KEP product descriptions. Describe a software product once, in a
company file (.cml) and a program file (.pml), verify the entries against
the field specification, generate its KEP file and HTML information page,
import KEP files and sign them.

Arguments:
  FILE.cml         opened as the company
  FILE.pml         opened as the program
  FILE             any other file is imported as a KEP file: its company
                   and its program fill the window

Files open in the order given, after the start-up has opened the last
company and program; one that cannot be opened is reported and the others
still open.

Options:
  --help           show this help and exit
  --version        show the version and exit

Settings: the file vantrel.ini in $XDG_CONFIG_HOME/Vantrel/ (else
~/.config/Vantrel/), shared with vantrel-cli. Company and program files
are proposed in the Vantrel folder of the documents folder. Extension
pages are read from the program folder and from
$XDG_DATA_HOME/Vantrel/extensions/ (else ~/.local/share/Vantrel/extensions/).

See also: vantrel-cli(1), the same commands for release scripts.
)");
// A raw string: line breaks and spaces print as they stand here, and the first closing bracket
// directly followed by a quotation mark would end it. Options, defaults, variable names and exit
// statuses in it describe what the commands do, so a change to a command needs its paragraph
// changed as well. The text ends in a line break of its own.
inline const QString CliHelp = QStringLiteral(R"(Usage: vantrel-cli [--settings FILE] COMMAND [ARGS]

Runs the commands of the Vantrel editor without a window. What it writes is
byte for byte what the editor writes for the same files and settings.

Commands:
  generate [--company C.cml --program P.pml] [--output OUT.xml] [--html OUT.htm]
           [--encoding none|auto|UTF-8|Windows-1252] [--bom | --no-bom] [--repair]
           [--include NAME] [--exclude NAME]
      Generates the KEP file of a company and a program, as "Generate KEP
      File..." does; with --html also the HTML information page.
      --company FILE   the company file (.cml)
      --program FILE   the program file (.pml). Without --company and
                       --program the shipped example is used, and its HTML
                       page is written beside the KEP file unless --html
                       names another place.
      --output FILE    the KEP file to write; default: the name the editor
                       proposes, in the current folder
      --html FILE      also write the HTML information page to FILE
      --encoding MODE  the encoding for this run: none (no declaration), auto
                       (UTF-8 when the text needs it), UTF-8 or Windows-1252
      --bom, --no-bom  write a UTF-8 byte-order mark, or not, for this run
      --repair         allow the repair of an outdated program file (the
                       editor rewrites the file); without it such a file is
                       not opened
      --include NAME, --exclude NAME
                       put the section of the extension page NAME into the
                       KEP file, or leave it out, for this run only (the
                       settings keep each program's choice otherwise);
                       repeatable. Pages are found where the editor finds
                       them: beside vantrel-cli and in
                       $XDG_DATA_HOME/Vantrel/extensions/

  verify [--company C.cml --program P.pml] [--report OUT.html] [--repair]
         [--spelling] [--dictionary NAME] [--include NAME] [--exclude NAME]
      Verifies the entries as "Verify Entries..." does and prints one line
      per error: "FieldName: Documentation" for each field that does not
      match its pattern, then the message of each broken consistency rule.
      Without --company and --program the shipped example is verified.
      --report FILE    also write the validation report (HTML) to FILE
      --repair, --include NAME, --exclude NAME   as for generate
      --spelling       also check the spelling of the text fields: after the
                       errors, one line per unknown word in field order,
                       FieldName: word (suggestion, suggestion, ...);
                       any unknown word makes the exit status 1
      --dictionary NAME  check with the installed Hunspell dictionary NAME
                       (such as en_GB) as the main dictionary for this run;
                       implies --spelling

  import KEP.xml --company-out C.cml --program-out P.pml
      Imports a KEP file as "Import KEP file..." does and saves the company
      and the program with the editor's own save. When one save is refused
      (a blank name), the other document is still written.
      --company-out FILE   the company file to write
      --program-out FILE   the program file to write

  sign KEP.xml (--pfx FILE.pfx | --key FILE.pfx|pkcs11:URI) [--chain FILE.pem]
       [--digest sha1|sha256] [--password-file FILE | --pin-file FILE]
       [--output OUT.xml] [--ca FILE.pem]
      Signs a KEP file with the certificate of a PFX file or a key on a
      PKCS#11 token (USB token, smart card, HSM, cloud key service), as
      "Sign KEP File..." does, and verifies the signed file.
      --pfx FILE           the PKCS#12 file with the key and certificate
      --key FILE|URI       a PFX file, or the RFC 7512 URI of a key on a token,
                           such as pkcs11:token=Release;object=signing (see
                           tokens); the token's driver is found through p11-kit
                           unless the URI names a module-path
      --chain FILE         certificates (PEM) that follow the signer's in the
                           signature; a token's own chain is added anyway
      --digest NAME        sha1 or sha256 for an RSA key; default: sha1. An EC
                           key always signs with ECDSA over SHA-256 or SHA-384
      --password-file FILE the PFX password is the first line of FILE
      --pin-file FILE      the token's PIN is the first line of FILE
      --output FILE        write the signed file to FILE; default: sign in place
      --ca FILE            trusted CA certificates (PEM) for the check after
                           signing; default: CAcerts.pem beside vantrel-cli

  verify-signature KEP.xml [--ca FILE.pem] [--crl FILE.pem]
      Verifies the signature of a KEP file, as "Verify KEP Signature..." does.
      --ca FILE        trusted CA certificates (PEM); default: CAcerts.pem
                       beside vantrel-cli
      --crl FILE       certificate revocation lists (PEM); default: none

  tokens [--pin-file FILE]
      Lists every present PKCS#11 token: its module, label, serial and whether
      it needs a PIN, and below it each certificate on it that allows code
      signing, with its organisation, issuer, valid-until date and the URI of
      its key to give to sign --key. Public objects are listed without a PIN.
      --pin-file FILE  log in to the tokens that need a PIN with the first line
                       of FILE, so that private certificates show too

  build --company C.cml --program P.pml [--password-file FILE] [--pin-file FILE]
        [--ignore-errors] [--repair] [--include NAME] [--exclude NAME]
      Verifies, generates and signs as "Build" does, with the Build Options
      that the settings file holds for the program: with their PFX file, or
      with their key on a token.
      --password-file FILE the PFX password, when the Build Options ask for it
                           or keep none
      --pin-file FILE      the token's PIN, when the keyring remembers none
      --ignore-errors      go on when the verification finds errors (without
                           it they stop the build)
      --repair, --include NAME, --exclude NAME   as for generate

Options before the command:
  --settings FILE  use FILE instead of the user's settings file
  --help           show this help and exit
  --version        show the version and exit

Settings: without --settings the user's settings file is read, as by the
editor. It is never changed: each run works on a private copy, and options
such as --encoding change a setting for that run only.

Password: never taken from the command line. For build, the password the
Build Options keep comes first: the one in the settings file when it holds
one, else the one in the desktop's keyring when a keyring answers;
vantrel-cli writes to neither. Otherwise, and for sign, it is the first
line of the --password-file, else the value of the environment variable
VANTREL_PFX_PASSWORD, else it is asked for on the terminal without echo.
A token's PIN likewise: the one the keyring remembers (for build), else
the first line of the --pin-file, else VANTREL_PKCS11_PIN, else the
terminal. A URI that holds a PIN (pin-value) is refused. A wrong PIN is
tried once.

Questions the editor would ask get their safe answers unless an option says
otherwise: the question whether to verify first is answered No, a repair is
declined. Information goes to standard output, warnings and errors to
standard error, with the texts the editor shows.

Exit status: 0 success; 1 the operation failed (errors found, an invalid
signature, a refused save); 2 bad usage or input (a missing or unreadable
file), with a one-line message on standard error.
)");

} // namespace Msg
