// The main of every test executable: an offscreen Qt application around GoogleTest.
#include "fakepasswordstore.h"
#include "isolatedhome.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

FakePasswordStore g_passwords;

// No test reaches the user's keyring, and none sees another's passwords.
class FreshPasswordStore final : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        g_passwords.reset();
        setPasswordStore(&g_passwords);
    }
};

} // namespace

FakePasswordStore &testPasswordStore()
{
    return g_passwords;
}

int main(int argc, char **argv)
{
    // Test discovery runs the binary at build time without the test's
    // environment; without a display Qt would abort.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Run by hand as much as by ctest, no test sees the user's home, files
    // or keyring: the process gets a home of its own, fixtures one per test.
    const IsolatedHome home;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshPasswordStore); // owned by GoogleTest
    return RUN_ALL_TESTS();
}
