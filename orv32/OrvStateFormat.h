// The layout of the engine's saved-state file: the 288-byte header, the 160-byte object
// header, the sizes of the per-object records and the serialize phases. Plain
// definitions; no state.
#pragma once

#define STATE_VERSION 1
#define STATE_HEADER_SIZE 288
#define STATE_NAME_SIZE 256
#define SHO_VERSION 0
#define SHO_MONTH 4
#define SHO_DAY 8
#define SHO_YEAR 12
#define SHO_NAME 16
#define SHO_COUNT 272
#define SHO_SERIAL 276

#define STATE_OBJECT_HEADER_SIZE 160
#define STATE_LOGIC_NAME_SIZE 128
#define STATE_TEXT_SIZE 128
// A data block larger than this is refused when read.
#define STATE_MAX_DATA_BLOCK (16u << 20)

// Object classes that saved state knows; 28 is made by the program's hook.
#define ORVTYPE_HOOKOBJECT 28

// ---- Phases of Serialize and of the hook ----
#define SERIALIZE_HEADER_WRITTEN 1
#define SERIALIZE_HEADER_READ 2
#define SERIALIZE_PREPARE 3
#define SERIALIZE_WRITE 4
#define SERIALIZE_AFTER_WRITE 5
#define SERIALIZE_BEFORE_READ 6
#define SERIALIZE_READ 7
#define SERIALIZE_AFTER_READ 8
#define SERIALIZE_MAKE_DATA 9
#define SERIALIZE_MAKE_OBJECT 10
