// Compiled by the layer tests with one engine folder's include path: the
// contract every folder may use is found, FORBIDDEN_HEADER must not be.
#include "core/stage/stage.h"
#include FORBIDDEN_HEADER
