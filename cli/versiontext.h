// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// The text of --version: product, versions, copyright and home page.
QString versionText();
