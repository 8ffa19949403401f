#pragma once

#include <unistd.h>

#include <utility>

/** Owns one descriptor of a file, socket or event; -1 stands for none. */
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int nFd) : m_nFd(nFd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_nFd(std::exchange(other.m_nFd, -1)) {}
    FileDescriptor& operator=(FileDescriptor other) noexcept {
        std::swap(m_nFd, other.m_nFd);
        return *this;
    }
    ~FileDescriptor() {
        if (isOpen()) {
            close(m_nFd);
        }
    }

    bool isOpen() const { return m_nFd >= 0; }
    int get() const { return m_nFd; }

private:
    int m_nFd = -1;
};
