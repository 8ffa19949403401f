/*
 * Computes the raw frames of the scenes and the temperatures behind them. A place in the picture
 * gives tenths of a degree, and one curve turns those into samples. The renderer works out the
 * background once; for a live frame it copies that, adds the ball, then the noise, and seals the
 * result. The seal puts the frame number and a check sum into the lowest bits, from which a reader
 * can tell whether the samples belong together.
 */
#include "sim/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace sim {

namespace {

// Entry 0 stands for -40.0 degrees, so -15.0 degrees, or -150 tenths, is entry 250.
constexpr int kEntryAtZeroDegrees = 400;
constexpr int kFlatTenths = 250;
constexpr int kSquareReach = 10;
constexpr int kBallTenths = 750;
// Each frame takes its noise from another place in one table.
constexpr size_t kNoiseSlack = 4099;
constexpr size_t kSealSamples = 64;

int stillTenths(int nWidth, int nHeight, int nX, int nY) {
    struct Spot {
        int nX;
        int nY;
        int nCentreTenths;
        int nSquareTenths;
    };
    for (const Spot& spot :
         {Spot{nWidth * 3 / 4, nHeight / 4, 1200, 800}, Spot{nWidth / 4, nHeight * 3 / 4, -150, 50}}) {
        const int nDistance = std::max(std::abs(nX - spot.nX), std::abs(nY - spot.nY));
        if (nDistance <= kSquareReach) {
            return nDistance == 0 ? spot.nCentreTenths : spot.nSquareTenths;
        }
    }
    return 200 + 100 * nX / (nWidth - 1);
}

/** 1 between the two edges and 0 outside them, blurred as a lens would. */
double band(double fAt, double fFrom, double fTo, double fBlur = 0.008) {
    // An edge itself gives 0.5. With a blur of 0.008 the value goes from 0 at 0.004 outside it to
    // 1 at 0.004 inside.
    return std::clamp(std::min(fAt - fFrom, fTo - fAt) / fBlur + 0.5, 0.0, 1.0);
}

/** The room at a place given in fractions of the picture's width and height. */
int roomTenths(double fX, double fY) {
    const double fWall = 250 - 70 * fY + 15 * fX;
    const double fPanes =
        (band(fX, 0.10, 0.23) + band(fX, 0.25, 0.38)) * (band(fY, 0.12, 0.30) + band(fY, 0.325, 0.52));
    const double fRadiator = band(fX, 0.56, 0.91) * band(fY, 0.58, 0.88);
    const double fRibs = 210 + 50 * std::sin(fX * 180) - 330 * (fY - 0.58);
    const double fPipe = band(fY, 0.82, 0.845) * band(fX, -1, 0.56);
    const double fWarmAir = band(fX, 0.56, 0.91, 0.2) * band(fY, 0.3, 0.9, 0.5);
    return static_cast<int>(fWall - 120 * fPanes + fRibs * fRadiator + 150 * fPipe + 45 * fWarmAir);
}

int ballTenths(uint32_t nFrame) {
    return kBallTenths + static_cast<int>(100 * std::sin(nFrame * 0.02));
}

int backgroundTenths(const Renderer::Subject& subject, int nX, int nY) {
    if (subject.scene == Scene::Live) {
        return roomTenths(static_cast<double>(nX) / subject.nWidth, static_cast<double>(nY) / subject.nHeight);
    }
    return subject.scene == Scene::Still ? stillTenths(subject.nWidth, subject.nHeight, nX, nY) : kFlatTenths;
}

/** Covers every bit but those of the seal, and changes when samples change places. */
uint32_t checkSum(std::span<const int16_t> samples, uint32_t nFrame) {
    constexpr size_t kStep = sizeof(uint64_t) / sizeof(int16_t);
    // The seal is written after the sum is taken, so the sum leaves out the lowest bit of the
    // samples that carry it. Otherwise a sealed frame would not match.
    constexpr uint64_t kWithoutSeal = 0xFFFEFFFEFFFEFFFE;
    constexpr uint64_t kMixer = 0x9E3779B97F4A7C15;
    uint64_t nSum = nFrame + 1ULL;
    uint64_t nSumOfSums = 0;
    for (size_t nAt = 0; nAt + kStep <= samples.size(); nAt += kStep) {
        uint64_t nWord = 0;
        std::memcpy(&nWord, &samples[nAt], sizeof nWord);
        nSum += nAt < kSealSamples ? nWord & kWithoutSeal : nWord;
        // Adding up the running sums makes the order count: for frame 0 the words 2 and 4 give 3 +
        // 7 = 10, but 4 and 2 give 5 + 7 = 12.
        nSumOfSums += nSum;
    }
    return static_cast<uint32_t>((nSum * kMixer + nSumOfSums) * kMixer >> 32);
}

void seal(std::span<int16_t> samples, uint32_t nFrame) {
    // The number takes samples 0 to 31 and the check sum samples 32 to 63, lowest bit first. Frame
    // 5 has its bits in samples 0 and 2.
    const uint64_t nSeal = uint64_t{checkSum(samples, nFrame)} << 32 | nFrame;
    for (size_t nBit = 0; nBit < kSealSamples; ++nBit) {
        samples[nBit] = static_cast<int16_t>((samples[nBit] & ~1) | static_cast<int>(nSeal >> nBit & 1));
    }
}

}  // namespace

double stillTemperature(int nWidth, int nHeight, int nX, int nY) {
    return stillTenths(nWidth, nHeight, nX, nY) / 10.0;
}

double roomTemperature(int nWidth, int nHeight, int nX, int nY) {
    return backgroundTenths({Scene::Live, nWidth, nHeight}, nX, nY) / 10.0;
}

double ballTemperature(uint32_t nFrame) {
    return ballTenths(nFrame) / 10.0;
}

std::optional<uint32_t> wholeFrameNumber(std::span<const int16_t> samples) {
    if (samples.size() < kSealSamples) {
        return std::nullopt;
    }
    uint64_t nSeal = 0;
    for (size_t nBit = 0; nBit < kSealSamples; ++nBit) {
        nSeal |= static_cast<uint64_t>(samples[nBit] & 1) << nBit;
    }
    const auto nFrame = static_cast<uint32_t>(nSeal);
    return nSeal >> 32 == checkSum(samples, nFrame) ? std::optional(nFrame) : std::nullopt;
}

std::vector<int16_t> makeCurve(int nRange, int nGear, int nEntries) {
    using Limits = std::numeric_limits<int16_t>;
    const int64_t nFirst = -3000 + 350 * int64_t{nRange} + 200 * int64_t{nGear};
    const int64_t nBendPercent = 70 - 5 * int64_t{nRange};
    std::vector<int16_t> vecCurve(nEntries);
    for (int64_t nAt = 0; nAt < nEntries; ++nAt) {
        // In range 0 and gear 1, entry 400 is -2800 + 800 + 9 = -1991. The bend divides by the
        // full length whatever nEntries is, so a shorter curve is the beginning of a longer one.
        const int64_t nValue = nFirst + 2 * nAt + nBendPercent * nAt * nAt / (100 * kCurveEntries);
        vecCurve[nAt] = static_cast<int16_t>(std::clamp<int64_t>(nValue, Limits::min(), Limits::max()));
    }
    return vecCurve;
}

Renderer::Renderer(const Subject& subject) : m_subject(subject), m_vecCurve(makeCurve(subject.nRange, subject.nGear)) {
    m_vecBackground.reserve(subject.nWidth * subject.nHeight);
    for (int nY = 0; nY < subject.nHeight; ++nY) {
        for (int nX = 0; nX < subject.nWidth; ++nX) {
            m_vecBackground.push_back(rawValue(backgroundTenths(subject, nX, nY)));
        }
    }
    if (subject.scene == Scene::Live) {
        std::minstd_rand random;
        // The slack leaves room for a whole frame of noise from the highest offset that addNoise
        // picks.
        m_vecNoise.resize(m_vecBackground.size() + kNoiseSlack);
        for (int16_t& nNoise : m_vecNoise) {
            const auto nBits = static_cast<int>(random());
            // The difference of two numbers from 0 to 3 lies between -3 and 3.
            nNoise = static_cast<int16_t>((nBits >> 8 & 3) - (nBits >> 16 & 3));
        }
    }
}

std::span<const int16_t> Renderer::render(uint32_t nFrame) {
    if (m_subject.scene != Scene::Live) {
        return m_vecBackground;
    }
    // Starts from a fresh copy, or the ball would leave a trail and the noise would pile up.
    m_vecFrame = m_vecBackground;
    addBall(nFrame);
    addNoise(nFrame);
    seal(m_vecFrame, nFrame);
    return m_vecFrame;
}

int16_t Renderer::rawValue(int nTenths) const {
    return m_vecCurve[nTenths + kEntryAtZeroDegrees];
}

void Renderer::addBall(uint32_t nFrame) {
    const int nRadius = m_subject.nHeight / 7;
    const auto nCentreX = static_cast<int>(m_subject.nWidth * (0.5 + 0.35 * std::sin(nFrame * 0.031)));
    // Nothing clips the ball, so its path has to keep it inside: at 480 rows the centre moves
    // between rows 81 and 350, and a radius of 68 reaches rows 13 to 418.
    const auto nCentreY = static_cast<int>(m_subject.nHeight * (0.45 + 0.28 * std::sin(nFrame * 0.047)));
    const int nPeak = rawValue(ballTenths(nFrame));
    const float fPerArea = 1.0F / static_cast<float>(nRadius * nRadius);
    for (int nY = -nRadius; nY <= nRadius; ++nY) {
        int16_t* pCentre = &m_vecFrame[(nCentreY + nY) * m_subject.nWidth + nCentreX];
        for (int nX = -nRadius; nX <= nRadius; ++nX) {
            // 1 at the centre and 0 from the rim outwards. Its square is the share of the way to
            // the peak: at half the radius 0.75 squared, about 56 percent.
            const float fNear = static_cast<float>(std::max(0, nRadius * nRadius - nX * nX - nY * nY)) * fPerArea;
            const auto nHeat = static_cast<int>(static_cast<float>(nPeak - pCentre[nX]) * fNear * fNear);
            pCentre[nX] = static_cast<int16_t>(pCentre[nX] + nHeat);
        }
    }
}

void Renderer::addNoise(uint32_t nFrame) {
    // Frame 3 starts at 4629 % 4099 = 530. The two numbers have no common factor, so an offset
    // returns after 4099 frames.
    const auto noise = m_vecNoise.begin() + static_cast<ptrdiff_t>(nFrame * size_t{1543} % kNoiseSlack);
    std::transform(m_vecFrame.begin(), m_vecFrame.end(), noise, m_vecFrame.begin(),
                   [](int16_t nSample, int16_t nNoise) { return static_cast<int16_t>(nSample + nNoise); });
}

}  // namespace sim
