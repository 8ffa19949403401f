// The main function of every test program. It moves the process into a private network and a fresh working
// folder, so tests own every port, run side by side and never reach a real network.

#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

[[noreturn]] void restartIsolated(std::vector<char*> vecArgs) {
    std::string strIsolate = VANTREL_ISOLATE;
    vecArgs.insert(vecArgs.begin(), strIsolate.data());
    vecArgs.push_back(nullptr);
    execv(vecArgs[0], vecArgs.data());
    std::perror(vecArgs[0]);
    std::_Exit(EXIT_FAILURE);
}

std::filesystem::path enterFreshFolder() {
    std::string strFolder = std::filesystem::temp_directory_path() / "vantrel-test-XXXXXX";
    if (mkdtemp(strFolder.data()) == nullptr) {
        std::perror("mkdtemp");
        std::_Exit(EXIT_FAILURE);
    }
    std::filesystem::current_path(strFolder);
    return strFolder;
}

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

    const std::filesystem::path folder = enterFreshFolder();
    const int nResult = RUN_ALL_TESTS();
    if (nResult == 0) {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    } else {
        std::printf("The log and the files of this run are in %s\n", folder.c_str());
    }
    return nResult;
}
