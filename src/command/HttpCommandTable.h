#pragma once

#include "command/NetCmd.h"

/** The query parameter that stands for a command number in the older families. */
struct HttpCommand {
    NetCmd command;
    const char* szKey;
    /** Sent in place of the caller's value, unless null. */
    const char* szFixedValue = nullptr;
};

inline constexpr HttpCommand kHttpCommands[] = {
    {NetCmd::Zoom4x, "ir_zoom", "4"},
    {NetCmd::Zoom1x, "ir_zoom", "1"},
    {NetCmd::Zoom2x, "ir_zoom", "2"},
    {NetCmd::Brightness, "ir_brightness"},
    {NetCmd::Contrast, "ir_contrast"},
    {NetCmd::Palette, "ir_palette"},
    {NetCmd::Shutter, "ir_shutter", "1"},
    {NetCmd::TempUnit, "ir_set_tmp_cf"},
    {NetCmd::FormatSdCard, "sdformat", "1"},
    {NetCmd::SaveJpg, "ir_save_jpg"},
    {NetCmd::StartAvi, "ir_start_avi"},
    {NetCmd::StopAvi, "ir_stop_avi"},
    {NetCmd::BackgroundTempSwitch, "ir_enable_background_temp"},
    {NetCmd::ShutterSwitch, "ir_shutter_switch"},
    {NetCmd::Focus, "ir_focus"},
    {NetCmd::MotorPos, "ir_set_stepping_motor"},
    {NetCmd::CursorMode, "ir_cursor_mode"},
    {NetCmd::OpenAnalyseMode, "detailinfo1", "1"},
    {NetCmd::CloseAnalyseMode, "detailinfo1", "0"},
    {NetCmd::AnalyseMode, "ir_analyse_mode"},
    {NetCmd::RegionX, "ir_set_region_x"},
    {NetCmd::RegionY, "ir_set_region_y"},
    {NetCmd::RegionWidth, "ir_set_region_w"},
    {NetCmd::RegionHeight, "ir_set_region_h"},
    {NetCmd::SaveRegion, "ir_save_region_value", "1"},
    {NetCmd::SaveParameters, "ir_save_param"},
    {NetCmd::OsdEnable, "ir_set_osd_enable"},
    {NetCmd::SwitchEnable, "ir_set_switch_enable"},
    {NetCmd::SingleSwitch, "ir_set_single_switch"},
    {NetCmd::CompensateTime, "ir_compensatetime"},
    {NetCmd::SaveCalcParam, "ir_save_calc_param", "1"},
    {NetCmd::Y16Fps, "ir_set_y16_fps"},
    {NetCmd::TempAlarmValue, "ir_set_tmp_alarm_value"},
    {NetCmd::TempAlarmEnable, "ir_tmp_alarm_enable"},
    {NetCmd::DimmingAlgorithm, "ir_set_dimming_algorithm"},
};
