#pragma once

#include <map>
#include <mutex>
#include <vector>

/** A place in the source code. */
struct SourcePlace {
    const char* file;
    int line;
};

/** The place of the call; as a default argument, the place of the caller's call. */
constexpr SourcePlace here(const char* szFile = __builtin_FILE(), int nLine = __builtin_LINE()) {
    return {szFile, nLine};
}

struct MemRecord {
    const void* ptr;
    const char* file;
    int line;
};

/**
 * The allocation registry: the library's live heap objects and where each was made. Any thread may use it.
 * Objects enter and leave it only through `Tracked` and `TrackedBuffer`.
 */
class MemTracker {
public:
    static MemTracker& instance();

    void add(const void* pObject, SourcePlace place);
    void remove(const void* pObject) noexcept;

    /** The entries, ordered by file, line and address. */
    std::vector<MemRecord> records() const;
    void logMemInfo() const;

private:
    mutable std::mutex m_mtxRecords;
    std::map<const void*, MemRecord> m_records;
};
