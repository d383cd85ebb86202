// What the forced exit asks of the writers of this layer (not exported).
#pragma once

namespace plat {

// Refuses every further RIFF write, waits a moment for the writes under way,
// then writes into the headers of every open RIFF file the sizes of what it
// holds. Async-signal-safe; takes no lock.
void finishRiffFilesForExit();

}  // namespace plat
