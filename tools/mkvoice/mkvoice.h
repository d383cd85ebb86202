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

// The voices that speak one dialect each from a database of their own,
// named after the voice, with a unit for every phoneme of the dialect.
struct DialectVoice {
    const char* name;
    const char* subLanguage;  // the Spanish module's dialect word
    const char* gender;
    const char* winLangid;
    const char* description;
};
inline constexpr DialectVoice kDialectVoices[] = {
    {"Lucia", "castilian", "female", "3082", "Lucia, Spanish (Spain) female test voice"},
    {"Jorge", "mexican", "male", "2058", "Jorge, Spanish (Mexico) male test voice"},
};

// The databases of the test voices.
struct Databases {
    Database main;                        // fixone: the main voice's first database
    Database compact;                     // fixtwo: its second database
    Database files;                       // fixfile: the database of the voice whose units lie in files of their own
    std::vector<Database> dialectVoices;  // one for each of kDialectVoices, in its order
};

// The test plug-ins that some voices need: the sde library that fixsdelib
// reads its first database from, and the decoder of the sample files in the
// decoder coding. What needs a plug-in the library folder lacks is not
// written, so that every voice written opens in every form it is found in.
inline constexpr const char* kSdeLibrary = "sdegood";
inline constexpr const char* kDecoderCoding = "be16";
struct TestPlugins {
    bool sdeLibrary;
    bool decoder;
};

// A tone with a few harmonics under a smooth envelope, peak below 8000.
std::vector<int16_t> toneOf(double pitch, uint32_t rate, double seconds);
using voicefiles::littleEndian;
using voicefiles::writeFile;

// The Spanish language descriptor and every voice descriptor.
bool writeDescriptors(const std::filesystem::path& folder, const TestPlugins& plugins);
// The ".sde" unit index of each database.
bool writeUnitIndexes(const std::filesystem::path& folder, const Databases& databases);
// Every sample file: each database's at every rate and coding (the main
// voice's also in the decoder coding), the units' own files and the raw
// files that a text inserts.
bool writeSamples(const std::filesystem::path& folder, const Databases& databases, const TestPlugins& plugins);
// The main voice's prerecorded items (".epd" list, ".eps" samples).
bool writePrerecordedItems(const std::filesystem::path& folder, const Database& main);

}  // namespace mkvoice
