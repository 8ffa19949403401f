#pragma once

// The mappers of the camera families that do not use `Y16ToY8Mapper` as it is.

#include <array>

#include "imaging/Y16ToY8Mapper.h"

/** Shows narrow scenes almost wholly by the stretch, whose constants follow the measure range. */
class Y16ToY8MapperNet : public Y16ToY8Mapper {
public:
    Y16ToY8MapperNet();

protected:
    void convertMixed(Levels levels, const Y16Histogram& histogram) override;

private:
    void loadSceneParams();
};

/** Leaves 2 % of the samples out at each end of the stretch, and begins to equalise at narrower scenes. */
class Y16ToY8MapperKT12A : public Y16ToY8Mapper {
public:
    Y16ToY8MapperKT12A();
};

/** The blend of the KT12A with a stretch whose constants follow the measure range. */
class Y16ToY8MapperNET384x288NOCLIPHS : public Y16ToY8MapperKT12A {
public:
    Y16ToY8MapperNET384x288NOCLIPHS();

protected:
    void convertMixed(Levels levels, const Y16Histogram& histogram) override;

private:
    void loadSceneParams();
};

/** Equalises in every mode, and presses what is colder than the background into the darkest levels. */
class Y16ToY8MapperNet800x600 : public Y16ToY8Mapper {
public:
    void equalizeAroundPeak(Levels levels, const Y16Histogram& histogram);

protected:
    bool remembersFrames() const override { return true; }
    void convert(Levels levels, Y16Histogram& histogram, MapMode mode) override;
    void convertEqualized(Levels levels, const Y16Histogram& histogram) override;

private:
    int smoothPeak(int nPeak);

    std::array<int, 16> m_nPeakHistory{};
    uint64_t m_nFrameCount = 0;
};

/** Equalises in every mode, and spreads only what is warmer than the mean over the levels. */
class Y16ToY8MapperNet800x600HS : public Y16ToY8Mapper {
public:
    static void equalizeAboveMean(Levels levels, const Y16Histogram& histogram);

protected:
    void convert(Levels levels, Y16Histogram& histogram, MapMode mode) override;
    void convertEqualized(Levels levels, const Y16Histogram& histogram) override;
};
