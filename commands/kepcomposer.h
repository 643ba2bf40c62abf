#pragma once

#include "kep/xmlkepfile.h"

#include <QByteArray>
#include <QString>

#include <memory>

class EditorState;
struct KepEncoding;
class TValidateErrList;
struct ConsistencyValues;

// The KEP composer: the one way from the editor's fields to a KEP document,
// for Generate, Verify Entries, the preview and Build alike.

/// Fills a fresh KEP document from the editor: a new company and a new
/// program document are read from its fields (the program as for
/// generation, with the included extensions only) and composed into kep.
/// With errors, both documents first go through verification's field check
/// (FieldCheck) against the field specification of the program folder ("kep_spec.xml"; a missing file is
/// reported and the checks are skipped, one that cannot be read raises).
/// With values, the program values the consistency rules look at are
/// taken from the same program document. Nothing outlives the call but kep.
void ComposeFromWindow(EditorState &editor, TXMLKEPFile &kep, TValidateErrList *errors,
                       ConsistencyValues *values = nullptr);

/// The KEP document of the editor as Generate writes it: composed by
/// ComposeFromWindow, with its encoding (KepEncoding).
struct ComposedKep
{
    std::unique_ptr<TXMLKEPFile> kep;
    QString encoding;
    bool writeBOM = false;

    /// The bytes of the KEP file.
    QByteArray bytes() const { return kep->SaveToBytes(encoding, writeBOM); }
};

/// Composes the editor's KEP document for generation. Stores nothing: the
/// caller stores the include flags first when it writes a file.
ComposedKep ComposeForGeneration(EditorState &editor);
/// The same with the encoding given in place of the settings'.
ComposedKep ComposeForGeneration(EditorState &editor, const KepEncoding &encoding);
