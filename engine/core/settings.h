// What the configuration keywords set: the settings of a session and the
// parameters of an instance, with their defaults.
#pragma once
#include <cstdint>

struct SNVSessionSettings {
};

struct SNVInstanceParams {
    uint8_t ignoreThreadBoundaryCrossing;  // IgnoreThreadBoundaryCrossing
};
