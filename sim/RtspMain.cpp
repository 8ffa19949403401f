// vantrel-sim-rtsp TYPE ADDRESS SCENE PARENT WIDTH HEIGHT: the child process behind RtspProcess. The pictures have the
// model's size where WIDTH and HEIGHT are 0. It writes one byte to its standard output when it listens and then serves
// until it is killed.

#include <gst/app/gstappsrc.h>
#include <gst/rtsp-server/rtsp-server.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "sim/Model.h"
#include "sim/Scene.h"

namespace {

constexpr int kFrameRate = 25;
constexpr int kFramesPerKeyFrame = 12;
// The video is white-hot between these entries of the curve: 0 and 80 degrees.
constexpr int kBlackEntry = 400;
constexpr int kWhiteEntry = 1200;
constexpr int kVideoBlack = 16;
constexpr int kVideoWhite = 235;
constexpr uint8_t kNoColour = 128;

/** The pictures of one client. Each client has its own encoder, so that its stream begins with a key frame. */
class Video {
public:
    explicit Video(const sim::Renderer::Subject& subject) : m_renderer(subject) {
        const std::vector<int16_t> vecCurve = sim::makeCurve(subject.nRange, subject.nGear);
        m_nBlack = vecCurve[kBlackEntry];
        m_fGain = float{kVideoWhite - kVideoBlack} / static_cast<float>(vecCurve[kWhiteEntry] - m_nBlack);
    }

    void pushPicture(GstAppSrc* pSource) {
        const std::span<const int16_t> samples = m_renderer.render(m_nFrame);
        m_vecPicture.resize(samples.size() * 3 / 2, kNoColour);
        std::transform(samples.begin(), samples.end(), m_vecPicture.begin(), [this](int16_t nSample) {
            const auto nLevel = static_cast<int>(static_cast<float>(nSample - m_nBlack) * m_fGain);
            return static_cast<uint8_t>(std::clamp(kVideoBlack + nLevel, kVideoBlack, kVideoWhite));
        });
        GstBuffer* pBuffer = gst_buffer_new_memdup(m_vecPicture.data(), m_vecPicture.size());
        GST_BUFFER_DURATION(pBuffer) = GST_SECOND / kFrameRate;
        GST_BUFFER_PTS(pBuffer) = m_nFrame++ * GST_BUFFER_DURATION(pBuffer);
        gst_app_src_push_buffer(pSource, pBuffer);
    }

private:
    sim::Renderer m_renderer;
    int m_nBlack;
    float m_fGain;
    std::vector<uint8_t> m_vecPicture;
    uint32_t m_nFrame = 0;
};

void attachVideo(GstRTSPMediaFactory* /*pFactory*/, GstRTSPMedia* pMedia, gpointer pFirstVideo) {
    GstElement* pBin = gst_rtsp_media_get_element(pMedia);
    GstElement* pSource = gst_bin_get_by_name(GST_BIN(pBin), "source");
    GstAppSrcCallbacks callbacks{};
    callbacks.need_data = [](GstAppSrc* pHungry, guint, gpointer pVideo) {
        static_cast<Video*>(pVideo)->pushPicture(pHungry);
    };
    gst_app_src_set_callbacks(GST_APP_SRC(pSource), &callbacks,
                              std::make_unique<Video>(*static_cast<const Video*>(pFirstVideo)).release(),
                              [](gpointer pVideo) { std::default_delete<Video>()(static_cast<Video*>(pVideo)); });
    gst_object_unref(pSource);
    gst_object_unref(pBin);
}

std::string pipelineText(int nWidth, int nHeight) {
    return "( appsrc name=source format=time caps=video/x-raw,format=I420,width=" + std::to_string(nWidth) +
           ",height=" + std::to_string(nHeight) + ",framerate=" + std::to_string(kFrameRate) +
           "/1 ! x264enc speed-preset=ultrafast tune=zerolatency threads=1 bitrate=1500 key-int-max=" +
           std::to_string(kFramesPerKeyFrame) + " ! rtph264pay name=pay0 pt=96 config-interval=-1 )";
}

/** Loading them now spares the first client a wait that could outlast its time limit. */
bool loadPlugins() {
    for (const char* pName : {"app", "x264", "rtp", "rtpmanager", "udp", "coreelements"}) {
        if (gst_plugin_load_by_name(pName) == nullptr) {
            std::fprintf(stderr, "The GStreamer plugin \"%s\" is not installed.\n", pName);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc != 7 || getppid() != std::atoi(argv[4])) {
        return EXIT_FAILURE;
    }
    const sim::Model& model = sim::modelOf(std::atoi(argv[1]));
    const int nWidth = std::atoi(argv[5]) > 0 ? std::atoi(argv[5]) : model.nWidth;
    const int nHeight = std::atoi(argv[6]) > 0 ? std::atoi(argv[6]) : model.nHeight;
    Video firstVideo({static_cast<sim::Scene>(std::atoi(argv[3])), nWidth, nHeight});
    gst_init(nullptr, nullptr);

    GstRTSPMediaFactory* pFactory = gst_rtsp_media_factory_new();
    gst_rtsp_media_factory_set_launch(pFactory, pipelineText(nWidth, nHeight).c_str());
    g_signal_connect(pFactory, "media-configure", G_CALLBACK(attachVideo), &firstVideo);

    GstRTSPServer* pServer = gst_rtsp_server_new();
    gst_rtsp_server_set_address(pServer, argv[2]);
    gst_rtsp_server_set_service(pServer, std::to_string(model.port(sim::Channel::Rtsp)).c_str());
    gst_rtsp_mount_points_add_factory(gst_rtsp_server_get_mount_points(pServer), std::string(model.rtspPath()).c_str(),
                                      pFactory);
    if (!loadPlugins() || gst_rtsp_server_attach(pServer, nullptr) == 0 || write(STDOUT_FILENO, "\n", 1) != 1) {
        return EXIT_FAILURE;
    }

    // Otherwise a client that vanished without a goodbye would keep its encoder running.
    g_timeout_add_seconds(
        2,
        [](gpointer pPool) -> gboolean {
            gst_rtsp_session_pool_cleanup(static_cast<GstRTSPSessionPool*>(pPool));
            return G_SOURCE_CONTINUE;
        },
        gst_rtsp_server_get_session_pool(pServer));
    g_main_loop_run(g_main_loop_new(nullptr, FALSE));
    return EXIT_SUCCESS;
}
