// The whole content of one registry root as text, to compare a registry
// before and after an operation.
#pragma once
#include <string>
#include <vector>
#include "plat/registry.h"

namespace plat::testing {

// One line per key ("Key\\Sub") and per value ("Key\\Sub = name: type data",
// data as text for strings, as a number for 32-bit values, as hex bytes for
// the rest), keys in the registry's order, values in insertion order.
std::vector<std::string> registrySnapshot(reg::Root root);

}  // namespace plat::testing
