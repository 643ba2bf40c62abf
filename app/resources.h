// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Registers the editor's pictures (":/icons/..."), which live in a static
/// library and would otherwise not be linked in. Safe to call repeatedly.
void initVantrelResources();
