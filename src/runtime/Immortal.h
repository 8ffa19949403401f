#pragma once

#include <cstddef>
#include <new>

/**
 * Process-wide state that is never destroyed, for use as a function's static variable. The host may call exit
 * while our threads still run, and they must not meet a destroyed lock.
 */
template <class T>
class Immortal {
public:
    Immortal() : m_pObject(new (m_aStorage) T()) {}
    Immortal(const Immortal&) = delete;
    Immortal& operator=(const Immortal&) = delete;

    T& operator*() { return *m_pObject; }
    T* operator->() { return m_pObject; }

private:
    alignas(T) std::byte m_aStorage[sizeof(T)];
    T* m_pObject;
};
