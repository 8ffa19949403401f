/* All that is known about one raw frame, as the expert frame callback receives it. */
#ifndef VANTREL_EXPERT_FRAME_H
#define VANTREL_EXPERT_FRAME_H

#include "base.h"

/**
 * The parameters of the temperature model. Temperatures and corrections are in tenths of a degree. Each model
 * family fills the words that it has; the words named after their byte offset carry values of the camera's that
 * the library only hands on.
 */
typedef struct Y16ParmBasicData {
    int32_t image_width;
    int32_t image_height;
    int32_t emiss; /**< Hundredths. */
    int32_t word12;
    int32_t rel_hum;  /**< Percent. */
    int32_t distance; /**< Tenths of a metre. */
    int32_t reflectT;
    int32_t adjust_tamb;
    int32_t switch_tamb;
    int32_t ambient;
    int32_t Shutter_temp;
    int32_t Correction1;
    int32_t Correction2;
    int32_t K_F;
    int32_t Distance_a0;
    int32_t Distance_a1;
    int32_t Distance_a2;
    int32_t Distance_a3;
    int32_t Distance_a4;
    int32_t Distance_a5;
    int32_t K1;
    int32_t K3;
    int32_t K4;
    int32_t B2;
    int32_t JpmTemp;
    int32_t JpmTempShutter;
    int32_t ChangedRtemp;
    int32_t word108;
    int32_t reserved1[6];
    int32_t K2;
    int32_t B0;
    int32_t reserved2[9];
    int32_t word180;
    int32_t word184;
    int32_t word188;
    int32_t word192;
    int32_t word196;
    int32_t word200;
    int32_t word204;
    int32_t word208;
    int32_t word212;
    int32_t word216;
    int32_t word220;
    int32_t word224;
    int32_t word228;
    int32_t word232;
    int32_t reserved3[67];
} Y16ParmBasicData;

/** The frame's measurement conditions. Integer temperatures are in tenths of a degree, floats in degrees. */
typedef struct ParamMeasure {
    uint16_t nWidth;
    uint16_t nHeight;
    uint16_t nEmiss; /**< Hundredths. */
    int32_t nBgTempSwitch;
    int16_t nBgTemp;
    int16_t nShutterTemp;
    int16_t nAmbientTemp;
    uint16_t nJpmTemp;
    uint16_t nAuxTemp;
    uint16_t nRefTemp;
    int16_t nGear; /**< The detector gear. */
    uint16_t nHumidity;
    uint16_t nDistance; /**< Tenths of a metre. */
    uint16_t nEmissivity;
    uint16_t nKF;
    uint16_t nEntryCount;
    int16_t nChangedRtemp;
    float fK1;
    float fK2;
    float fB0;
    float fK3;
    float fK4;
    float fB2;
    float fAmbientTemp;
    float fShutterTemp;
    float fDisA0;
    float aReserved1[3];
    float fDisA1;
    float aReserved2[3];
    float fDisB0;
    float aReserved3[3];
    float fDisB1;
    float aReserved4[3];
    float fDisC0;
    float aReserved5[3];
    float fDisC1;
    float aReserved6[3];
    int16_t* pEntries; /**< Null: no model family fills it. */
    uint16_t nStateWord;
} ParamMeasure;

/** The frame's samples, its calibration curve and the camera's state. */
typedef struct RgbAndMeasureData {
    uint8_t* pRgbData; /**< Null: pictures go to the image callback. */
    int32_t nRgbDataLen;
    int16_t* pY16Data;
    int32_t nY16DataLen;
    float* pTempData; /**< Null: use `ZV_KTR_SDK_GetTempMatrix`. */
    int32_t nTempDataLen;
    int16_t* pCurveData; /**< Entry i is the raw value of a black body at -40 + i / 10 degrees Celsius. */
    int32_t nCurveDataLen;
    uint32_t aLineWords1[34]; /**< The three arrays hold further 16- and 32-bit fields of the parameter line. */
    uint32_t nFpgaVersion;    /**< A date: year - 2000 in bits 16 to 23, month in 8 to 11, day in 0 to 7. */
    uint32_t aLineWords2[27];
    uint32_t nMotorPos;
    uint32_t aLineWords3[31];
    uint8_t bOneFrameDone; /**< 1 in the frames after a single-frame exchange of an older camera has ended. */
    uint8_t bTypeKnown;
    uint8_t bJX2Line;
    int32_t nFocusing;   /**< 1 while the camera focuses. */
    int32_t nShuttering; /**< 0 while the shutter is at rest. */
    float fReserved;
    int32_t nVskGear; /**< The measure range as the camera numbers it. */
    int32_t nAnalyseMode;
    int32_t nTempShowType;
    int32_t nRectX;
    int32_t nRectY;
    int32_t nRectW;
    int32_t nRectH;
    int32_t bDigitalTempWithCursor;
    int32_t nExLevel;
    int32_t nCenterX;
    int32_t nCenterY;
} RgbAndMeasureData;

/** The camera's calibration, unscaled, under the names of the camera's own keys. */
typedef struct CalcParmInfo {
    int32_t recvDistance; /**< Tenths of a metre. */
    int32_t recvDis_a0;
    int32_t recvDis_a1;
    int32_t recvDis_b0;
    int32_t recvDis_b1;
    int32_t recvDis_c0;
    int32_t recvDis_c1;
    int32_t recvEmiss; /**< Hundredths. */
    int32_t recvHumidity;
    int32_t recvKF0; /**< The older families have KF and B0 for each of five gears, the newer ones only the first. */
    int32_t recvKF1;
    int32_t recvKF2;
    int32_t recvKF3;
    int32_t recvKF4;
    int32_t recvB00;
    int32_t recvB01;
    int32_t recvB02;
    int32_t recvB03;
    int32_t recvB04;
    int32_t recvK1;
    int32_t recvK2;
    int32_t recvK3;
    int32_t recvK4;
    int32_t recvB2;
    int32_t currentGear;
    int32_t background_temp; /**< Tenths of a degree. */
    int32_t bg_temp_flag;
    int32_t reserved;
    int32_t CorrectionTemp; /**< Tenths of a degree. From here on, the newer families only. */
    int32_t recvK5;
    int32_t recvK6;
    int32_t recvB3;
} CalcParmInfo;

typedef struct ExpertFrameInfo {
    Y16ParmBasicData parmBasicData;
    ParamMeasure paramMeasure;
    RgbAndMeasureData measureData;
    CalcParmInfo calcParmInfo;
    int32_t nPhase; /**< Both 0. */
    int32_t nResult;
} ExpertFrameInfo;

/**
 * Receives each raw frame after the raw-frame callback, on the same thread. The record is a copy that lives until
 * the callback returns. The second argument is always null, not the user value.
 */
typedef void (*ExpertFrameCallback)(const ExpertFrameInfo* frame, void* unused);

ZV_KTR_SIZE(Y16ParmBasicData, 504);
ZV_KTR_OFFSET(Y16ParmBasicData, image_height, 4);
ZV_KTR_OFFSET(Y16ParmBasicData, emiss, 8);
ZV_KTR_OFFSET(Y16ParmBasicData, rel_hum, 16);
ZV_KTR_OFFSET(Y16ParmBasicData, distance, 20);
ZV_KTR_OFFSET(Y16ParmBasicData, reflectT, 24);
ZV_KTR_OFFSET(Y16ParmBasicData, adjust_tamb, 28);
ZV_KTR_OFFSET(Y16ParmBasicData, switch_tamb, 32);
ZV_KTR_OFFSET(Y16ParmBasicData, ambient, 36);
ZV_KTR_OFFSET(Y16ParmBasicData, Shutter_temp, 40);
ZV_KTR_OFFSET(Y16ParmBasicData, Correction1, 44);
ZV_KTR_OFFSET(Y16ParmBasicData, Correction2, 48);
ZV_KTR_OFFSET(Y16ParmBasicData, K_F, 52);
ZV_KTR_OFFSET(Y16ParmBasicData, Distance_a0, 56);
ZV_KTR_OFFSET(Y16ParmBasicData, Distance_a5, 76);
ZV_KTR_OFFSET(Y16ParmBasicData, K1, 80);
ZV_KTR_OFFSET(Y16ParmBasicData, K3, 84);
ZV_KTR_OFFSET(Y16ParmBasicData, K4, 88);
ZV_KTR_OFFSET(Y16ParmBasicData, B2, 92);
ZV_KTR_OFFSET(Y16ParmBasicData, JpmTemp, 96);
ZV_KTR_OFFSET(Y16ParmBasicData, JpmTempShutter, 100);
ZV_KTR_OFFSET(Y16ParmBasicData, ChangedRtemp, 104);
ZV_KTR_OFFSET(Y16ParmBasicData, word108, 108);
ZV_KTR_OFFSET(Y16ParmBasicData, K2, 136);
ZV_KTR_OFFSET(Y16ParmBasicData, B0, 140);
ZV_KTR_OFFSET(Y16ParmBasicData, word180, 180);
ZV_KTR_OFFSET(Y16ParmBasicData, word232, 232);

ZV_KTR_SIZE_32(ParamMeasure, 176);
ZV_KTR_OFFSET(ParamMeasure, nHeight, 2);
ZV_KTR_OFFSET(ParamMeasure, nEmiss, 4);
ZV_KTR_OFFSET(ParamMeasure, nBgTempSwitch, 8);
ZV_KTR_OFFSET(ParamMeasure, nBgTemp, 12);
ZV_KTR_OFFSET(ParamMeasure, nShutterTemp, 14);
ZV_KTR_OFFSET(ParamMeasure, nAmbientTemp, 16);
ZV_KTR_OFFSET(ParamMeasure, nJpmTemp, 18);
ZV_KTR_OFFSET(ParamMeasure, nAuxTemp, 20);
ZV_KTR_OFFSET(ParamMeasure, nRefTemp, 22);
ZV_KTR_OFFSET(ParamMeasure, nGear, 24);
ZV_KTR_OFFSET(ParamMeasure, nHumidity, 26);
ZV_KTR_OFFSET(ParamMeasure, nDistance, 28);
ZV_KTR_OFFSET(ParamMeasure, nEmissivity, 30);
ZV_KTR_OFFSET(ParamMeasure, nKF, 32);
ZV_KTR_OFFSET(ParamMeasure, nEntryCount, 34);
ZV_KTR_OFFSET(ParamMeasure, nChangedRtemp, 36);
ZV_KTR_OFFSET(ParamMeasure, fK1, 40);
ZV_KTR_OFFSET(ParamMeasure, fK2, 44);
ZV_KTR_OFFSET(ParamMeasure, fB0, 48);
ZV_KTR_OFFSET(ParamMeasure, fK3, 52);
ZV_KTR_OFFSET(ParamMeasure, fK4, 56);
ZV_KTR_OFFSET(ParamMeasure, fB2, 60);
ZV_KTR_OFFSET(ParamMeasure, fAmbientTemp, 64);
ZV_KTR_OFFSET(ParamMeasure, fShutterTemp, 68);
ZV_KTR_OFFSET(ParamMeasure, fDisA0, 72);
ZV_KTR_OFFSET(ParamMeasure, fDisA1, 88);
ZV_KTR_OFFSET(ParamMeasure, fDisB0, 104);
ZV_KTR_OFFSET(ParamMeasure, fDisB1, 120);
ZV_KTR_OFFSET(ParamMeasure, fDisC0, 136);
ZV_KTR_OFFSET(ParamMeasure, fDisC1, 152);
ZV_KTR_OFFSET(ParamMeasure, pEntries, 168);
ZV_KTR_OFFSET_32(ParamMeasure, nStateWord, 172);

ZV_KTR_SIZE_32(RgbAndMeasureData, 468);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nRgbDataLen, 4);
ZV_KTR_OFFSET_32(RgbAndMeasureData, pY16Data, 8);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nY16DataLen, 12);
ZV_KTR_OFFSET_32(RgbAndMeasureData, pTempData, 16);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nTempDataLen, 20);
ZV_KTR_OFFSET_32(RgbAndMeasureData, pCurveData, 24);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nCurveDataLen, 28);
ZV_KTR_OFFSET_32(RgbAndMeasureData, aLineWords1, 32);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nFpgaVersion, 168);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nMotorPos, 280);
ZV_KTR_OFFSET_32(RgbAndMeasureData, bOneFrameDone, 408);
ZV_KTR_OFFSET_32(RgbAndMeasureData, bTypeKnown, 409);
ZV_KTR_OFFSET_32(RgbAndMeasureData, bJX2Line, 410);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nFocusing, 412);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nShuttering, 416);
ZV_KTR_OFFSET_32(RgbAndMeasureData, fReserved, 420);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nVskGear, 424);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nAnalyseMode, 428);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nTempShowType, 432);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nRectX, 436);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nRectY, 440);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nRectW, 444);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nRectH, 448);
ZV_KTR_OFFSET_32(RgbAndMeasureData, bDigitalTempWithCursor, 452);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nExLevel, 456);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nCenterX, 460);
ZV_KTR_OFFSET_32(RgbAndMeasureData, nCenterY, 464);

ZV_KTR_SIZE(CalcParmInfo, 128);
ZV_KTR_OFFSET(CalcParmInfo, recvEmiss, 28);
ZV_KTR_OFFSET(CalcParmInfo, recvHumidity, 32);
ZV_KTR_OFFSET(CalcParmInfo, recvKF0, 36);
ZV_KTR_OFFSET(CalcParmInfo, recvB00, 56);
ZV_KTR_OFFSET(CalcParmInfo, recvK1, 76);
ZV_KTR_OFFSET(CalcParmInfo, recvB2, 92);
ZV_KTR_OFFSET(CalcParmInfo, currentGear, 96);
ZV_KTR_OFFSET(CalcParmInfo, background_temp, 100);
ZV_KTR_OFFSET(CalcParmInfo, bg_temp_flag, 104);
ZV_KTR_OFFSET(CalcParmInfo, CorrectionTemp, 112);

ZV_KTR_SIZE_32(ExpertFrameInfo, 1284);
ZV_KTR_OFFSET_32(ExpertFrameInfo, paramMeasure, 504);
ZV_KTR_OFFSET_32(ExpertFrameInfo, measureData, 680);
ZV_KTR_OFFSET_32(ExpertFrameInfo, calcParmInfo, 1148);
ZV_KTR_OFFSET_32(ExpertFrameInfo, nPhase, 1276);
ZV_KTR_OFFSET_32(ExpertFrameInfo, nResult, 1280);

#endif
