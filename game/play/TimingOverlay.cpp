// The timing overlay: stand-in until it lands.
#include "game/play/TimingOverlay.h"

void DrawTimingOverlay()
{
}
