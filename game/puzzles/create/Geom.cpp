/*
 * Double-precision helpers for lines given by two points, or by a point and a slope. Vertical and
 * horizontal cases are caught by exact equality and answered with kGeomInfinite or a false return
 * instead of a division by zero.
 */
#include "game/puzzles/create/Geom.h"

#include <cmath>

double GeomAbs(double v)
{
    return v < 0 ? -v : v;
}

double GeomMin(double a, double b)
{
    return a < b ? a : b;
}

double GeomMax(double a, double b)
{
    return a > b ? a : b;
}

double GeomDistance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double GeomSlope(double x1, double y1, double x2, double y2)
{
    if (x1 == x2)
        return kGeomInfinite;
    return (y2 - y1) / (x2 - x1);
}

double GeomXAtY(double x1, double y1, double x2, double y2, double y)
{
    if (y1 == y2)
        return kGeomInfinite;
    return x1 + (y - y1) * (x2 - x1) / (y2 - y1);
}

bool GeomIntersectSlopeLines(double x1, double y1, double m1, double x2, double y2, double m2, double* pX,
                             double* pY)
{
    if (m1 == m2)
        return false;
    // Solves m1(x - x1) + y1 = m2(x - x2) + y2 for x. For example, (0,0) with slope 1 and (0,2)
    // with slope -1 give x = (0 - 0 - 0 + 2) / 2 = 1 and y = 1.
    double x = (m1 * x1 - y1 - m2 * x2 + y2) / (m1 - m2);
    *pX = x;
    *pY = m1 * (x - x1) + y1;
    return true;
}

bool GeomIntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                        double* pX, double* pY)
{
    return GeomIntersectSlopeLines(x1, y1, GeomSlope(x1, y1, x2, y2), x3, y3, GeomSlope(x3, y3, x4, y4), pX, pY);
}

bool GeomPointTowards(double x1, double y1, double x2, double y2, double d, double* pX, double* pY)
{
    if (x1 == x2 && y1 == y2)
        return false;
    if (x1 == x2)
    {
        *pX = x1;
        *pY = y2 > y1 ? y1 + d : y1 - d;
        return true;
    }
    if (y1 == y2)
    {
        *pX = x2 > x1 ? x1 + d : x1 - d;
        *pY = y1;
        return true;
    }
    double m = GeomSlope(x1, y1, x2, y2);
    // Splits d along the slope as dx = d / sqrt(1 + m*m) and dy = |m|*dx. For example, m = 0.75
    // and d = 5 give dx = 4 and dy = 3, and the signs then follow the direction of point 2.
    double dx = std::sqrt(d * d / (1 + m * m));
    double dy = GeomAbs(m * dx);
    *pX = x2 > x1 ? x1 + dx : x1 - dx;
    *pY = y2 > y1 ? y1 + dy : y1 - dy;
    return true;
}

bool GeomScanSpan(double x1, double y1, double x2, double y2, double px, double py, double* pMinX, double* pMaxX)
{
    if (y1 == y2)
        return py == y1 && px >= GeomMin(x1, x2) && px <= GeomMax(x1, x2);
    double x = GeomXAtY(x1, y1, x2, y2, py);
    // Only a crossing inside the segment's x range widens the span. The span is kept by the caller
    // between calls, so calling this for each edge of a shape builds up its extent on row py.
    if (x >= GeomMin(x1, x2) && x <= GeomMax(x1, x2))
    {
        *pMinX = GeomMin(*pMinX, x);
        *pMaxX = GeomMax(*pMaxX, x);
    }
    return px >= *pMinX && px <= *pMaxX;
}
