#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Ffmpeg.h"

/**
 * Stores a camera's H.264 packets as they are, in the container that the file name's extension names; only
 * containers that keep what was written when the process dies are taken. Used by the processing thread only.
 *
 * A packet can be decoded only after all packets since the last key frame, so the recorder keeps those and
 * begins a file with them. Each packet is handed to the system at once: a file cut short by a crash or a full
 * disk lacks its index but plays up to there.
 */
class AviRecorderMin {
public:
    AviRecorderMin() = default;
    AviRecorderMin(const AviRecorderMin&) = delete;
    AviRecorderMin& operator=(const AviRecorderMin&) = delete;
    ~AviRecorderMin() { close(); }

    /** For the files opened from now on. */
    void setFrameRate(int nFrameRate) { m_nFrameRate = nFrameRate; }

    /** Finishes an open file and starts one at `strPath`, always a local file, in place of any that is there. */
    bool open(const std::string& strPath, int nWidth, int nHeight);
    /** As `open`, but for "name.avi" it takes the first of "name_001.avi", "name_002.avi"... that is free. */
    bool openContinuation(const std::string& strFirstPath, int nWidth, int nHeight);

    /** To be given every packet of the stream, also while no file is open. */
    void writePacket(std::span<const uint8_t> packet);
    /** The stream has ended: what was kept of it must not begin a recording of the next one. */
    void forgetStream();

    /** False when no file was open, or when any part of it could not be written. It is closed all the same. */
    bool close();

    bool isOpen() const { return m_pOutput != nullptr; }
    /** Of the file opened last. */
    const std::string& fileName() const { return m_strFileName; }
    /** The bytes of video handed to the open file; 0 when there is none. */
    int64_t byteCount() const { return m_nByteCount; }
    /** The packets that the open file, or the last one that was opened, took. */
    int64_t storedCount() const { return m_nStoredCount; }

private:
    bool start(ffmpeg::OutputPtr pOutput, const std::string& strPath);
    void store(std::span<const uint8_t> packet, bool bKeyFrame);
    void keep(std::span<const uint8_t> packet, bool bKeyFrame);

    int m_nFrameRate = 25;
    std::string m_strFileName;
    ffmpeg::OutputPtr m_pOutput;
    AVRational m_frameDuration{};
    int64_t m_nPacketCount = 0;  ///< Also those that could not be written: they take their time all the same.
    int64_t m_nStoredCount = 0;
    int64_t m_nByteCount = 0;
    bool m_bWriteFailed = false;

    /** The packets since the last key frame one after the other, and where each ends. Their memory is reused. */
    std::vector<uint8_t> m_vecKeptBytes;
    std::vector<size_t> m_vecKeptEnds;
};
