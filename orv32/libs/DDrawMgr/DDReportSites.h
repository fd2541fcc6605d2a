// Where the display manager's error reports say they come from: a source name and a fixed
// line number per failing step. The numbers identify the step for whoever reads a report and
// stay the same when this code moves; they are not lines of these files.
#pragma once

const char kDDMgrSource[] = "orv32/libs/DDrawMgr/Ddrawmgr";
const char kDDMgrHeader[] = "orv32/libs/DDrawMgr/ddrawmgr";
const char kDDPalSource[] = "orv32/libs/DDrawMgr/DIRPAL";

enum EDDReportLine
{
    kDDLineSetDisplay = 226,           // SetDisplay: the mode change failed
    kDDLineSetCooperativeLevel = 279,  // SetCooperativeLevel (reported under kDDMgrHeader)
    kDDLineCreatePalette = 79,         // CDirectPal::Create (reported under kDDPalSource)
    kDDLineEnumDisplayModes = 1381,    // listing the display modes
    kDDLineGetAttachedSurface = 1804,  // CreateAttachedSurface
    kDDLineGetDisplayMode = 2197,      // reading the current display mode
    kDDLineSetDisplayMode = 2320,      // SetDisplayMode
};
