/*
 * Saves measurement snapshots as JPEG files and checks them from both sides: the project's own
 * readers must get the frame back, and ffmpeg and exiftool must see an ordinary picture. Other
 * tests pin the byte layout, damage the data bit by bit, and make saving fail in many ways. The
 * last ones cover saveFile alone, with links, permissions and writers that compete for one name.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <future>
#include <numeric>

#include "analysis/Fixtures.h"
#include "analysis/StoredPicture.h"

using namespace ZFileAnalysis;
using namespace fixtures;
using support::readFile;
using support::runCommand;
using support::writeFile;
using testing::UnorderedElementsAre;
namespace fs = std::filesystem;

namespace {

// The picture decoded by ffmpeg to 3 bytes per pixel. The exit code is dropped, so a failed
// decoding shows only as missing bytes.
std::string pixelsOf(const std::string& strPath) {
    return runCommand("ffmpeg -v error -xerror -i " + strPath + " -f rawvideo -pix_fmt rgb24 -").strOutput;
}

TEST(Snapshot, GivesBackItsFrameAndStaysAnOrdinaryJpeg) {
    // Every sample value occurs, so also the bytes of every JPEG marker.
    StoredFrame frame = uniformFrame(640, 480, 0);
    // There are 307200 samples, and the count wraps round within int16_t, so it passes through all
    // 65536 values.
    std::iota(frame.vecSamples.begin(), frame.vecSamples.end(), 0);
    frame.params.emiss = 50;
    frame.params.reflectT = 200;
    ASSERT_TRUE(saveSnapshot("a.jpg", frame));

    StoredPicture picture;
    ASSERT_TRUE(picture.openFile("a.jpg") && picture.startMeasure());
    const FileParamInfo info = picture.getFileParamInfo();
    EXPECT_EQ(info.nWidth, 640);
    EXPECT_EQ(info.nHeight, 480);
    EXPECT_EQ(info.measureInfo.low.nTemp, -123);
    // The pixel has index 4 * 640 + 440 = 3000, thus 30 degrees. With an emissivity of 50 % and 20
    // degrees reflected, that makes 20 + (30 - 20) / 0.5 = 40.
    EXPECT_EQ(picture.getPointTemperature(440, 4), 40.0F);
    EXPECT_EQ(decodeSnapshot(bytesOfText(readFile("a.jpg"))).value_or(SnapshotData{}).frame.vecSamples,
              frame.vecSamples);

    writeFile("plain.jpg", plainJpeg());
    // The size is checked first, since two failed decodings would give equal, empty strings.
    EXPECT_EQ(pixelsOf("a.jpg").size(), 32U * 24 * 3);
    EXPECT_EQ(pixelsOf("a.jpg"), pixelsOf("plain.jpg"));
    EXPECT_EQ(runCommand("exiftool -s3 -n -EXIF:all a.jpg").strOutput,
              "Pump 4\nMaker\nModel\n96\n72\n2\nSoftware\n2024-5-18 9:30:14\nUs\n");

    // exiftool rewrites the file, so the measurement must be found again wherever its segment has
    // moved to, and its checksum must not cover the tags.
    ASSERT_EQ(runCommand("exiftool -q -Artist=Someone a.jpg").nExitCode, 0);
    EXPECT_TRUE(picture.openFile("a.jpg")) << "Editing the tags must not spoil the measurement.";
}

TEST(Snapshot, HasTheDocumentedLayout) {
    StoredFrame frame = makeFrame(2, 1, {0x0102, -2});
    frame.vecCurve = {1, 2, 3};
    ASSERT_TRUE(saveSnapshot("a.jpg", frame));
    const std::string strFile = readFile("a.jpg");

    using namespace std::string_literals;
    // An APP9 marker, then the length in big-endian order as JPEG demands: 0x06BC = 1724 = 2 for
    // itself + 8 for the name + 1180 + 534 for the frame block. The s suffix keeps the zero bytes
    // in the literal.
    const size_t nSegment = strFile.find("\xFF\xE9\x06\xBCVantrel\0"s);
    ASSERT_NE(nSegment, std::string::npos);
    const std::string strData = strFile.substr(nSegment + 12);
    EXPECT_EQ(strData.substr(0, 4), "\1\0\0\0"s);
    EXPECT_EQ(strData.substr(12, 7), "WLT640\0"s);
    EXPECT_EQ(strData.substr(1180, 28), "FRAM\2\0\0\0\1\0\0\0\3\0\0\0\0\0\0\0\0\0\0\0\x64\0\0\0"s);
    // The curve 1, 2, 3 comes first, then the samples, low byte first: 0x0102 is stored as 2, 1.
    // The last four bytes are the checksum.
    EXPECT_EQ(strData.substr(1180 + 520, 14), "\1\0\2\0\3\0\2\1\xFE\xFF\xD1\xBF\x13\xA8"s);
}

TEST(Snapshot, IsRefusedWhenCutShortOrDamaged) {
    StoredFrame frame = uniformFrame(3, 2, 2500);
    // Two entries keep the file short, as the loop below copies and decodes it twice for each of
    // its bytes.
    frame.vecCurve = {0, 5000};
    ASSERT_TRUE(saveSnapshot("a.jpg", frame));
    const std::string strFile = readFile("a.jpg");
    const size_t nData = strFile.find("Vantrel") - 4;
    // The frame block ends here: 520 + 2 * 2 for the curve + 6 * 2 for the samples + 4 for the
    // checksum = 540.
    const size_t nDataEnd = strFile.find("FRAM") + 540;
    const size_t nScan = strFile.rfind("\xFF\xDA");
    ASSERT_TRUE(decodeSnapshot(bytesOfText(strFile)));

    for (size_t nAt = 0; nAt < strFile.size(); ++nAt) {
        ASSERT_FALSE(decodeSnapshot(bytesOfText(strFile.substr(0, nAt)))) << nAt;
        std::string strDamaged = strFile;
        strDamaged[nAt] ^= 0x40;
        // The tags and the picture's tables are other programs' to change.
        const bool bGuarded = (nAt >= nData && nAt < nDataEnd) || nAt >= nScan;
        // Decoding runs for the unguarded bytes too. There either outcome will do, as long as it
        // returns.
        ASSERT_FALSE(decodeSnapshot(bytesOfText(strDamaged)) && bGuarded) << nAt;
    }
}

TEST(FrameBlock, TrustsNoSizeEvenUnderAValidChecksum) {
    const Bytes good = encodeFrameBlock(uniformFrame(4, 4, 0).view());
    // Width, height and curve length. The last three come to the true size when the sums wrap or ignore signs.
    const std::array<int32_t, 3> cases[] = {{4, 5, 3201},   {4, 3, 3201},         {4096, 4096, 3201}, {0, 0, 3217},
                                            {-4, -4, 3201}, {65536, 65536, 3217}, {2, 1609, -1}};
    // The true block holds 3201 + 16 = 3217 values. So 0 x 0 with 3217 entries fits exactly, -4 *
    // -4 is 16 again, 65536 * 65536 wraps to 0 in 32 bits, and 2 * 1609 - 1 is 3217.
    for (const auto& sizes : cases) {
        Bytes block(good.begin(), good.end() - kSealSize);
        // The three sizes follow the 4 bytes of FRAM. Sealing anew afterwards makes the checksum
        // match, so only the checks on the sizes can refuse the block.
        std::memcpy(&block[4], sizes.data(), sizeof(sizes));
        seal(block);
        EXPECT_FALSE(decodeFrameBlock(block)) << sizes[0] << " x " << sizes[1];
    }
}

TEST(Snapshot, AFailureLeavesTheFolderAsItWas) {
    TinyDisk disk;
    writeFile("disk/old.jpg", "old");
    mkfifo("disk/fifo", 0600);
    const StoredFrame small = uniformFrame(2, 2, 0);
    // Its samples alone take 614400 bytes, more than the 256 KiB of the disk.
    const StoredFrame large = uniformFrame(640, 480, 0);
    StoredFrame withoutCurve = small;
    withoutCurve.vecCurve.clear();
    StoredFrame absurd = small;
    absurd.params.Correction1 = 10001;
    const int nDescriptors = support::descriptorCount();

    EXPECT_FALSE(saveSnapshot("disk/old.jpg", large));
    EXPECT_FALSE(saveSnapshot("disk/old.jpg", large, IfExists::Renumber));
    EXPECT_FALSE(saveSnapshot("disk/new.jpg", large));
    EXPECT_FALSE(saveSnapshot("disk/old.jpg", withoutCurve));
    EXPECT_FALSE(saveSnapshot("disk/old.jpg", absurd));
    EXPECT_FALSE(saveFileWithExifAndMeasureInfo("disk/old.jpg", IfExists::Replace, bytesOfText("no JPEG"), {}, {},
                                                small.view()));
    // The small frame would fit, so here it is the path that must be refused. The last name has
    // 256 characters, one more than Linux allows.
    for (const std::string& strPath : std::vector<std::string>{"", "disk", "disk/", "disk/fifo", "disk/missing/a.jpg",
                                                               "disk/" + std::string(256, 'n')}) {
        EXPECT_FALSE(saveSnapshot(strPath, small)) << strPath;
    }

    // Hidden names are listed as well, so a temporary file left behind would be noticed.
    EXPECT_THAT(namesIn("disk"), UnorderedElementsAre("old.jpg", "fifo"));
    EXPECT_EQ(readFile("disk/old.jpg"), "old");
    EXPECT_TRUE(fs::is_fifo("disk/fifo"));
    EXPECT_EQ(support::descriptorCount(), nDescriptors);
}

TEST(SaveFile, ReplacesThroughALinkAndKeepsThePermissions) {
    // The old content is longer than the new, so a file overwritten without being shortened would
    // show its tail.
    writeFile("private.jpg", "an old and longer content");
    chmod("private.jpg", 0600);
    fs::create_symlink("private.jpg", "latest.jpg");

    ASSERT_TRUE(saveFile("latest.jpg", IfExists::Replace, bytesOfText("new")));

    EXPECT_TRUE(fs::is_symlink("latest.jpg"));
    EXPECT_EQ(readFile("private.jpg"), "new");
    EXPECT_EQ(fs::status("private.jpg").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(SaveFile, GivesEachWriterOfOneGeneratedNameAFileOfItsOwn) {
    fs::create_directory("shots");
    writeFile("shots/10.0.0.7.jpg", "first");
    std::vector<std::future<bool>> vecWriters;
    for (const char* szContent : {"a", "b", "c"}) {
        vecWriters.push_back(std::async(std::launch::async, [szContent] {
            return saveFile("shots/10.0.0.7.jpg", IfExists::Renumber, bytesOfText(szContent));
        }));
    }
    for (std::future<bool>& writer : vecWriters) {
        EXPECT_TRUE(writer.get());
    }
    // The three writers run at once and may take the numbers in any order, so only the set of
    // contents is fixed. Four names in all mean that no temporary file remains.
    EXPECT_EQ(namesIn("shots").size(), 4U);
    EXPECT_EQ(readFile("shots/10.0.0.7.jpg"), "first");
    EXPECT_THAT((std::array{readFile("shots/10.0.0.7_001.jpg"), readFile("shots/10.0.0.7_002.jpg"),
                            readFile("shots/10.0.0.7_003.jpg")}),
                UnorderedElementsAre("a", "b", "c"));
}

}  // namespace
