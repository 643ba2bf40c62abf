// SPDX-License-Identifier: GPL-3.0-or-later
#include "kepwindowtest.h"

#include "app/viewers/reportwindow.h"
#include "app/mainwindow/mainwindowpages.h"
#include "app/mainwindow/tfrmmain.h"
#include "core/dmmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

// Drives a real main window for tests. SetUp makes the program folder and then the window, the
// helpers look widgets up by name and change them, and TearDown undoes this in reverse. The
// helpers use the window, so they work only between those two calls. A name that finds no widget
// is recorded as a test failure.
KepWindowTest::KepWindowTest() = default;
KepWindowTest::~KepWindowTest() = default;

void KepWindowTest::SetUp()
{
    setUpProgramFolder();
    // A fatal assertion in a called function only leaves that function, so without this check the
    // window would be built on a half-made folder.
    if (HasFatalFailure())
        return;
    m_window = std::make_unique<TfrmMain>();
}

void KepWindowTest::TearDown()
{
    closeReportWindows();
    m_window.reset();
    tearDownProgramFolder();
}

void KepWindowTest::setField(const QString &name, const QString &text)
{
    m_window->pages().buildAll(); // the pages are made at their first need
    if (auto *line = m_window->findChild<QLineEdit *>(name))
        line->setText(text);
    else if (auto *memo = m_window->findChild<QPlainTextEdit *>(name))
        memo->setPlainText(text);
    else
        ADD_FAILURE() << "no text field " << name.toStdString();
}

void KepWindowTest::selectItem(const QString &name, const QString &text)
{
    m_window->pages().buildAll();
    auto *combo = m_window->findChild<QComboBox *>(name);
    // A failed ASSERT returns from this helper alone; the calling test goes on with the failure
    // recorded.
    ASSERT_NE(combo, nullptr) << name.toStdString();
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
}

void KepWindowTest::setChecked(const QString &name, bool checked)
{
    m_window->pages().buildAll();
    auto *box = m_window->findChild<QCheckBox *>(name);
    ASSERT_NE(box, nullptr) << name.toStdString();
    box->setChecked(checked);
}

void KepWindowTest::fillNames(const QString &company, const QString &program)
{
    setField(QStringLiteral("Company_Name"), company);
    setField(QStringLiteral("Program_Name"), program);
    setField(QStringLiteral("Program_Version"), QStringLiteral("2.4"));
}

QList<ReportWindow *> KepWindowTest::reportWindows()
{
    QList<ReportWindow *> windows;
    // Hidden report windows are left out, so a closed one still waiting for deletion is not
    // counted.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *report = qobject_cast<ReportWindow *>(widget); report && report->isVisible())
            windows.append(report);
    return windows;
}

void KepWindowTest::closeReportWindows()
{
    for (ReportWindow *report : reportWindows())
        report->close();
    // Deletion after a close is a posted event and no event loop runs here, so it is delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
