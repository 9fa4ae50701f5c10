// Entry point of every test program: one QApplication on the offscreen platform,
// and a fresh set of XDG folders for each test so no test touches the user's
// real profile, data or runtime folder, nor another test's.

#include "support/TempXdg.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

// The browser engine's own library frees some of its objects through a base
// type of another size (inside its page teardown, not in our code). The
// address sanitizer would stop every browser test there, so that one check is
// off for every test program (the pages open the import browser too); every
// other check stays on. Without the sanitizer nothing calls this. It lives
// here, beside main, so the linker always takes it from the support library.
extern "C" const char* __asan_default_options();

extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

namespace {

class IsolatingListener final : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override { m_xdg = std::make_unique<TempXdg>(); }
    void OnTestEnd(const testing::TestInfo&) override { m_xdg.reset(); }

private:
    std::unique_ptr<TempXdg> m_xdg;
};

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The test properties cannot carry more than one variable through test
    // discovery, so the rest of the test environment is set here: the browser
    // engine's sandbox cannot run as root, and prompts must never wait for a user.
    for (const char* name : {"QTWEBENGINE_DISABLE_SANDBOX", "QUILLOMAT_NONINTERACTIVE"}) {
        if (qEnvironmentVariableIsEmpty(name))
            qputenv(name, "1");
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmoro"));
    QApplication::setApplicationName(QStringLiteral("Quillomat"));
    testing::UnitTest::GetInstance()->listeners().Append(new IsolatingListener);
    return RUN_ALL_TESTS();
}
