// Where each phoneme of a recorded voice's recordings lies, as recordedvoice
// aligned them: a text file beside the voice ("<voice>.alignment") that tools
// measuring the speaker read (tools/durationdata). A recording is a line
// "> NAME<TAB>TEXT" (TEXT in UTF-8, as the engine transcribed it) followed by
// one line per phoneme, in order: "NAME<TAB>START<TAB>END", START and END in
// ms from the recording's start. A pause is "#".
#pragma once

#include <string>
#include <vector>

namespace voicebuild {

struct AlignedPhone {
    std::string name;
    double start;  // ms
    double end;
};

struct AlignedRecording {
    std::string name;
    std::string text;
    std::vector<AlignedPhone> phones;
};

std::string alignmentText(const std::vector<AlignedRecording>& recordings);

// The recordings of an alignment text; false with the line and its fault in
// *error when a line is neither a recording nor a phoneme of one.
bool readAlignment(const std::string& text, std::vector<AlignedRecording>* recordings, std::string* error);

}  // namespace voicebuild
