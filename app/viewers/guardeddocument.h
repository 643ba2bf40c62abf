// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class QTextBrowser;
class QTextDocument;

/// What a view's page may load: the resource of that type and name, or
/// nothing (an invalid QVariant).
using ResourceLoader = std::function<QVariant(int type, const QUrl &name)>;

/// Gives a view a document that loads only what loader gives: the toolkit's
/// own fallbacks, which read a local file, a data address or an image's file
/// by its name when the view answers nothing, are closed. Images are drawn
/// from what the loader gave alone.
void UseGuardedDocument(QTextBrowser &view, ResourceLoader loader);

/// Guards a copy of a guarded document (the page as it prints): its images
/// are drawn from what it holds or its parent document, a guarded one,
/// gives, and none is read by name.
void GuardCopy(QTextDocument &copy);

/// Gives a view a document that is shown from its text alone: it loads no
/// image, style sheet, file or data address, and images take no room and
/// draw nothing. For pages made of what others wrote: reports of imported
/// files, the preview of the author's template.
void UseTextOnlyDocument(QTextBrowser &view);

/// A document of its own that, like a text-only view's, loads nothing while
/// a page is parsed into it: for reading what the page's HTML gives apart
/// from the view. It has no layout, so that parsing it lays nothing out;
/// never show or print it.
std::unique_ptr<QTextDocument> NewParseOnlyDocument();
