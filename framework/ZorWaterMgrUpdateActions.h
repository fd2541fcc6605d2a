// Small fills that the owner of a water surface applies each frame: a rectangle of the
// surface and a rule for the cells in it (a fixed height, a random share of cells set to
// a height, or a random share set from a sine of time). The action does not own the
// surface. Main thread.
#pragma once

#include "platform/WinTypes.h"

class ZorWaterMgr;

class ZorWaterMgrUpdateActionBase
{
public:
    ZorWaterMgrUpdateActionBase();
    virtual ~ZorWaterMgrUpdateActionBase() {}

    void SetMgr(ZorWaterMgr* pMgr) { m_pMgr = pMgr; }
    // Orders the corners and clips them to the surface (set the surface first). A
    // rectangle wholly outside the surface leaves the action with nothing to fill.
    void SetRect(int nLeft, int nTop, int nRight, int nBottom);
    // Applies the fill; t is the time (only the sine fill reads it). Nothing without a
    // surface or a rectangle.
    virtual void Update(double t) = 0;

protected:
    ZorWaterMgr* m_pMgr;
    bool m_bHasRect;
    int m_nLeft;
    int m_nTop;
    int m_nRight;
    int m_nBottom;
};

class ZorWaterMgrUpdateActionFillWaterPixels : public ZorWaterMgrUpdateActionBase
{
public:
    ZorWaterMgrUpdateActionFillWaterPixels() : m_wValue(4096) {}
    void SetValue(WORD wValue) { m_wValue = wValue; }
    void Update(double t) override;

private:
    WORD m_wValue;
};

class ZorWaterMgrUpdateActionRandomFillWaterPixels : public ZorWaterMgrUpdateActionBase
{
public:
    ZorWaterMgrUpdateActionRandomFillWaterPixels() : m_wValue(4096), m_nDensity(1000) {}
    void SetValue(WORD wValue) { m_wValue = wValue; }
    void SetDensity(int nDensity) { m_nDensity = nDensity; }
    void Update(double t) override;

private:
    WORD m_wValue;
    int m_nDensity;
};

class ZorWaterMgrUpdateActionSinFillWaterPixels : public ZorWaterMgrUpdateActionBase
{
public:
    ZorWaterMgrUpdateActionSinFillWaterPixels() : m_dAmplitude(0), m_dPeriod(0), m_nDensity(1000) {}
    void SetAmplitude(double dAmplitude) { m_dAmplitude = dAmplitude; }
    // A period of 0 (or one that is not a number) fills nothing.
    void SetPeriod(double dPeriod) { m_dPeriod = dPeriod; }
    void SetDensity(int nDensity) { m_nDensity = nDensity; }
    void Update(double t) override;

private:
    double m_dAmplitude;
    double m_dPeriod;
    int m_nDensity;
};
