// Motion functions of time: objects that say where something is at time t, either one
// value (CZorFuncBaseDouble) or a point (CZorFuncBaseTXY). Set up once with their own
// Init, then evaluated every frame; evaluation changes nothing but a point list's cursor.
// Owned by the logic that moves a sprite. Main thread.
#pragma once

class CZorFuncBase
{
public:
    virtual ~CZorFuncBase() {}

    // The integer part of a double (towards zero), held to the int range; NaN gives 0.
    static int TruncToInt(double d);
    static long TruncToLong(double d);
    // nHeight - nValue, the flipped forms' change between y up and y down: worked out in
    // 64 bits and held to the int range.
    static int FlipY(int nHeight, int nValue);
};

class CZorFuncBaseDouble : public CZorFuncBase
{
public:
    // The value at t; the integer forms truncate the result towards zero.
    virtual int GetValueInt(int t);
    virtual long GetValueLong(long t);
    virtual float GetValueFloat(float t);
    virtual double GetValue(double t) = 0;
};

// Each form returns false (outputs untouched) while the function is not initialised.
class CZorFuncBaseTXY : public CZorFuncBase
{
public:
    virtual bool GetXY(int t, int* px, int* py) = 0;
    virtual bool GetXY(long t, long* px, long* py) = 0;
    virtual bool GetXY(float t, float* px, float* py) = 0;
    virtual bool GetXY(double t, double* px, double* py) = 0;
};

// Functions computed in whole numbers: the other forms go through the int form with the
// time truncated towards zero.
class CZorFuncBaseTXYInt : public CZorFuncBaseTXY
{
public:
    using CZorFuncBaseTXY::GetXY;
    bool GetXY(long t, long* px, long* py) override;
    bool GetXY(float t, float* px, float* py) override;
    bool GetXY(double t, double* px, double* py) override;
};

// Functions computed in doubles: the other forms go through the double form, starting from
// the caller's current x and y; integer results are truncated towards zero.
class CZorFuncBaseTXYDouble : public CZorFuncBaseTXY
{
public:
    using CZorFuncBaseTXY::GetXY;
    bool GetXY(int t, int* px, int* py) override;
    bool GetXY(long t, long* px, long* py) override;
    bool GetXY(float t, float* px, float* py) override;
};
