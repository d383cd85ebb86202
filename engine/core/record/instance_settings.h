// What an engine record takes from the configuration: the session settings it
// reads and the instance keywords it applies. The keywords themselves and
// their defaults belong to the configuration (core/config/settings.h); these are the
// record's only ways to them.
#pragma once
#include <cstdint>
#include "snv/snvdefs.h"

struct SNVSessionRecord;
struct SNVInstanceRecord;

// The session's DataPath and LibraryPath (never null).
const char* SNVSessionDataPath(const SNVSessionRecord* session);
const char* SNVSessionLibraryPath(const SNVSessionRecord* session);
// The data-file access mode of a channel of TOP, LES or FON: the session's
// LoadingMode, with 'd' read as 'm' for TOP.
char SNVChannelLoadingMode(const SNVSessionRecord* session, uint32_t module);
// Switches of the session the runtime obeys.
bool SNVConfigurationTagsDisabled(const SNVSessionRecord* session);         // DisableConfigurationTags
bool SNVImplicitVoiceLoadingDisabled(const SNVSessionRecord* session);      // DisableVoiceImplicitLoading
bool SNVTagScopeIsMultiPrompt(const SNVSessionRecord* session);             // TagScope
bool SNVCallbackOnAsynchronousErrorsOnly(const SNVSessionRecord* session);  // CallbackOnAsynchronousErrorsOnly

// The instance defaults, then the keywords of the named source (none: the
// defaults alone). Errors of the source are returned unchanged.
SNVResult SNVApplyInstanceSource(SNVInstanceRecord* record, const char* source);
// Instance keywords written in the text (the configuration tag).
SNVResult SNVApplyInstanceKeywords(SNVInstanceRecord* record, const char* text);
