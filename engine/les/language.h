// The language in force in a LES channel: its procedures, its LES channel in
// the language library, its date order and number-reading record.
#pragma once

#include "core/stage/stage.h"
#include "les/channel.h"

// Binds procedures 7, 6, 8 to 16, 30 and 31 from the library, in that order.
// A procedure not offered is left null, except that 8 to 11 are required;
// a required one missing, or any other failure, is reported with the
// procedure's name and returned.
SNVResult LesBindProcedures(LesChannelType& channel, const SNVLibrary* library);

// Makes the language of the switch current: without a descriptor, or when
// binding or opening the language's LES channel fails (reported), the
// channel is left without a language. Otherwise procedures 16 and 9 fill
// the date order and the number-reading record. Always 0.
SNVResult LesSetLanguage(LesChannelType& channel, const SNVVoiceSwitch& language);

// Closes the language's LES channel before its library goes, and leaves the
// channel without a language.
SNVResult LesCloseLanguage(LesChannelType& channel, uint8_t foreignOnly);

// Writes "dmy".
SNVResult LesDefaultOrdineData(char order[LES_DATE_ORDER_SIZE]);
