// The main function of every test program. It moves the process into a private network and a fresh working
// folder, so tests own every port, run side by side and never reach a real network. Each test finds that folder
// emptied, so that a whole program passes as each of its tests does alone.

#include <gmock/gmock.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>

#include <vector>
#include "support/Support.h"

namespace {

namespace fs = std::filesystem;

/** The working folder, which a test's process of its own shares with the process that started it. */
constexpr const char* kFolderVariable = "VANTREL_TEST_FOLDER";

[[noreturn]] void restartIsolated(std::vector<char*> vecArgs) {
    std::string strIsolate = VANTREL_ISOLATE;
    vecArgs.insert(vecArgs.begin(), strIsolate.data());
    vecArgs.push_back(nullptr);
    execv(vecArgs[0], vecArgs.data());
    std::perror(vecArgs[0]);
    std::_Exit(EXIT_FAILURE);
}

fs::path makeFreshFolder() {
    std::string strFolder = fs::temp_directory_path() / "vantrel-test-XXXXXX";
    if (mkdtemp(strFolder.data()) == nullptr) {
        std::perror("mkdtemp");
        std::_Exit(EXIT_FAILURE);
    }
    return strFolder;
}

/** The name of today's log file, as the library forms it. */
std::string todaysLogName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char szName[32] = {};
    std::strftime(szName, sizeof szName, "%Y%m%d.txt", &local);
    return szName;
}

/**
 * Empties the working folder before each test, and keeps what a failed test left. The library keeps its log file
 * open for the rest of the day, so that file is emptied in place; the files of other days go.
 */
class FolderPerTest : public testing::EmptyTestEventListener {
public:
    FolderPerTest(fs::path work, fs::path kept) : m_work(std::move(work)), m_kept(std::move(kept)) {}

    void OnTestStart(const testing::TestInfo& /*info*/) override {
        // The log remembers the kinds of line that came lately, and writes the counts it held back at a later line.
        // Closed, it has written them and forgotten the kinds, as in a new process; a program that cannot close it
        // settles it.
        if (m_bEarlierTest && support::logCloser()) {
            support::logCloser()();
        } else if (m_bEarlierTest && support::logWriter()) {
            (void)support::settleLog(support::logWriter());
        }
        m_bEarlierTest = true;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_work, error)) {
            if (entry.path().filename() != "LogFile" || !entry.is_directory(error)) {
                fs::remove_all(entry.path(), error);
            }
        }
        const std::string strToday = todaysLogName();
        for (const fs::directory_entry& entry : fs::directory_iterator(m_work / "LogFile", error)) {
            if (entry.path().filename() == strToday) {
                fs::resize_file(entry.path(), 0, error);
            } else {
                fs::remove_all(entry.path(), error);
            }
        }
    }

    void OnTestEnd(const testing::TestInfo& info) override {
        if (info.result()->Failed()) {
            std::string strName = std::string(info.test_suite_name()) + "." + info.name();
            std::replace(strName.begin(), strName.end(), '/', '_');
            std::error_code error;
            fs::copy(m_work, m_kept / strName, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
        }
    }

private:
    fs::path m_work;
    fs::path m_kept;
    bool m_bEarlierTest = false;
};

}  // namespace

// The leak checker guesses the bounds of a loaded library's thread-local block, and now and then crashes on a wrong
// guess when a thread that has one, such as the graphics thread, still lives at exit.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" [[gnu::visibility("default")]] const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv) {
    const std::vector<char*> vecArgs(argv, argv + argc);
    testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    if (std::getenv("VANTREL_ISOLATED") == nullptr) {
        restartIsolated(vecArgs);
    }
    unsetenv("DISPLAY");
    // A simulated camera expects the empty ones unless a test says otherwise.
    unsetenv("VANTREL_CAMERA_USER");
    unsetenv("VANTREL_CAMERA_PASSWORD");

    const char* szShared = std::getenv(kFolderVariable);
    if (!GTEST_FLAG_GET(internal_run_death_test).empty() && szShared != nullptr) {
        // A test's process of its own, which ends inside the test. It works on the files of its parent, in a network
        // of its own, as the test would in a program of its own.
        fs::current_path(szShared);
        if (unshare(CLONE_NEWNET) != 0 || std::system("ip link set lo up") != 0) {
            std::perror("network");
            std::_Exit(EXIT_FAILURE);
        }
        return RUN_ALL_TESTS();
    }

    const fs::path folder = makeFreshFolder();
    const fs::path work = folder / "work";
    fs::create_directory(work);
    fs::current_path(work);
    setenv(kFolderVariable, work.c_str(), 1);
    testing::UnitTest::GetInstance()->listeners().Append(new FolderPerTest(work, folder));

    const int nResult = RUN_ALL_TESTS();
    if (nResult == 0) {
        std::error_code error;
        fs::remove_all(folder, error);
    } else {
        std::printf("The log and the files of each failed test are in %s\n", folder.c_str());
    }
    return nResult;
}
