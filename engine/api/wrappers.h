// What the wrapper classes share: owning handles and turning results into
// CttsError.
#pragma once
#include "stts.hpp"

// Throws CttsError with the error text of textOf when the result is not 0.
void SNVThrowOnFailure(SNVResult result, ttsHandleType textOf);

// Owns a handle that a C function made (r its result): deleted with deleter
// when the last copy goes, keeping parent alive until then. When r is not 0
// the handle is deleted at once and CttsError thrown, with the text of textOf
// read before.
CttsSharedHandle SNVAdoptHandle(SNVResult r, ttsHandleType made, SNVResult (*deleter)(ttsHandleType),
                                CttsSharedHandle parent, ttsHandleType textOf);
