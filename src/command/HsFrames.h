#pragma once

#include "command/CommandFrame.h"

/** The frames with a 16-bit value, which `CmdSenderHS` sends. */
namespace hs_frame {

constexpr FrameCommand kCompensateTime{0x01, 0x0003};
constexpr FrameCommand kSave{0x01, 0x0005};
constexpr FrameCommand kCursorMode{0x01, 0x0011};
constexpr FrameCommand kAnalyseMode{0x01, 0x0013};
constexpr FrameCommand kImageFlip{0x02, 0x0001};
constexpr FrameCommand kPalette{0x02, 0x0002};
constexpr FrameCommand kExLevel{0x02, 0x0003};
constexpr FrameCommand kFocus{0x02, 0x0006};
constexpr FrameCommand kShutter{0x02, 0x0011};
constexpr FrameCommand kMotorPos{0x02, 0x0012};
constexpr FrameCommand kContrast{0x02, 0x0102};
constexpr FrameCommand kBrightness{0x02, 0x0103};
constexpr FrameCommand kDigitalTempWithCursor{0x02, 0x0207};
constexpr FrameCommand kShowPaletteInfo{0x02, 0x0218};
constexpr FrameCommand kExLevelCenterX{0xA0, 0x000A};
constexpr FrameCommand kExLevelCenterY{0xA0, 0x000B};
constexpr FrameCommand kVskGear{0xA1, 0x0113};
constexpr FrameCommand kSwitchEnable{0xA1, 0x0312};
constexpr FrameCommand kSingleSwitch{0xA1, 0x0313};
/** With four values: x, y, width and height. */
constexpr FrameCommand kAnalyseRegion{0xA3, 0x0001};

}  // namespace hs_frame
