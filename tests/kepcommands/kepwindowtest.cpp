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

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

KepWindowTest::KepWindowTest() = default;
KepWindowTest::~KepWindowTest() = default;

void KepWindowTest::SetUp()
{
    ASSERT_TRUE(m_temp.isValid());
    m_exeFolder = m_temp.filePath(QStringLiteral("Vantrel")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(m_exeFolder));
    ASSERT_TRUE(QDir().mkpath(work(QString())));
    for (const char *name : {"kep_spec.xml", "vantrel.tml"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(VANTREL_SOURCE_DIR "/data/") + QLatin1String(name),
                                m_exeFolder + QLatin1String(name)));

    m_context = std::make_unique<TdmMain>(m_temp.filePath(QStringLiteral("vantrel.ini")), m_exeFolder);
    // No update check over the network from a test.
    m_context->Settings().WriteBoolSetting(Setting::AutoUpdate, false);
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_window = std::make_unique<TfrmMain>();
}

void KepWindowTest::TearDown()
{
    closeReportWindows();
    m_window.reset();
    m_dialogs.reset();
    m_context.reset();
}

QString KepWindowTest::work(const QString &name) const
{
    return m_temp.filePath(QStringLiteral("work/") + name);
}

void KepWindowTest::removeFromExeFolder(const QString &name)
{
    ASSERT_TRUE(QFile::remove(m_exeFolder + name));
}

void KepWindowTest::writeSpec(const QList<SpecEntry> &entries)
{
    writeBytes(m_exeFolder + QStringLiteral("kep_spec.xml"), fieldSpecificationXml(entries));
}

TVantrelIniFile &KepWindowTest::settings() const
{
    return m_context->Settings();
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
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *report = qobject_cast<ReportWindow *>(widget); report && report->isVisible())
            windows.append(report);
    return windows;
}

void KepWindowTest::closeReportWindows()
{
    for (ReportWindow *report : reportWindows())
        report->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
