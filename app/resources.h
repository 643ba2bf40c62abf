#pragma once

#include <QIcon>
#include <QString>

/// Registers the editor's pictures (":/icons/..."), which live in a static
/// library and would otherwise not be linked in. Safe to call repeatedly.
void initVantrelResources();

/// The picture of that name (an SVG file of app/icons/ without ".svg") as
/// drawn at build time in the sizes menus, tool bars and buttons show it.
QIcon vantrelIcon(const QString &name);
/// The program's own picture, also in the sizes of the task bar and the
/// window list.
QIcon applicationIcon();
