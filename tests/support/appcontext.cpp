// Every document template names the editor's version, which the application
// context holds; the test binaries that build documents create one context
// for the whole run (vantrel_add_test(... APP_CONTEXT)).
#include "core/dmmain.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class AppContextEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_folder->isValid());
        m_context = std::make_unique<TdmMain>(m_folder->filePath("vantrel.ini"), m_folder->path());
    }
    void TearDown() override
    {
        m_context.reset();
        m_folder.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TdmMain> m_context;
};

[[maybe_unused]] const auto *environment =
    ::testing::AddGlobalTestEnvironment(new AppContextEnvironment);

} // namespace
