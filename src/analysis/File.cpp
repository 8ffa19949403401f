#include "analysis/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace ZFileAnalysis {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxRenumbering = 999;
constexpr size_t kNumberDigits = 3;

std::string numberedName(const fs::path& path, int nNumber) {
    std::string strNumber = std::to_string(nNumber);
    strNumber.insert(0, kNumberDigits - strNumber.size(), '0');
    return path.parent_path() / (path.stem().string() + '_' + strNumber + path.extension().string());
}

/** Tries the name, then its numbered forms for as long as `fnClaim` fails with EEXIST. */
template <class Claim>
bool claimFreeName(std::string& strPath, Claim fnClaim) {
    const fs::path wanted = strPath;
    for (int nNumber = 1; !fnClaim(strPath); ++nNumber) {
        if (errno != EEXIST || nNumber > kMaxRenumbering) {
            return false;
        }
        strPath = numberedName(wanted, nNumber);
    }
    return true;
}

/** Calls `fnMove` (pread or pwrite) until all the bytes have been moved. */
template <class Byte, class Move>
bool moveAll(Move fnMove, int nFd, uint64_t nOffset, std::span<Byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t nMoved = TEMP_FAILURE_RETRY(fnMove(nFd, bytes.data(), bytes.size(), static_cast<off_t>(nOffset)));
        if (nMoved <= 0) {
            return false;
        }
        bytes = bytes.subspan(nMoved);
        nOffset += nMoved;
    }
    return true;
}

/** A hidden file beside the one that it is to become. It is removed unless it gets that far. */
class Draft {
public:
    explicit Draft(const fs::path& target)
        : m_strPath(target.parent_path() / hiddenName()),
          m_file(File::createNew(m_strPath)),
          m_bExists(m_file.isOpen()) {}
    Draft(const Draft&) = delete;
    Draft& operator=(const Draft&) = delete;
    ~Draft() {
        if (m_bExists) {
            unlink(m_strPath.c_str());
        }
    }

    bool write(ByteView bytes) { return m_bExists && m_file.writeAt(0, bytes); }

    /** Takes over the permissions of the file to be replaced, and makes sure that a power cut cannot lose both. */
    bool prepareToReplace(const fs::file_status& old) {
        std::error_code ignored;  // Not every file system has permissions.
        fs::permissions(m_strPath, old.permissions() & fs::perms::all, ignored);
        return m_file.sync();
    }

    bool renameTo(const std::string& strPath) {
        m_bExists = !(m_file.close() && std::rename(m_strPath.c_str(), strPath.c_str()) == 0);
        return !m_bExists;
    }

    bool renameToFreeName(const std::string& strWanted) {
        std::string strPath = strWanted;
        if (!m_file.close()) {
            return false;
        }
        m_bExists = !claimFreeName(strPath, [this](const std::string& strName) {
            return renameat2(AT_FDCWD, m_strPath.c_str(), AT_FDCWD, strName.c_str(), RENAME_NOREPLACE) == 0;
        });
        if (m_bExists && (errno == EINVAL || errno == ENOSYS)) {
            // Network file systems can only rename over whatever is there, so an empty file holds the name first.
            strPath = strWanted;
            if (File::createNew(strPath).isOpen() && !renameTo(strPath)) {
                unlink(strPath.c_str());
            }
        }
        return !m_bExists;
    }

private:
    // The time keeps drafts that killed processes have left behind from using up the numbers.
    static std::string hiddenName() {
        return ".draft-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count()) + ".tmp";
    }

    std::string m_strPath;
    File m_file;
    bool m_bExists;
};

bool replaceFile(const std::string& strPath, const fs::file_status& old, ByteView bytes) {
    // Renaming would remove a device or a write-protected file just as readily, and a link instead of its target.
    std::error_code error;
    const fs::path target = fs::canonical(strPath, error);
    if (error || !fs::is_regular_file(old) || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
    }
    Draft draft(target);
    return draft.write(bytes) && draft.prepareToReplace(old) && draft.renameTo(target);
}

}  // namespace

File& File::operator=(File&& other) noexcept {
    std::swap(m_nFd, other.m_nFd);
    return *this;
}

File File::openToRead(const std::string& strPath) {
    // Merely opening a device can set it going, so look first; and look again, as the path may have changed.
    struct stat status {};
    if (stat(strPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    File file(TEMP_FAILURE_RETRY(open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)));
    if (fstat(file.m_nFd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    return file;
}

File File::createNew(std::string& strPath) {
    File file;
    claimFreeName(strPath, [&file](const std::string& strName) {
        file.m_nFd = TEMP_FAILURE_RETRY(open(strName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, DEFFILEMODE));
        return file.isOpen();
    });
    return file;
}

uint64_t File::size() const {
    struct stat status {};
    return fstat(m_nFd, &status) == 0 ? status.st_size : 0;
}

std::optional<Bytes> File::readAt(uint64_t nOffset, uint64_t nCount) const {
    const uint64_t nSize = size();
    if (!isOpen() || nOffset > nSize || nCount > nSize - nOffset) {
        return std::nullopt;
    }
    Bytes bytes(nCount);
    if (!moveAll(pread, m_nFd, nOffset, std::span(bytes))) {
        return std::nullopt;
    }
    return bytes;
}

bool File::writeAt(uint64_t nOffset, ByteView bytes) {
    return moveAll(pwrite, m_nFd, nOffset, bytes);
}

bool File::truncate(uint64_t nSize) {
    return TEMP_FAILURE_RETRY(ftruncate(m_nFd, static_cast<off_t>(nSize))) == 0;
}

bool File::sync() {
    return TEMP_FAILURE_RETRY(fdatasync(m_nFd)) == 0;
}

bool File::close() {
    return !isOpen() || ::close(std::exchange(m_nFd, -1)) == 0;
}

bool saveFile(const std::string& strPath, IfExists ifExists, ByteView bytes) {
    if (strPath.empty()) {
        return false;
    }
    std::error_code error;
    const fs::file_status old = fs::status(strPath, error);
    if (ifExists == IfExists::Replace && fs::exists(old)) {
        return replaceFile(strPath, old, bytes);
    }
    Draft draft(strPath);
    return draft.write(bytes) &&
           (ifExists == IfExists::Replace ? draft.renameTo(strPath) : draft.renameToFreeName(strPath));
}

}  // namespace ZFileAnalysis
