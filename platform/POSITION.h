// Opaque iteration position shared by the lists and the hash maps. A list position is
// the address of one of its nodes, a map position the address of an association; null
// ends an iteration. A non-empty map's iteration starts at BEFORE_START_POSITION.
#pragma once

#include <cstdint>

struct __POSITION {};
typedef __POSITION* POSITION;

// All bits set: the place before a map's first association.
#define BEFORE_START_POSITION ((POSITION)(intptr_t)-1)
