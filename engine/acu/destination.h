// The audio destination ACU hands its blocks to: a plug-in library bound by
// name from the library folder, or the application's own table function,
// reached through the operations every destination offers by number.
#pragma once
#include <cstdint>
#include "snv/library.h"
#include "stts_audio_destination.h"

struct AcuChannelType;
struct AcuBlockType;

struct AcuDestination {
    SNVLibrary library = {};           // bound while a named destination is in force
    SNVTableFunction table = nullptr;  // the application's, while it is in force
    void* handle = nullptr;            // from the open operation
    AudioPutDataProcedure putData = nullptr;
    AudioControlProcedure stop = nullptr;
    AudioControlProcedure pause = nullptr;
    AudioControlProcedure resume = nullptr;
    AudioGetErrorMessageProcedure errorMessage = nullptr;
    uint8_t realTime = 0;
};

// Binds the destination named (name + ".so" from the library folder), else
// the application's table when one is registered, else none. The previous
// binding is released first; a failure leaves none and is returned.
SNVResult AcuBindDestination(AcuChannelType& ch, const char* name, const char* parameters, intptr_t user);
// Closes the destination and forgets its operations and library.
void AcuUnsetAudio(AcuChannelType& ch);

// Reports "Audio destination error: " and the destination's text for code.
void AcuReportDestinationError(AcuChannelType& ch, uint32_t code);

// Whether name (the text "callback" for the application's table) is among
// the names that the list separates by ',', ';' or blanks, in any case.
bool AcuIsRealTime(const char* list, const char* name);

// Hands a block (null: the end of the text) to the bound destination. A
// block the destination has no room for waits: the ready flag is cleared and
// roomWaitMs says how long the runtime waits, outside the drive lock, before
// the next call offers it again. At the last offer it is dropped with
// TTSEVT_NOTSENT and the ready flag cleared (result 0); another failure of
// the destination is reported and returned as SNV_ERR_AUDIO_DESTINATION | r.
SNVResult ToBoard(AcuChannelType& ch, const AcuBlockType* block);
