// The work done on every raw frame, at 640x480 on one thread, as a ratio to OpenCV doing a like job in the same
// run. Fails when a ratio is above its limit.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <vector>

#include "analysis/RealTimeMeasure.h"
#include "imaging/MapperVariants.h"
#include "imaging/RawScans.h"

namespace {

// Each sample buffer, matrix and view below takes its size from these two, in row order.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr size_t kPixels = kWidth * kHeight;

// Each limit is the highest allowed quotient of our time to OpenCV's. With 0.8, a picture that
// costs OpenCV 1000 microseconds may cost a mapper 800.
constexpr double kPictureLimit = 0.8;
constexpr double kExtremeLimit = 1.0;
constexpr double kMatrixLimit = 1.0;

using Work = std::function<void()>;

struct Scene {
    const char* szName;
    /** Raw levels from the top left corner to the bottom right one, and of a round object above those. */
    double fSlope;
    double fObject;
    // Standard deviation in raw levels, since it scales a normal distribution of unit width.
    double fNoise;
};

// With slope, object and noise all 0, the last scene holds 2000 in every pixel, so the jobs also
// meet a frame whose minimum and maximum are equal.
constexpr Scene kScenes[] = {
    {"a person in a room", 300, 500, 6},
    {"a furnace", 3000, 12000, 20},
    {"a clipped sky", 0, 0, 0},
};

// The fixed seed gives every run the same samples, so ratios can be compared between runs.
std::vector<int16_t> samplesOf(const Scene& scene) {
    std::mt19937 generator(1);
    std::normal_distribution<double> noise;
    std::vector<int16_t> vecSamples;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double fSlope = scene.fSlope * (x + y) / (kWidth + kHeight);
            // A bell shape centred on column 400, row 200. At 90 pixels from there exp(-1) leaves
            // about 37% of fObject, so the furnace's 12000 falls to about 4415.
            const double fObject = scene.fObject * std::exp(-std::pow(std::hypot(x - 400, y - 200) / 90, 2));
            // The sum has to stay within int16_t. At the furnace's centre it is 2000 + 3000 * 600
            // / 1120 + 12000, about 15607 before noise, well below 32767.
            vecSamples.push_back(static_cast<int16_t>(2000 + fSlope + fObject + scene.fNoise * noise(generator)));
        }
    }
    return vecSamples;
}

/** Processor time of this thread, which does not count the time that other programs get. */
double microsecondsOf(const Work& fnWork) {
    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    fnWork();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    // The nanosecond difference may be negative, which the seconds make up for: from 1.9 s to 2.1
    // s is 1e6 - 8e5 = 200000 microseconds.
    return static_cast<double>(end.tv_sec - start.tv_sec) * 1e6 +
           static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e3;
}

/** Times the jobs of one scene and prints a line for each. */
class SceneBench {
public:
    explicit SceneBench(const Scene& scene) : m_vecSamples(samplesOf(scene)) {}

    // A missed limit does not end the run, so the table is complete even when the result is false.
    bool run() {
        comparePicture<Y16ToY8Mapper>("Y16ToY8Mapper, mixed", MapMode::Mixed);
        comparePicture<Y16ToY8Mapper>("Y16ToY8Mapper, equalised", MapMode::Equalized);
        comparePicture<Y16ToY8MapperNet>("Y16ToY8MapperNet", MapMode::Mixed);
        comparePicture<Y16ToY8MapperKT12A>("Y16ToY8MapperKT12A", MapMode::Mixed);
        comparePicture<Y16ToY8MapperNET384x288NOCLIPHS>("Y16ToY8MapperNET384x288NOCLIPHS", MapMode::Mixed);
        comparePicture<Y16ToY8MapperNet800x600>("Y16ToY8MapperNet800x600", MapMode::Mixed);
        comparePicture<Y16ToY8MapperNet800x600HS>("Y16ToY8MapperNet800x600HS", MapMode::Mixed);
        compareExtreme("maximum with position", findMaximum);
        compareExtreme("minimum with position", findMinimum);
        compareMatrix();
        return m_bAllMet;
    }

private:
    /** The two take turns, so that they meet the same load, and the best time of each counts. */
    void compare(const char* szName, double fLimit, const Work& fnOurs, const Work& fnOpenCv) {
        constexpr int kRounds = 300;
        // Starting at infinity lets the first round's time replace it.
        double fOurs = HUGE_VAL;
        double fOpenCv = HUGE_VAL;
        for (int nRound = 0; nRound < kRounds; ++nRound) {
            fOurs = std::min(fOurs, microsecondsOf(fnOurs));
            fOpenCv = std::min(fOpenCv, microsecondsOf(fnOpenCv));
        }
        const bool bMet = fOurs <= fLimit * fOpenCv;
        std::printf("  %-32s %7.0f %7.0f %7.2f %7.2f%s\n", szName, fOurs, fOpenCv, fOurs / fOpenCv, fLimit,
                    bMet ? "" : "  TOO SLOW");
        m_bAllMet = m_bAllMet && bMet;
    }

    // The results are members so that OpenCV allocates them in the first round and reuses them
    // later. The best time then holds no allocation of theirs.
    void openCvPicture() {
        cv::normalize(m_raw, m_levels, 0, 255, cv::NORM_MINMAX, CV_8U);
        cv::equalizeHist(m_levels, m_equalized);
        cv::applyColorMap(m_equalized, m_picture, cv::COLORMAP_JET);
    }

    template <class Mapper>
    void comparePicture(const char* szName, MapMode mode) {
        // Mapper and output buffer are made once, outside the timed work, and serve all rounds.
        Mapper mapper;
        std::vector<uint8_t> vecPicture(kPixels * kBytesPerPixel);
        const auto map = [&] {
            mapper.convertToRgb24(vecPicture, m_vecSamples, ZV_KTR_PALETTE_IRON, 50, 50, static_cast<int>(mode));
        };
        compare(szName, kPictureLimit, map, [this] { openCvPicture(); });
    }

    void compareExtreme(const char* szName, PixelPosition (*fnFind)(const RawFrameView&, TempRectInfo)) {
        const RawFrameView frame{m_vecSamples, kWidth, kHeight};
        // Storing the result in a volatile keeps the compiler from dropping the search as unused.
        volatile int16_t nColumn = 0;
        const auto minMaxLoc = [this] {
            cv::Point lowest;
            cv::Point highest;
            cv::minMaxLoc(m_raw, nullptr, nullptr, &lowest, &highest);
        };
        compare(
            szName, kExtremeLimit, [&] { nColumn = fnFind(frame, frame.whole()).x; }, minMaxLoc);
    }

    /** With the work of taking the frame in, as for every frame of a stream. */
    void compareMatrix() {
        std::vector<int16_t> vecCurve(6000);
        for (size_t nEntry = 0; nEntry < vecCurve.size(); ++nEntry) {
            // The largest entry is 3 * 5999 = 17997, which still fits int16_t.
            vecCurve[nEntry] = static_cast<int16_t>(3 * nEntry);
        }
        ZFileAnalysis::RawFrame frame{kWidth, kHeight, m_vecSamples, vecCurve};
        frame.params.emiss = 95;
        ZFileAnalysis::RealTimeMeasure measure;
        std::vector<float> vecMatrix(kPixels);
        const auto fillMatrix = [&] {
            const bool bFilled =
                measure.refreshRealTimeMeasureParam(frame) && measure.getRealTimeImageTemperature(vecMatrix);
            // A matrix that could not be filled fails the benchmark, however quick the attempt
            // was.
            m_bAllMet = m_bAllMet && bFilled;
        };
        compare("temperature matrix", kMatrixLimit, fillMatrix, [this] { openCvPicture(); });
    }

    std::vector<int16_t> m_vecSamples;
    // This header points at the samples without copying them, so m_vecSamples must be declared
    // first and never be resized. A copied SceneBench would still point into the original's
    // samples.
    cv::Mat m_raw{kHeight, kWidth, CV_16S, m_vecSamples.data()};
    cv::Mat m_levels;
    cv::Mat m_equalized;
    cv::Mat m_picture;
    bool m_bAllMet = true;
};

}  // namespace

int main() {
    // Keeps OpenCV on the calling thread. microsecondsOf reads only that thread's clock and would
    // miss work done by helpers.
    cv::setNumThreads(0);
    std::puts("Microseconds of processor time. OpenCV runs minMaxLoc against the maximum and the minimum,");
    std::puts("and normalize + equalizeHist + applyColorMap against the rest.");
    bool bAllMet = true;
    for (const Scene& scene : kScenes) {
        std::printf("\n%-34s %7s %7s %7s %7s\n", scene.szName, "ours", "OpenCV", "ratio", "limit");
        // run() stands on the left of && so that a scene is still measured after an earlier one
        // has failed.
        bAllMet = SceneBench(scene).run() && bAllMet;
    }
    return bAllMet ? EXIT_SUCCESS : EXIT_FAILURE;
}
