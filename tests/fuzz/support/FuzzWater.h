// The water surface the water-state target restores and its seed writer saves.
#pragma once

const int kFuzzWaterWidth = 40;
const int kFuzzWaterHeight = 24;
const int kFuzzWaterDamping = 4;
