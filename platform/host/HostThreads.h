// What the host's thread pieces (the critical section, critical regions, cooperative
// threads and the yield) tell each other. Host code only.
#pragma once

// Prints "file:line: what" on the error stream and ends the program.
[[noreturn]] void HostThreadRefuse(const char* pszWhat, const char* pszFile, int nLine);

// Counts the locks (the critical section and every critical region) that the calling
// thread holds: +1 on each enter, -1 on each leave.
void HostNoteLockEntered();
void HostNoteLockLeft();
int HostLocksHeld();

// On the main thread: gives every started cooperative thread that has not finished one
// turn, unless the main thread holds a lock. Elsewhere nothing.
void HostRunCoopThreads();
// On a cooperative thread: hands control back to the main thread and returns at the
// thread's next turn; true. False (nothing done) on any other thread.
bool HostCoopThreadYield();
