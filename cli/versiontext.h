#pragma once

#include <QString>

/// The text of --version: product, versions, copyright and home page.
QString versionText();
