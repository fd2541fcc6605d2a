// The whole ZorStd utility library in one include: random numbers, the intrusive list and
// the string list, the 1601 wall clock and busy wait, text matching and copies, whole-file
// reads and the time keeper.
#pragma once

#include "lib/ZorStd/CZorBaseList.h"
#include "lib/ZorStd/CZorStringList.h"
#include "lib/ZorStd/ZorAverageTimeKeeper.h"
#include "lib/ZorStd/ZorFile.h"
#include "lib/ZorStd/ZorRand.h"
#include "lib/ZorStd/ZorString.h"
#include "lib/ZorStd/ZorTime.h"
