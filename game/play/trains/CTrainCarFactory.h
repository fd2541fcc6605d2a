// Makes a car of a type: what the vehicle's build and its save block reader call. The
// caller owns the car (delete it after its Term). Main thread only.
#pragma once

class CTrainCarBase;

// A new car of type 1 engine, 2 caboose, 3 grid car or 4 box car, constructed with every
// field cleared but not initialised; null for any other type.
CTrainCarBase* CTrainCarFactory(int nType);
