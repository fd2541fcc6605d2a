// Small 2-D line geometry in double precision, kept with the car editor: distances, slopes,
// the x of a line at a height, line intersections, a point a distance along a line and a
// scan-line span test. kGeomInfinite stands for an infinite slope or x. Stateless.
#pragma once

const double kGeomInfinite = 2147483647.0;

double GeomAbs(double v);
double GeomMin(double a, double b);
double GeomMax(double a, double b);
double GeomDistance(double x1, double y1, double x2, double y2);
// (y2 - y1) / (x2 - x1); kGeomInfinite for a vertical line.
double GeomSlope(double x1, double y1, double x2, double y2);
// x of the line through both points at height y; kGeomInfinite for a horizontal line.
double GeomXAtY(double x1, double y1, double x2, double y2, double y);
// The meeting point of the line through (x1, y1) with slope m1 and the one through
// (x2, y2) with slope m2; false (outputs untouched) for equal slopes.
bool GeomIntersectSlopeLines(double x1, double y1, double m1, double x2, double y2, double m2, double* pX,
                             double* pY);
// The meeting point of the lines through points 1-2 and 3-4; false when parallel.
bool GeomIntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                        double* pX, double* pY);
// The point at distance d from point 1 towards point 2; false when the points coincide.
bool GeomPointTowards(double x1, double y1, double x2, double y2, double d, double* pX, double* pY);
// Widens [*pMinX, *pMaxX] by the segment's x at height py when that lies between x1 and x2,
// then tells whether px lies within the span; a horizontal segment at py holds px when px
// lies between its ends, the span untouched.
bool GeomScanSpan(double x1, double y1, double x2, double y2, double px, double py, double* pMinX, double* pMaxX);
