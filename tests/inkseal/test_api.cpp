// The library's boundary: exported symbols and the last-error buffer.
#include "inksealtesting.h"
#include "testpki.h"

#include "inkseal/include/inkseal.h"

#include <set>
#include <sstream>

using namespace inksealtest;

// Tests the shared library from outside, through its dynamic symbol table and its C functions. The
// last-error tests first make a call fail, so that the library's buffer holds a known text, and
// then read that text back with room that fits it, cuts it or is missing. The tests that work on
// files show that a successful call leaves the earlier text alone and that an overlong one is cut.
// Each last-error test provokes its own failure, so none depends on the order in which the tests
// run.
TEST(InksealExports, OnlyThePublicFunctionsAreExported)
{
    const RunResult nm = run("nm -D --defined-only " + quoted(INKSEAL_LIBRARY_FILE));
    ASSERT_EQ(nm.status, 0) << nm.output;

    std::set<std::string> names;
    std::istringstream lines(nm.output);
    std::string line;
    // nm prints a defined symbol as address, kind and name; a line with fewer fields is skipped. A
    // version suffix is cut at the '@', and a name without one stays whole, because find then
    // returns npos.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string address, kind, name;
        if (fields >> address >> kind >> name)
            names.insert(name.substr(0, name.find('@')));
    }
    // Comparing whole sets catches both a missing function and an extra symbol that slipped out.
    EXPECT_EQ(names, (std::set<std::string>{"inkseal_signfile_pfx", "inkseal_signfile_key",
                                            "inkseal_verifyfile", "inkseal_lasterrormsg"}));
}

namespace {
const std::string kNoTrust = "Error: Unable to load trusted certificates.";

// Leaves kNoTrust in the buffer. The caller asserts the -1: an assertion in
// here would end only this helper, and the test would go on.
int failWithNoTrust()
{
    // No test here creates unused.xml, yet the expected text is about the certificates: their
    // failure is the one reported.
    return inkseal_verifyfile("unused.xml", "/nonexistent/ca.pem", "");
}
} // namespace

TEST(InksealLastError, CopyRespectsTheDestinationSize)
{
    ASSERT_EQ(failWithNoTrust(), -1);

    struct Case { int size; std::string expected; };
    // The size counts the terminator. kNoTrust has 43 characters, so size 43 yields 42 of them and
    // size 44 the whole text; size 1 has room for the terminator alone.
    const Case cases[] = {
        {1, ""},
        {6, "Error"},
        {int(kNoTrust.size()), kNoTrust.substr(0, kNoTrust.size() - 1)},
        {int(kNoTrust.size()) + 1, kNoTrust},
        {4096, kNoTrust},
    };
    for (const Case &c : cases) {
        // Eight guard bytes follow the size passed in, so a write past the end shows up.
        std::string buffer(size_t(c.size) + 8, '#');
        const int length = inkseal_lasterrormsg(buffer.data(), c.size);
        EXPECT_EQ(length, int(c.expected.size())) << "size " << c.size;
        EXPECT_EQ(buffer.substr(0, size_t(length)), c.expected) << "size " << c.size;
        EXPECT_EQ(buffer[size_t(length)], '\0') << "size " << c.size;
        EXPECT_EQ(buffer.substr(size_t(c.size)), std::string(8, '#')) << "wrote past size " << c.size;
    }
}

TEST(InksealLastError, NothingIsCopiedWithoutRoom)
{
    ASSERT_EQ(failWithNoTrust(), -1);
    // A negative size must not turn into a huge unsigned one.
    for (int size : {0, -1, -10240}) {
        char buffer[4] = {'#', '#', '#', '#'};
        EXPECT_EQ(inkseal_lasterrormsg(buffer, size), 0);
        EXPECT_EQ(std::string(buffer, 4), "####");
    }
    EXPECT_EQ(inkseal_lasterrormsg(nullptr, 100), 0);
}

TEST(InksealLastError, NullTextsCountAsEmpty)
{
    EXPECT_EQ(inkseal_signfile_pfx(nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(lastError(), "Error: Unable to parse KEP file.");
    EXPECT_EQ(inkseal_signfile_key(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(lastError(), "Error: Unable to parse KEP file.");
    EXPECT_EQ(inkseal_verifyfile(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(lastError(), kNoTrust);
}

class InksealLastErrorFile : public InksealTest {};

TEST_F(InksealLastErrorFile, SuccessKeepsThePreviousText)
{
    const TestPki &pki = TestPki::instance();
    const std::string kep = writeKep("a.xml", sampleKep());
    ASSERT_EQ(failWithNoTrust(), -1);
    // Signed in place, so that the same path can be verified below.
    ASSERT_EQ(inkseal_signfile_pfx(kep.c_str(), kep.c_str(), pki.path("company.pfx").c_str(),
                                   TestPki::kPassword), 0);
    EXPECT_EQ(lastError(), kNoTrust);
    ASSERT_EQ(inkseal_verifyfile(kep.c_str(), pki.path("ca.pem").c_str(), ""), 0);
    EXPECT_EQ(lastError(), kNoTrust);
}

TEST_F(InksealLastErrorFile, OverlongMessageIsCutToTheBuffer)
{
    // The name-mismatch message embeds the file's names and can outgrow the
    // buffer; it is cut, never overflows.
    const TestPki &pki = TestPki::instance();
    const std::string longName(20000, 'N');
    const std::string kep = writeKep("long.xml", replaced(sampleKep(), "Test Company Ltd", longName));
    ASSERT_EQ(inkseal_signfile_pfx(kep.c_str(), file("out.xml").c_str(),
                                   pki.path("company.pfx").c_str(), TestPki::kPassword), -1);

    // Larger than the 10240 bytes that the message and its terminator take up, so the cut seen is
    // the library's and not the caller's.
    std::string buffer(20000, '#');
    const int length = inkseal_lasterrormsg(buffer.data(), int(buffer.size()));
    EXPECT_EQ(length, 10239);
    EXPECT_EQ(buffer.substr(0, 21), "Error: Company name '");
    // The opening text takes 21 characters, which leaves 10239 - 21 = 10218 for the name.
    EXPECT_EQ(buffer.substr(21, 10239 - 21), std::string(10239 - 21, 'N'));
    EXPECT_EQ(buffer[10239], '\0');
}
