#include "runtime/Paths.h"

#include <algorithm>
#include <filesystem>

#include "runtime/Clock.h"

namespace fs = std::filesystem;

void normalizePathSeparators(std::string& strPath) {
    std::replace(strPath.begin(), strPath.end(), '\\', '/');
}

bool ensureDirExists(const std::string& strPath) {
    std::error_code error;
    // It does not matter who makes the folder: another camera's thread may be first.
    return fs::create_directory(strPath, error) || fs::exists(strPath, error);
}

bool ensureDatedDir(std::string& strPath) {
    if (!ensureDirExists(strPath)) {
        return false;
    }
    strPath += "/" + currentDateText();
    return ensureDirExists(strPath);
}

bool removeFile(const std::string& strPath) {
    std::error_code error;
    return !fs::is_directory(strPath, error) && fs::remove(strPath, error);
}
