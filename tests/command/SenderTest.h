#pragma once

#include <gmock/gmock.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "command/CmdSenderHS800x600.h"
#include "command/CmdSenderHSKT17A384x288.h"
#include "command/CmdSenderJX.h"
#include "command/CmdSenderNET384x288.h"
#include "sim/Camera.h"
#include "support/OwnLog.h"
#include "support/Support.h"

using sim::Channel;
using sim::Reply;
using support::countInLog;
using enum CmdResult;

/** A simulated camera and what it has received. After each test nothing may be left in the allocation registry. */
class SenderTest : public testing::Test {
protected:
    using Texts = std::vector<std::string>;
    using Words = std::array<int32_t, 32>;

    struct CommandCase {
        int nNumber;
        int nValue;
        Texts vecRequests;
        CmdResult result = Done;
    };

    void TearDown() override;

    void startCamera(int nType) { m_camera.emplace(sim::Options{.nType = nType, .strAddress = m_strIp}); }
    /** From now on the command channel's reply to every request. */
    void answerWith(const std::string& strReply);

    /** The requests since the last call, in order: HTTP ones by their query, frames in hexadecimal. */
    void expectRequests(const Texts& vecExpected);
    void expectCommands(CmdSender& sender, const std::vector<CommandCase>& vecCases);
    /** The record, every word -1 before, after a reply of "OK " and the keys with the values 100, 101, ... */
    Words calibrationFrom(CmdSender& sender, const Texts& vecKeys);

    const std::string m_strIp = "127.0.0.2";
    std::optional<sim::Camera> m_camera;
};
