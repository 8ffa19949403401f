#pragma once

#include <optional>
#include <string>
#include <utility>

#include "analysis/Bytes.h"

namespace ZFileAnalysis {

/** What happens when a file of the wanted name is there already. */
enum class IfExists {
    Replace,  ///< For a name that the application chose.
    Renumber  ///< For a generated name: "name_001.jpg", "name_002.jpg" and so on are tried instead.
};

/** An open regular file, read and written at given offsets. */
class File {
public:
    File() = default;
    File(File&& other) noexcept { std::swap(m_nFd, other.m_nFd); }
    File& operator=(File&& other) noexcept;
    ~File() { close(); }

    /** Not open for anything but a regular file: a FIFO or a device could block its reader for ever. */
    static File openToRead(const std::string& strPath);

    /** Makes a new file, renumbered when the name is taken, and leaves its name in `strPath`. */
    static File createNew(std::string& strPath);

    bool isOpen() const { return m_nFd >= 0; }
    uint64_t size() const;

    /** Nothing unless the file holds all of them. */
    std::optional<Bytes> readAt(uint64_t nOffset, uint64_t nCount) const;
    bool writeAt(uint64_t nOffset, ByteView bytes);
    bool truncate(uint64_t nSize);
    /** Waits until the content is on the disk. */
    bool sync();
    /** False when the file system only now reports that a write failed. The file is closed either way. */
    bool close();

private:
    explicit File(int nFd) : m_nFd(nFd) {}

    int m_nFd = -1;
};

/**
 * Writes a whole file under a hidden name and then gives it its own. Nobody sees part of it, and a failure leaves
 * the folder as it was. The folder must exist.
 */
bool saveFile(const std::string& strPath, IfExists ifExists, ByteView bytes);

}  // namespace ZFileAnalysis
