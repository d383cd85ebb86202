// The sound file of --out as a reading writes it: into a temporary file
// beside the target, moved over the target only when the reading succeeds
// or a stop signal ends it (then whole as far as it got), so that a failed
// reading leaves the file that was there untouched. Where the folder's file
// system allows it, that file has no name until it is moved (nothing is
// left of it however the process ends). A forced exit
// (plat/process_stop.h) moves it too once it holds speech, and before that
// removes it. A target that is a symbolic link is the file it points to:
// that file is replaced and the link stays. FIFOs, devices and numbered names are written
// as they are: there is no file to put in their place.
#ifndef STTSREAD_OUTPUT_FILE_H
#define STTSREAD_OUTPUT_FILE_H

#include <string>

namespace sttsread {

// A numbered file name (a run of '%' or '?') names other files than itself.
bool isNumberedName(const char* name);

// Creates a new file (never one that exists) for writing, its removal at a
// forced exit held before the file exists, so that a signal at any moment
// leaves none behind. The descriptor, with the removal's ticket in *ticket,
// or -1 and errno.
int createRemovedAtExit(const std::string& name, unsigned mode, int* ticket);

// A new temporary file in folder whose name starts with prefix and ends with
// ending, created as createRemovedAtExit does; its name and descriptor, or
// an empty name and -1 when the folder takes none.
struct TemporaryFile {
    std::string name;
    int descriptor = -1;
    int ticket = -1;
    bool unnamed = false;  // closing its descriptor removes it
};
TemporaryFile createTemporary(const std::string& folder, const std::string& prefix, const std::string& ending,
                              unsigned mode);

// A new file in folder that has no name at all (its name is
// "/proc/self/fd/N", through which it may be opened again while the
// descriptor stays open; no ticket): nothing is left of it once the
// process ends, however it ends. Where the folder's file system has no
// unnamed files, a named one as createTemporary makes it.
TemporaryFile createUnnamedTemporary(const std::string& folder, const std::string& prefix, unsigned mode);

class OutputFile {
public:
    // target: --out's name; empty when there is none.
    explicit OutputFile(std::string target);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Removes a temporary file that was neither kept nor dropped.
    ~OutputFile();

    // The name the destination writes: the temporary file, or the target
    // itself when it cannot stand beside it.
    const std::string& written() const { return written_; }
    // Around the destination's opening of written(): an unnamed file is
    // reachable by that name only meanwhile. false (errno) when it cannot be.
    bool showForOpening();
    void hideAfterOpening();
    // The file holds speech: from now on a forced exit puts it in the
    // target's place. Called once, on any thread, before keep or drop.
    void opened();
    // The folder that holds the target (the file a link points to).
    std::string folder() const;
    // Whether the target itself is written (a FIFO, a device, ...).
    bool inPlace() const { return written_ == target_; }
    // Moves what was written onto the target; false after saying why not.
    bool keep();
    // Removes what was written, leaving the target as it was. A regular
    // target written in place is removed when the destination had opened
    // it (opened): it holds nothing of what was there.
    void drop(bool opened = false);

private:
    std::string unnamedPath() const;
    bool nameUnnamed();
    void closeUnnamed();

    std::string target_;
    std::string written_;
    int exitTicket_ = -1;
    int unnamed_ = -1;  // the unnamed file written, or -1
};

}  // namespace sttsread

#endif
