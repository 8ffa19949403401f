#include "SenderTest.h"
#include "command/Detection.h"

namespace {

class Detection : public SenderTest {
protected:
    /** -1 when detection fails. */
    int detect() const {
        const std::optional<DeviceType> type = getDeviceType(m_strIp);
        return type ? static_cast<int>(*type) : -1;
    }
};

TEST_F(Detection, FindsEveryDeviceType) {
    for (const sim::Model& model : sim::kModels) {
        startCamera(model.nType);
        EXPECT_EQ(detect(), model.nType);
    }
    EXPECT_EQ(countInLog("Retry!"), 0);
}

TEST_F(Detection, AsksTheTextProtocolOnlyWhenHttpNamesNoFamily) {
    startCamera(ZV_KTR_DEVICE_NET_640X480_HS);
    m_camera->setListening(Channel::Http, true);
    const std::pair<std::string, int> aCases[] = {{"V1.1.0", 1}, {"V4.0.1-B7", 3}, {"v3.0.0", 10}, {"v10.0.0", 10}};
    for (const auto& [strVersion, nType] : aCases) {
        m_camera->misbehave(Channel::Http, Reply::canned("OK softwareversion=CAMERA" + strVersion).times(1));
        EXPECT_EQ(detect(), nType) << strVersion;
    }
    EXPECT_EQ(countInLog("cArmVersion=v4.0.1-b7"), 1);
    ASSERT_TRUE(support::settleOwnLog());
    EXPECT_EQ(support::copiesInLog("Now try GetArmVersionHS"), 2);
}

TEST_F(Detection, MakesThreeAttempts) {
    startCamera(ZV_KTR_DEVICE_NET_HS);
    m_camera->misbehave(Channel::Text, Reply::closedAfter(0).times(2));
    EXPECT_EQ(detect(), 3);
    ASSERT_TRUE(support::settleOwnLog());
    EXPECT_EQ(support::copiesInLog("getDeviceType failed. Retry!"), 2);

    answerWith("KT99Z V1");
    EXPECT_EQ(detect(), -1);
    ASSERT_TRUE(support::settleOwnLog());
    EXPECT_EQ(support::copiesInLog("getARMVersion failed."), 5);
    EXPECT_EQ(support::copiesInLog("getDeviceType failed. Retry!"), 5);
}

}  // namespace
