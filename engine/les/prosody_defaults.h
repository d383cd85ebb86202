// What LES does when the language offers no accent classes (12) or
// boundary classes (13) of its own.
#pragma once

#include "core/stage/stage_records.h"

SNVResult LesDefaultGradiAccentuali(LesSentenceType* sentence);
SNVResult LesDefaultConfiniProsodici(LesSentenceType* sentence);
