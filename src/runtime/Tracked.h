#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "runtime/MemTracker.h"

/** Takes an object out of the allocation registry and deletes it. */
struct TrackedDelete {
    template <class T>
    void operator()(T* pObject) const noexcept {
        if constexpr (std::is_polymorphic_v<T>) {
            // A pointer to a second base class is not the address that was entered.
            MemTracker::instance().remove(dynamic_cast<const void*>(pObject));
        } else {
            MemTracker::instance().remove(pObject);
        }
        delete pObject;
    }
};

/** The owner of an object that is listed in the allocation registry. */
template <class T>
using Tracked = std::unique_ptr<T, TrackedDelete>;

/** `makeTracked<CmdSenderHS>(here(), ...)` */
template <class T, class... Args>
Tracked<T> makeTracked(SourcePlace place, Args&&... args) {
    Tracked<T> pObject(new T(std::forward<Args>(args)...));
    MemTracker::instance().add(pObject.get(), place);
    return pObject;
}

/** An array of plain values that is listed in the allocation registry. Copies are deep; it converts to a span. */
template <class T>
class TrackedBuffer {
public:
    using value_type = T;

    TrackedBuffer() = default;

    /** `nCount` zeros. */
    explicit TrackedBuffer(size_t nCount, SourcePlace place = here()) : TrackedBuffer(Unset{}, nCount, place) {
        std::fill(begin(), end(), T{});
    }

    /** A copy of `values`. */
    explicit TrackedBuffer(std::span<const T> values, SourcePlace place = here())
        : TrackedBuffer(Unset{}, values.size(), place) {
        std::copy(values.begin(), values.end(), begin());
    }

    /** For a buffer that is written before it is read: pages that stay unused cost no memory. */
    static TrackedBuffer uninitialised(size_t nCount, SourcePlace place = here()) { return {Unset{}, nCount, place}; }

    TrackedBuffer(const TrackedBuffer& other, SourcePlace place = here())
        : TrackedBuffer(std::span<const T>(other.data(), other.size()), place) {}
    TrackedBuffer(TrackedBuffer&& other) noexcept
        : m_pValues(std::move(other.m_pValues)), m_nCount(std::exchange(other.m_nCount, 0)) {}
    TrackedBuffer& operator=(TrackedBuffer other) noexcept {
        std::swap(m_pValues, other.m_pValues);
        std::swap(m_nCount, other.m_nCount);
        return *this;
    }
    ~TrackedBuffer() {
        if (m_pValues) {
            MemTracker::instance().remove(m_pValues.get());
        }
    }

    /** Null when the buffer is empty. */
    T* data() { return m_pValues.get(); }
    const T* data() const { return m_pValues.get(); }
    size_t size() const { return m_nCount; }
    bool empty() const { return m_nCount == 0; }

    T* begin() { return data(); }
    T* end() { return data() + m_nCount; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_nCount; }
    T& operator[](size_t nIndex) { return m_pValues[nIndex]; }
    const T& operator[](size_t nIndex) const { return m_pValues[nIndex]; }

private:
    struct Unset {};

    TrackedBuffer(Unset, size_t nCount, SourcePlace place) : m_nCount(nCount) {
        if (nCount > 0) {
            m_pValues.reset(new T[nCount]);
            MemTracker::instance().add(m_pValues.get(), place);
        }
    }

    std::unique_ptr<T[]> m_pValues;
    size_t m_nCount = 0;
};
