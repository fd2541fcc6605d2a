// Pictures the gameplay parts show in the engine's fixed layer (the mode label, the city
// picture): one place per position and image set, whose frame changes instead of a new
// picture being added every time a part asks. The fixed layer stamps each picture into the
// back page and the saved background once; a place is stamped again only when its frame
// changes or a full redraw asks for it. Main thread only.
#pragma once

// The most places kept; a further place is stamped but not kept.
const int kMaxFixedImagePlaces = 32;

// Shows the frame of the set at (x, y): stamped when the place is new or shows another
// frame, or always with bRedraw (the background under it was drawn again). False when the
// engine has no such frame.
bool ShowFixedImage(int x, int y, const char* pszSet, int nFrame, bool bRedraw);
// How many places are kept.
int CountFixedImagePlaces();
// Forgets every place (the screen ends).
void ClearFixedImages();
