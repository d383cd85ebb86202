// What the module built for the tests adds to the shipped one: its engine
// table, which a test that loads the module wraps to see (or refuse) the
// module's engine calls. The entries may be replaced while no object of the
// module is alive.
#include "engine_api.h"

extern "C" __attribute__((visibility("default"))) sapi::EngineApi* SonSapi5EngineApi() { return &sapi::engineApi(); }
