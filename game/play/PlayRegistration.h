// What the gameplay layer gives the shell at program start: the piece catalogue's size
// classes for the piece sound cues. The program entry calls it before the application
// runs. Main thread only.
#pragma once

void RegisterPlayWithShell();
