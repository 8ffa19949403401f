#include "imaging/AviRecorderMin.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>

extern "C" {
#include <libavutil/opt.h>
}

#include "runtime/FileDescriptor.h"
#include "runtime/Log.h"
#include "runtime/Paths.h"
#include "runtime/Text.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kNominalBitRate = 400000;
constexpr size_t kMaxKeptBytes = 8 * 1024 * 1024;
constexpr mode_t kNewFileMode = 0666;

constexpr uint8_t kStartCode[] = {0, 0, 1};
constexpr uint8_t kNalTypeMask = 0x1F;
constexpr uint8_t kNalSlice = 1;
constexpr uint8_t kNalIdrSlice = 5;
constexpr uint8_t kNalSequenceParameters = 7;

/** Whether decoding can begin here. A stream without IDR pictures marks such places by repeating its parameters. */
bool isKeyFrame(std::span<const uint8_t> packet) {
    for (auto it = packet.begin();;) {
        it = std::search(it, packet.end(), std::begin(kStartCode), std::end(kStartCode));
        if (packet.end() - it <= std::ssize(kStartCode)) {
            return false;
        }
        it += std::ssize(kStartCode);
        const uint8_t nType = *it & kNalTypeMask;
        if (nType == kNalSlice || nType == kNalIdrSlice || nType == kNalSequenceParameters) {
            return nType != kNalSlice;
        }
    }
}

bool fail(const char* szCall) {
    logError("Error : %s()", szCall);
    return false;
}

/**
 * The containers whose file plays up to its last packet also when the process dies before the file is finished,
 * each with the settings that this takes. No other is taken.
 */
struct Container {
    const char* szMuxer;
    const char* szMovFlags;  ///< Null for a muxer without them.
};

// Without fragments an MP4 or MOV file gets its index only at the end. Each packet is a fragment of its own, written
// when it is flushed, and the head waits for the first packet, which holds the stream's parameters.
constexpr const char* kOneFragmentEach = "frag_custom+empty_moov+delay_moov";
constexpr Container kContainers[] = {
    {"avi", nullptr}, {"mpegts", nullptr}, {"flv", nullptr}, {"mp4", kOneFragmentEach}, {"mov", kOneFragmentEach}};

const Container* containerOf(const AVOutputFormat* pFormat) {
    if (pFormat == nullptr) {
        return nullptr;
    }
    const auto it = std::find_if(std::begin(kContainers), std::end(kContainers), [pFormat](const Container& c) {
        return std::string_view(c.szMuxer) == pFormat->name;
    });
    return it == std::end(kContainers) ? nullptr : &*it;
}

/** The container and its stream. The disk is not touched yet. */
ffmpeg::OutputPtr describeOutput(const std::string& strPath, int nWidth, int nHeight, int nFrameRate) {
    const AVOutputFormat* pFormat = av_guess_format(nullptr, strPath.c_str(), nullptr);
    const Container* pContainer = containerOf(pFormat);
    AVFormatContext* pContext = nullptr;
    if (pContainer == nullptr || avformat_alloc_output_context2(&pContext, pFormat, nullptr, nullptr) < 0) {
        fail("avformat_alloc_output_context2");
        return nullptr;
    }
    ffmpeg::OutputPtr pOutput(pContext);
    pOutput->flush_packets = 1;
    if (pContainer->szMovFlags != nullptr &&
        av_opt_set(pOutput->priv_data, "movflags", pContainer->szMovFlags, 0) < 0) {
        fail("avformat_alloc_output_context2");
        return nullptr;
    }

    AVStream* pStream = avformat_new_stream(pOutput.get(), nullptr);
    if (pStream == nullptr) {
        fail("avformat_new_stream");
        return nullptr;
    }
    pStream->time_base = {1, nFrameRate};
    pStream->avg_frame_rate = pStream->r_frame_rate = {nFrameRate, 1};
    AVCodecParameters& video = *pStream->codecpar;
    video.codec_type = AVMEDIA_TYPE_VIDEO;
    video.codec_id = AV_CODEC_ID_H264;
    video.format = AV_PIX_FMT_YUV420P;
    video.bit_rate = kNominalBitRate;
    video.width = nWidth;
    video.height = nHeight;
    return pOutput;
}

/** Makes an empty file under the first free continuation name; empty when it cannot. */
std::string claimContinuation(const std::string& strFirstPath) {
    const std::string strExtension = fs::path(strFirstPath).extension();
    const std::string strStem = strFirstPath.substr(0, strFirstPath.size() - strExtension.size());
    for (int nPart = 1;; ++nPart) {
        std::string strPath = strStem + formatString("_%03d", nPart);
        strPath += strExtension;
        if (FileDescriptor(open(strPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode)).isOpen()) {
            return strPath;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
}

bool openLocalFile(AVFormatContext& output, const std::string& strPath) {
    // Opening a named pipe would block the processing thread for ever.
    std::error_code error;
    if (fs::exists(strPath, error) && !fs::is_regular_file(strPath, error)) {
        return false;
    }
    // Without the prefix FFmpeg would take "tcp://..." or "pipe:" for a protocol.
    return avio_open2(&output.pb, ("file:" + strPath).c_str(), AVIO_FLAG_WRITE, nullptr, nullptr) >= 0;
}

}  // namespace

bool AviRecorderMin::open(const std::string& strPath, int nWidth, int nHeight) {
    close();
    ffmpeg::OutputPtr pOutput = describeOutput(strPath, nWidth, nHeight, m_nFrameRate);
    return pOutput && start(std::move(pOutput), strPath);
}

bool AviRecorderMin::openContinuation(const std::string& strFirstPath, int nWidth, int nHeight) {
    close();
    ffmpeg::OutputPtr pOutput = describeOutput(strFirstPath, nWidth, nHeight, m_nFrameRate);
    return pOutput && start(std::move(pOutput), claimContinuation(strFirstPath));
}

bool AviRecorderMin::start(ffmpeg::OutputPtr pOutput, const std::string& strPath) {
    if (!openLocalFile(*pOutput, strPath)) {
        return fail("avio_open2");
    }
    const int nResult = avformat_write_header(pOutput.get(), nullptr);
    avio_flush(pOutput->pb);
    if (nResult < 0 || pOutput->pb->error < 0) {
        removeFile(strPath);
        return fail("avformat_write_header");
    }
    m_strFileName = strPath;
    m_pOutput = std::move(pOutput);
    m_frameDuration = {1, m_nFrameRate};
    m_nPacketCount = 0;
    m_nStoredCount = 0;
    m_bWriteFailed = false;
    return true;
}

void AviRecorderMin::writePacket(std::span<const uint8_t> packet) {
    if (packet.empty()) {
        return;
    }
    const bool bKeyFrame = isKeyFrame(packet);
    if (isOpen()) {
        if (m_nPacketCount == 0 && !bKeyFrame) {
            const std::span<const uint8_t> kept = m_vecKeptBytes;
            for (size_t nStart = 0; const size_t nEnd : m_vecKeptEnds) {
                store(kept.subspan(nStart, nEnd - nStart), m_nPacketCount == 0);
                nStart = nEnd;
            }
        }
        store(packet, bKeyFrame);
    }
    keep(packet, bKeyFrame);
}

void AviRecorderMin::store(std::span<const uint8_t> packet, bool bKeyFrame) {
    const ffmpeg::PacketPtr pPacket(av_packet_alloc());
    if (pPacket) {
        pPacket->data = const_cast<uint8_t*>(packet.data());
        pPacket->size = static_cast<int>(packet.size());
        pPacket->flags = bKeyFrame ? AV_PKT_FLAG_KEY : 0;
        pPacket->pts = pPacket->dts = m_nPacketCount;
        pPacket->duration = 1;
        av_packet_rescale_ts(pPacket.get(), m_frameDuration, m_pOutput->streams[0]->time_base);
    }
    // A muxer that holds packets back (to end a fragment or a cluster) is made to write each one at once.
    const bool bHoldsBack = (m_pOutput->oformat->flags & AVFMT_ALLOW_FLUSH) != 0;
    if (!pPacket || av_write_frame(m_pOutput.get(), pPacket.get()) < 0 ||
        (bHoldsBack && av_write_frame(m_pOutput.get(), nullptr) < 0)) {
        m_bWriteFailed = true;
        fail("av_write_frame");
    } else {
        ++m_nStoredCount;
    }
    ++m_nPacketCount;
    m_nByteCount += std::ssize(packet);
}

void AviRecorderMin::keep(std::span<const uint8_t> packet, bool bKeyFrame) {
    if (bKeyFrame) {
        m_vecKeptBytes.clear();
        m_vecKeptEnds.clear();
    } else if (m_vecKeptEnds.empty()) {
        return;
    }
    if (m_vecKeptBytes.size() + packet.size() > kMaxKeptBytes) {
        forgetStream();
    } else {
        m_vecKeptBytes.insert(m_vecKeptBytes.end(), packet.begin(), packet.end());
        m_vecKeptEnds.push_back(m_vecKeptBytes.size());
    }
}

void AviRecorderMin::forgetStream() {
    m_vecKeptBytes = {};
    m_vecKeptEnds = {};
}

bool AviRecorderMin::close() {
    if (!isOpen()) {
        return false;
    }
    const ffmpeg::OutputPtr pOutput = std::move(m_pOutput);
    m_nByteCount = 0;
    if (av_write_trailer(pOutput.get()) < 0 || avio_closep(&pOutput->pb) < 0) {
        return fail("av_write_trailer");
    }
    return !m_bWriteFailed;
}
