// Empty root class of the collections and of the engine's objects. It carries no data
// and no virtual operations; it only gives the object collections a common element type.
// Plain value semantics; no threading concerns.
#pragma once

class CObject
{
public:
    CObject() {}
};
