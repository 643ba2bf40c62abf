#pragma once

#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

/// Font families for the tests, taken from the fonts this machine has, so
/// that no test needs a particular font installed. Needs the application.
namespace InstalledFonts {

/// The families a user could choose: those with a script they cover, and
/// not Qt's own default family.
inline QStringList families()
{
    QStringList found;
    const QString fallback = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family) && !QFontDatabase::writingSystems(family).isEmpty()
            && family.compare(fallback, Qt::CaseInsensitive) != 0)
            found.append(family);
    return found;
}

/// The nth of them (0 or 1), or empty when the machine has too few.
inline QString family(int n)
{
    const QStringList all = families();
    return n < all.size() ? all.at(n) : QString();
}

} // namespace InstalledFonts

/// Skips a test that needs two fonts to choose from when there are fewer.
#define NEED_TWO_FONTS()                                                                                             \
    if (InstalledFonts::families().size() < 2)                                                                      \
    GTEST_SKIP() << "needs two installed font families to choose between"
