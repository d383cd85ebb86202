// What each part of mkvoice writes into the voices folder. Every writer
// reports what it could not write on stderr and answers false.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include "inventory.h"
#include "voicefiles.h"

namespace mkvoice {

// The three databases of the test voices.
struct Databases {
    Database main;     // fixone: the main voice's first database
    Database compact;  // fixtwo: its second database
    Database files;    // fixfile: the database of the voice whose units lie in files of their own
};

// A tone with a few harmonics under a smooth envelope, peak below 8000.
std::vector<int16_t> toneOf(double pitch, uint32_t rate, double seconds);
using voicefiles::littleEndian;
using voicefiles::writeFile;

// The Spanish language descriptor and every voice descriptor.
bool writeDescriptors(const std::filesystem::path& folder);
// The ".sde" unit index of each database.
bool writeUnitIndexes(const std::filesystem::path& folder, const Databases& databases);
// Every sample file: each database's at every rate and coding, the units'
// own files, the raw files that a text inserts, and the two tone voices.
bool writeSamples(const std::filesystem::path& folder, const Databases& databases);
// The main voice's prerecorded items (".epd" list, ".eps" samples).
bool writePrerecordedItems(const std::filesystem::path& folder, const Database& main);

}  // namespace mkvoice
