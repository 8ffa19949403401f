// A process connects to its display once, so each test of a display runs in a process of its own.

#include <gmock/gmock.h>

#include <atomic>
#include <climits>
#include <thread>

#include "imaging/RgbDataDecorator.h"
#include "support/FreshProcess.h"
#include "support/Support.h"
#include "support/XServer.h"

namespace {

using support::countInLog;
using support::waitUntil;
using support::XServer;
using testing::AllOf;
using testing::ElementsAre;
using testing::Ge;
using testing::Le;

// Must stay equal to the bytes 40 30 20 that Picture fills itself with, in BGR order. Otherwise
// boxOf() would take the whole blank picture for drawn on.
constexpr uint32_t kBackground = 0x203040;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kOrangeRed = 0xFF4500;
constexpr uint32_t kGreen = 0x008000;
constexpr const char* kCreateFailed = "sf::RenderTexture create failed.";

/** Under a sanitizer on a loaded machine the graphics driver takes long to load. */
constexpr std::chrono::seconds kFirstDrawingLimit{80};

// The positions matter to the tests below: the hottest point at (100, 60), the coldest at (250,
// 120). Both lie far enough from the edges for their labels to go to the right.
constexpr AnalyserMarkers kMarkers{{100, 60, 36.8F}, {250, 120, -5.2F}, 21.5F};
// Draws an outline around 40, 30, 300 x 150 together with crosses, labels and summary. As the
// tests show, a first value of 1 leaves out the outline and 0 everything, the second is the show
// type, and a last value of 0 turns the labels off.
constexpr RectAnalyserInfo kEverything{2, 6, 40, 30, 300, 150, 1};

/** Left, top, right and bottom, all included. */
using Box = std::array<int, 4>;
// Also the start value of the search in boxOf(): any pixel found is smaller than INT_MAX and
// larger than -1, so the first one replaces all four sides.
constexpr Box kNowhere{INT_MAX, INT_MAX, -1, -1};

// A picture of one colour with three bytes per pixel and no padding between rows, the layout that
// drawRectAnalyser() is given.
struct Picture {
    explicit Picture(int nPictureWidth = 384, int nPictureHeight = 288)
        : nWidth(nPictureWidth), nHeight(nPictureHeight) {
        for (int nPixel = 0; nPixel < nWidth * nHeight; ++nPixel) {
            vecBytes.insert(vecBytes.end(), {0x40, 0x30, 0x20});
        }
    }

    /** 0xRRGGBB */
    uint32_t at(int x, int y) const {
        // The bytes lie as blue, green, red and are turned round here. The position is not
        // checked, so it must lie inside the picture.
        const uint8_t* pPixel = &vecBytes[(y * nWidth + x) * 3];
        return pPixel[2] << 16 | pPixel[1] << 8 | pPixel[0];
    }

    /** Around the pixels of that colour, or around all that were drawn on. */
    Box boxOf(std::optional<uint32_t> nColour = {}, int nFromRow = 0) const {
        // Rows are visited downwards, so the latest y with a match is the bottom. Starting at a
        // later row leaves out what is drawn above, which is how the summary is measured apart
        // from the outline and the crosses.
        Box box = kNowhere;
        for (int y = nFromRow; y < nHeight; ++y) {
            for (int x = 0; x < nWidth; ++x) {
                if (nColour ? at(x, y) == *nColour : at(x, y) != kBackground) {
                    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), y};
                }
            }
        }
        return box;
    }

    bool isUntouched() const { return boxOf() == kNowhere; }

    int nWidth;
    int nHeight;
    std::vector<uint8_t> vecBytes;
};

// Starts with everything switched on and the raw stream type, because the other stream types get
// no overlays at all. A test then takes away what it does not want to see.
struct RawStreamDecorator : RgbDataDecorator {
    explicit RawStreamDecorator(const RectAnalyserInfo& analyser = kEverything) {
        setStreamType(ZV_KTR_STREAM_RAW);
        setRectAnalyserInfo(analyser);
        setMarkers(kMarkers);
    }

    // The picture is taken by value, so the caller's blank stays clean and can be drawn on again.
    Picture draw(Picture picture = Picture()) {
        drawRectAnalyser(picture.vecBytes, picture.nWidth, picture.nHeight);
        return picture;
    }

    /** On a loaded machine the first frames may go without overlays. */
    Picture drawUntilShown(const Picture& blank = Picture()) {
        Picture picture = blank;
        // Each attempt starts from the blank again and the first picture with anything on it is
        // kept. The bar of the palette would satisfy this too, so it must be off when overlays are
        // awaited. After the time limit the test fails but still goes on with the last picture.
        EXPECT_TRUE(waitUntil([&] { return !(picture = draw(blank)).isUntouched(); }, kFirstDrawingLimit));
        return picture;
    }
};

TEST(PaletteBar, ShowsThePaletteHottestOnTopWithoutADisplay) {
    RawStreamDecorator decorator;
    // With this stream type there are no overlays, so the bar is the only thing that can be drawn
    // and no display is needed.
    decorator.setStreamType(ZV_KTR_STREAM_H264);
    decorator.setShowPaletteInfo({1, ZV_KTR_BAR_RIGHT, 5, {}, 10});
    decorator.setPaletteIndex(ZV_KTR_PALETTE_BLUE_RED);
    const Picture picture = decorator.draw();
    // Each of the 256 colours takes one row, centred: (288 - 256) / 2 = 16, so the rows are 16 to
    // 271. On the right, with a margin of 5 and a width of 10, the columns start at 384 - 5 - 10 =
    // 369.
    EXPECT_EQ(picture.boxOf(0xA40001), (Box{369, 16, 378, 16}));
    EXPECT_EQ(picture.boxOf(0x0032E7), (Box{369, 271, 378, 271}));

    // An unknown palette means no bar, whereas the conversion of pictures falls back to white hot.
    for (const int nPalette : {-1, 9, INT_MAX}) {
        decorator.setPaletteIndex(nPalette);
        EXPECT_TRUE(decorator.draw().isUntouched());
    }
}

TEST(PaletteBar, IsDrawnOnlyWhereItFitsWhole) {
    // The values are the switch, the side, the margin, the bar's limits and its width. A margin of
    // 375 with a width of 10 needs 385 of 384 columns. The INT_MAX and INT_MIN rows have sums that
    // do not fit an int, so the fit cannot be found by plain addition.
    const std::pair<ShowPaletteInfo, Box> kCases[] = {
        {{1, 1, 5, {}, 10}, {369, 16, 378, 271}},
        {{1, 0, 5, {}, 30}, {5, 16, 34, 271}},
        {{1, 1, 0, {}, 384}, {0, 16, 383, 271}},
        {{2, 1, 5, {}, 10}, kNowhere},
        {{1, 2, 5, {}, 10}, kNowhere},
        {{1, 0, 375, {}, 10}, kNowhere},
        {{1, 1, -1, {}, 10}, kNowhere},
        {{1, 1, 5, {}, -10}, kNowhere},
        {{1, 1, INT_MAX, {}, INT_MAX}, kNowhere},
        {{1, 0, INT_MIN, {}, INT_MIN}, kNowhere},
    };
    RawStreamDecorator decorator(kDefaultRectAnalyserInfo);
    for (const auto& [bar, box] : kCases) {
        decorator.setShowPaletteInfo(bar);
        EXPECT_EQ(decorator.draw().boxOf(), box);
        // A picture of 255 rows is one too low for the 256 colours, so even the bars that fit its
        // width are left out.
        EXPECT_TRUE(decorator.draw(Picture(384, 255)).isUntouched());
    }
}

class Overlays : public testing::Test {
protected:
    Overlays() {
        // The test's own process makes it again in the same folder.
        std::filesystem::remove("arial.ttf");
        // The font is looked for in the working folder. Creating a link fails if the name is
        // taken, hence the removal before it; the removal in the destructor takes away the link,
        // not the font it points to.
        std::filesystem::create_symlink("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", "arial.ttf");
    }
    ~Overlays() override { std::filesystem::remove("arial.ttf"); }
};

TEST_F(Overlays, NothingToDrawLeavesTheDisplayAlone) {
    support::expectInFreshProcess([] {
        const XServer server;
        // Counted once the server is up. The same number at the end shows that no drawing thread
        // or driver thread was left running by pictures without overlays.
        const int nThreads = support::threadCount();
        for (const RectAnalyserInfo& analyser :
             {kDefaultRectAnalyserInfo, {0, 6, 9, 9, 9, 9, 1}, {1, 7, 9, 9, 9, 9, 1}}) {
            EXPECT_TRUE(RawStreamDecorator(analyser).draw().isUntouched());
        }
        for (const int nStreamType : {ZV_KTR_STREAM_H264, ZV_KTR_STREAM_BOTH}) {
            RawStreamDecorator decorator;
            decorator.setStreamType(nStreamType);
            EXPECT_TRUE(decorator.draw().isUntouched());
        }
        EXPECT_EQ(support::threadCount(), nThreads);
    });
}

TEST_F(Overlays, TheOutlineLiesAroundTheRectangle) {
    support::expectInFreshProcess([] {
        const XServer server;
        RawStreamDecorator decorator({2, 7, 40, 30, 300, 150, 1});
        const Picture outline = decorator.drawUntilShown();
        // The rectangle covers columns 40 to 339 and rows 30 to 179. The line runs one pixel
        // outside it, so no measured pixel is hidden.
        EXPECT_EQ(outline.boxOf(), (Box{39, 29, 340, 180}));
        EXPECT_EQ(outline.at(39, 100), kWhite);
        EXPECT_EQ(outline.at(40, 100), kBackground);

        decorator.setRectAnalyserInfo(kEverything);
        decorator.setMarkers(std::nullopt);
        // Without markers there is nothing to place or to write, so show type 6 must give the very
        // picture of show type 7.
        EXPECT_EQ(decorator.drawUntilShown().vecBytes, outline.vecBytes);

        // Positions far outside the picture, numbers that are not finite and a temperature of 39
        // digits. What is drawn is not compared; the point is that drawing comes to an end and
        // still gives something.
        decorator.setMarkers(AnalyserMarkers{{INT16_MIN, INT16_MAX, NAN}, {INT16_MAX, 0, -3e38F}, INFINITY});
        decorator.setRectAnalyserInfo({2, 6, INT_MIN, INT_MAX, INT_MAX, INT_MIN, 1});
        decorator.drawUntilShown();
    });
}

TEST_F(Overlays, TheShowTypeChoosesCrossesLabelsAndSummary) {
    support::expectInFreshProcess([] {
        const XServer server;
        // The summary is told by its length: "MAX: 36.8", "MIN: -5.2", "AVG: 21.5" or several of them.
        const struct {
            bool bMaximum;
            bool bMinimum;
            int nSummaryEnd;
        } kByShowType[] = {{true, false, 117}, {false, true, 101}, {false, false, 113}, {true, true, 226},
                           {true, false, 238}, {false, true, 222}, {true, true, 347}};
        // The place in the table is the show type, so the order of the entries counts. Several
        // parts stand 8 pixels apart: 117 for the maximum and 101 for the minimum make 117 + 8 +
        // 101 = 226.
        RawStreamDecorator decorator;
        RectAnalyserInfo analyser = kEverything;
        analyser.showType = 0;
        for (const auto& [bMaximum, bMinimum, nSummaryEnd] : kByShowType) {
            SCOPED_TRACE(analyser.showType);
            decorator.setRectAnalyserInfo(analyser);
            const Picture picture = decorator.drawUntilShown();
            // Ten rows above the marker lies the upright line of its cross. It runs between two
            // columns, and the driver may pick either.
            EXPECT_EQ(picture.at(100, 50) == kWhite || picture.at(101, 50) == kWhite, bMaximum);
            EXPECT_EQ(picture.boxOf(kOrangeRed) != kNowhere, bMaximum);
            EXPECT_EQ(picture.at(250, 110) == kWhite || picture.at(251, 110) == kWhite, bMinimum);
            EXPECT_EQ(picture.boxOf(kGreen) != kNowhere, bMinimum);
            // Row 200 is below the outline, both crosses and both labels, so the box found is that
            // of the summary in the bottom left corner.
            EXPECT_THAT(picture.boxOf({}, 200), ElementsAre(Le(3), AllOf(Ge(240), Le(248)),
                                                            AllOf(Ge(nSummaryEnd - 3), Le(nSummaryEnd + 3)), Le(265)));
            ++analyser.showType;
        }
    });
}

TEST_F(Overlays, LabelsFollowTheMarkersAndFlipAtTheEdges) {
    support::expectInFreshProcess([] {
        const XServer server;
        RawStreamDecorator decorator({1, 0, 0, 0, 0, 0, 1});
        const Box label = decorator.drawUntilShown().boxOf(kOrangeRed);
        EXPECT_THAT(label, ElementsAre(107, AllOf(Ge(67), Le(75)), AllOf(Ge(155), Le(165)), AllOf(Ge(90), Le(100))));

        // A label starts with a mark 6 pixels wide, which the test without a font shows on its
        // own. The rest is counted as text, whose width depends on the font and is therefore
        // measured.
        const int nTextWidth = label[2] - label[0] + 1 - 6;
        const auto labelAt = [&](int x, int y) {
            // The temperature stays 36.8, so the text keeps the width measured above wherever the
            // label goes.
            decorator.setMarkers(AnalyserMarkers{.maximum = {static_cast<int16_t>(x), static_cast<int16_t>(y), 36.8F}});
            return decorator.drawUntilShown().boxOf(kOrangeRed);
        };
        // A label stays on the right while x + 10 + text width is at most 384. If it was found
        // from 107 to 160, the text is 48 wide and the last such x is 326: there the label starts
        // at 333, while at 327 it ends at 319.
        const int nLastFit = 384 - 10 - nTextWidth;
        EXPECT_EQ(labelAt(nLastFit, 60)[0], nLastFit + 7);
        EXPECT_EQ(labelAt(nLastFit + 1, 60)[2], nLastFit + 1 - 8);
        EXPECT_LT(labelAt(200, 280)[3], 280);

        // The cross and the summary are still drawn, so the wait for a picture ends although no
        // label appears.
        decorator.setRectAnalyserInfo({1, 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(labelAt(200, 100), kNowhere);
    });
}

TEST_F(Overlays, WithoutAFontOnlyTheGlyphsAreMissing) {
    support::expectInFreshProcess([] {
        const XServer server;
        // The first decorator is made while there is no font file, the second once the file holds
        // text that is no font.
        std::filesystem::remove("arial.ttf");
        RawStreamDecorator missing({1, 0, 0, 0, 0, 0, 1});
        support::writeFile("arial.ttf", "no font");
        RawStreamDecorator damaged({1, 0, 0, 0, 0, 0, 1});
        for (RawStreamDecorator* pDecorator : {&missing, &damaged}) {
            const Picture picture = pDecorator->drawUntilShown();
            // What is left of the label is its mark of 6 x 6 pixels, and the cross reaches 20
            // pixels from (100, 60) each way. The summary consists of glyphs alone and is gone.
            EXPECT_EQ(picture.boxOf(kOrangeRed), (Box{107, 67, 112, 72}));
            // OpenGL leaves it to the driver which pixel a line between two pixels takes.
            const auto near = [](int nPixel) { return AllOf(Ge(nPixel - 1), Le(nPixel + 1)); };
            EXPECT_THAT(picture.boxOf(), ElementsAre(near(80), near(40), near(120), near(80)));
        }
    });
}

TEST_F(Overlays, CamerasDrawAtOnceAndAreDestroyedByAnotherThread) {
    support::expectInFreshProcess([] {
        const XServer server;
        // Declared before the threads, so it is destroyed after them: the threads are joined
        // first, then the main thread destroys decorators that others have used.
        std::array<RawStreamDecorator, 4> aDecorators;
        std::vector<std::jthread> vecThreads;
        for (int nCamera = 0; nCamera < 4; ++nCamera) {
            vecThreads.emplace_back([nCamera, &decorator = aDecorators[nCamera]] {
                for (int nFrame = 1; nFrame <= 10; ++nFrame) {
                    decorator.setRectAnalyserInfo({2, 7, 10 + nCamera, nFrame, 50, 50, 0});
                    // The width goes through 100, 120 and 140 and the height differs by camera, so
                    // a picture mixed up with another camera's or frame's would show. Camera 2 has
                    // its outline at 11, 3, 62, 54 in frame 4.
                    const Picture blank(100 + 20 * (nFrame % 3), 100 + nCamera);
                    EXPECT_EQ(decorator.drawUntilShown(blank).boxOf(),
                              (Box{9 + nCamera, nFrame - 1, 60 + nCamera, 50 + nFrame}));
                }
            });
        }
    });
}

void expectOnlyTheBarAndOneReport(RawStreamDecorator& decorator) {
    decorator.setShowPaletteInfo({1, ZV_KTR_BAR_LEFT, 0, {}, 10});
    // The bar does not need the display and must appear regardless. Waiting for the log line as
    // well makes sure that the attempt has failed before the frames below are counted.
    ASSERT_TRUE(waitUntil([&] { return !decorator.draw().isUntouched() && countInLog(kCreateFailed) > 0; }));
    for (int nFrame = 0; nFrame < 5; ++nFrame) {
        EXPECT_EQ(decorator.draw().boxOf(), (Box{0, 16, 9, 271}));
    }
    EXPECT_EQ(countInLog(kCreateFailed), 1);
    // The caller may go on to wait for overlays, and a bar left on would end that wait at once.
    decorator.setShowPaletteInfo(kDefaultShowPaletteInfo);
}

TEST_F(Overlays, AreLeftOutUntilThereIsADisplay) {
    support::expectInFreshProcess([] {
        RawStreamDecorator decorator;
        expectOnlyTheBarAndOneReport(decorator);
        // The same decorator that failed before must find the server now, so a failure may not be
        // remembered for good.
        const XServer server;
        decorator.drawUntilShown();
    });
}

TEST_F(Overlays, AreLeftOutWhenNoServerListens) {
    support::expectInFreshProcess([] {
        XServer server;
        server.kill();
        RawStreamDecorator decorator;
        expectOnlyTheBarAndOneReport(decorator);
    });
}

TEST_F(Overlays, AreLeftOutOnADisplayWithoutGlx) {
    support::expectInFreshProcess([] {
        const XServer server({"-extension", "GLX"});
        RawStreamDecorator decorator;
        expectOnlyTheBarAndOneReport(decorator);
    });
}

TEST_F(Overlays, AreLeftOutWithoutAGraphicsDriver) {
    support::expectInFreshProcess([] {
        const XServer server;
        // Mesa looks for its drivers in this folder. It is set after the server has started, which
        // keeps its own environment, and before anything is drawn.
        setenv("LIBGL_DRIVERS_PATH", "/nonexistent", 1);
        RawStreamDecorator decorator;
        expectOnlyTheBarAndOneReport(decorator);
    });
}

TEST_F(Overlays, AFrozenServerHoldsUpNeitherFramesNorLogout) {
    support::expectInFreshProcess([] {
        const XServer server;
        server.setFrozen(true);
        // The temporary decorator is destroyed at the end of this statement, while the server is
        // still frozen. A destructor that waited for the server would hang here.
        EXPECT_TRUE(RawStreamDecorator().draw().isUntouched());
        EXPECT_EQ(countInLog("The display does not answer"), 1);
        server.setFrozen(false);
        RawStreamDecorator().drawUntilShown();
    });
}

TEST_F(Overlays, GoOnWhenTheServerVanishes) {
    support::expectInFreshProcess([] {
        XServer server;
        RawStreamDecorator().drawUntilShown();
        server.kill();
        // A new decorator and a larger picture than before, both after the server is gone:
        // overlays must still come.
        RawStreamDecorator().drawUntilShown(Picture(640, 480));
    });
}

/** Exits while another thread draws: after that many drawings, or with 0 as soon as the driver begins to load. */
[[noreturn]] void exitWhileDrawing(int nDrawings, bool bFromMainThread) {
    // Static, because the detached thread goes on using it while the process exits, and atomic,
    // because both threads touch it.
    static std::atomic<int> nDrawn = 0;
    std::thread([] {
        RawStreamDecorator decorator;
        for (Picture picture;;) {
            // The average changes with the count, so the summary is not the same from one drawing
            // to the next. The picture is never blanked: once the outline's pixel is white, each
            // further call counts as a drawing.
            decorator.setMarkers(AnalyserMarkers{.fAverage = static_cast<float>(nDrawn)});
            decorator.drawRectAnalyser(picture.vecBytes, picture.nWidth, picture.nHeight);
            nDrawn += picture.at(39, 100) == kWhite ? 1 : 0;
        }
    }).detach();
    const bool bDrawing = waitUntil(
        [=] {
            // With 0 drawings the first half holds at once, so the wait ends when the driver's
            // library is mapped into the process, possibly in the middle of its start.
            return nDrawn >= nDrawings && support::readFile("/proc/self/maps").find("_dri.so") != std::string::npos;
        },
        kFirstDrawingLimit);
    // 42 tells the death test that drawing was under way; 1 means that the time ran out first,
    // which fails the test.
    const auto leave = [=] { std::exit(bDrawing ? 42 : 1); };
    if (!bFromMainThread) {
        // The exit ends the process, so the join does not return.
        std::thread(leave).join();
    }
    leave();
    std::abort();
}

TEST_F(Overlays, TheProgramMayExitWhileTheyAreDrawn) {
    const support::FreshProcessDeathTests fresh;
    const XServer server;
    // The first exit falls into the loading of the driver and comes from the main thread, the
    // second comes from another thread after two drawings.
    EXPECT_EXIT(exitWhileDrawing(0, true), testing::ExitedWithCode(42), "");
    EXPECT_EXIT(exitWhileDrawing(2, false), testing::ExitedWithCode(42), "");
}

}  // namespace
