#include "documents/xmlfile.h"

#include "documents/fieldcontrol.h"
#include "documents/messages.h"

#include <QFileInfo>

TXMLFile::~TXMLFile() = default;

void TXMLFile::checkFileExists(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        throw VantrelError(Msg::XmlFileCreateNotFound + fileName);
}

void TXMLFile::AssignNodes() {}
QString TXMLFile::GetTemplate() const { return {}; }
QString TXMLFile::GetEncoding() const { return {}; }
QString TXMLFile::GetFileVersion() const { return {}; }
int TXMLFile::FieldIndex(const QString &) const { return 0; }
void TXMLFile::ReadControl(FieldControl &) {}
void TXMLFile::WriteControl(FieldControl &) {}
QString TXMLFile::GetFieldValue(int) const { return {}; }
void TXMLFile::SetFieldValue(int, const QString &) {}
void TXMLFile::LoadFromFile(const QString &) {}
void TXMLFile::SaveToFile(const QString &, const QString &, bool) {}
void TXMLFile::NewDocument() {}
void TXMLFile::LoadFromString(const QString &) {}
void TXMLFile::SetXML(const QString &) {}
XmlNode TXMLFile::NodeFromPath(const QString &, bool) { return {}; }
XmlNode TXMLFile::NodeFromPath(const QString &) const { return {}; }
QString TXMLFile::GetNodeText(const QString &) const { return {}; }
void TXMLFile::SetNodeText(const QString &, const QString &) {}
void TXMLFile::ReadFromControls(FieldControl &) {}
void TXMLFile::WriteToControls(FieldControl &) {}
bool TXMLFile::HasNonASCIIText() const { return false; }
void TXMLFile::WriteNode(const XmlNode &, QStringList &, const QString &, int) const {}
void TXMLFile::WrapInRoot(QStringList &) const {}
QString TXMLFile::LoadWrapped(const QString &) const { return {}; }
void TXMLFile::CheckRootName() {}
QString TXMLFile::EscapeText(const QString &text, const QString &) { return text; }
void TXMLFile::replaceDocument(XmlDocument document) { m_document = std::move(document); }

QString TXMLStorageFile::GetFileVersion() const { return {}; }
