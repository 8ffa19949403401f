#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sim {

/** What a camera looks at. Everything in it is a black body. */
enum class Scene {
    /**
     * The same in every frame and free of noise: 20.0 degrees in the left column rising to 30.0 in the right one, a
     * square of 80.0 around one pixel of 120.0 at (3w/4, h/4), and a square of 5.0 around one pixel of -15.0 at
     * (w/4, 3h/4). The squares reach 10 pixels to each side. Its raw values lie on both sides of 0.
     */
    Still,
    /** 25.0 degrees everywhere. */
    Flat,
    /** A room with a window, a radiator, sensor noise and a moving hot ball. Frames are sealed: `wholeFrameNumber`. */
    Live,
};

/** Degrees Celsius at a pixel of `Scene::Still`. */
double stillTemperature(int nWidth, int nHeight, int nX, int nY);

/** Degrees Celsius at a pixel of `Scene::Live` without noise and ball. The ball never reaches the outer columns. */
double roomTemperature(int nWidth, int nHeight, int nX, int nY);

/** Degrees Celsius at the centre of the ball, the hottest point of that frame of `Scene::Live`, without noise. */
double ballTemperature(uint32_t nFrame);

/**
 * The number of a frame of `Scene::Live`, or nothing when the samples are not exactly those of one frame. It needs no
 * camera: the lowest bits of the first 64 samples hold the number and a check sum.
 */
std::optional<uint32_t> wholeFrameNumber(std::span<const int16_t> samples);

inline constexpr int kCurveEntries = 12288;

/**
 * Entry i is the raw value of a black body at -40 + i/10 degrees Celsius. The curve bends upward and rises by at least
 * 2 an entry; those of two ranges or gears differ by more than 2 degrees.
 */
std::vector<int16_t> makeCurve(int nRange, int nGear, int nEntries = kCurveEntries);

/** Turns a scene into raw values through one curve. What does not move is worked out once. */
class Renderer {
public:
    struct Subject {
        Scene scene = Scene::Still;
        int nWidth = 0;
        int nHeight = 0;
        int nRange = 0;
        int nGear = 1;

        bool operator==(const Subject&) const = default;
    };

    explicit Renderer(const Subject& subject);

    const Subject& subject() const { return m_subject; }
    /** The samples, row by row; valid until the next call. */
    std::span<const int16_t> render(uint32_t nFrame);

private:
    int16_t rawValue(int nTenths) const;
    void addBall(uint32_t nFrame);
    void addNoise(uint32_t nFrame);

    Subject m_subject;
    std::vector<int16_t> m_vecCurve;
    std::vector<int16_t> m_vecBackground;
    std::vector<int16_t> m_vecNoise;
    std::vector<int16_t> m_vecFrame;
};

}  // namespace sim
