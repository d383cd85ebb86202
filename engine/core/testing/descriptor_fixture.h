// A small DataPath for the descriptor tests, and a log context that keeps
// every message.
//
// Voices: Alpha (Italian, female; its unit database "Alpha" with sample files
// in both name forms, one include from DataPath) and Beta (Spanish, male; its
// database under "beta/", the language values in an include file named
// relative to the descriptor). Gamma's database has no sample files. One
// language: Spanish, with the sub-languages es and castellano.
#pragma once
#include <string>
#include <vector>
#include "snv/log.h"
#include "testsupport/tempdir.h"

namespace fixture {

inline void writeDataPath(const testsupport::TempDir& dir) {
    dir.write("Alpha.vde",
              "; Alpha, the Italian voice\n"
              "\"Language\" = \"Italian\"\n"
              "\"Gender\" = \"female\"\n"
              "\"Description\" = \"Alpha, Italian female voice\"\n"
              "\"WinLangid\" = \"1040\"\n"
              "\"include\" = \"*common.inc\"\n"
              "\"SignalDescriptor[0]\" = \"*Alpha\"\n"
              "\"FrequencyAndCoding\" = \"16000.l\"\n");
    dir.write("common.inc", "\"Library\" = \"italian\"\n\"Speed\" = \"50,100,200\"\n");
    dir.write("Alpha.sde", "");
    dir.write("Alpha16li.bin", "");
    dir.write("Alpha08a.bin", "");
    dir.write("Alpha.22050.l.bin", "");
    dir.write("Beta.vde",
              "\"Gender\" = \"male\"\n"
              "\"include\" = \"spanish.inc\"\n"
              "\"SignalDescriptor[0]\" = \"beta/Beta\"\n");
    dir.write("spanish.inc", "\"Language\" = \"Spanish\"\n\"SubLanguage\" = \"es, castellano\"\n");
    dir.write("beta/Beta.sde", "");
    dir.write("beta/Beta08u.bin", "");
    dir.write("beta/Beta16li.bin", "");
    dir.write("Gamma.vde", "\"Language\" = \"Italian\"\n\"SignalDescriptor[0]\" = \"Gamma\"\n");
    dir.write("Gamma.sde", "");
    dir.write("Spanish.lde",
              "\"Language\" = \"Spanish\"\n"
              "\"SubLanguage\" = \"es,castellano\"\n"
              "\"Description\" = \"Spanish of Spain\"\n");
}

// A log context that sends nothing anywhere and keeps every message.
struct CapturedLog {
    SNVLogContext context{};
    std::vector<std::string> messages;

    CapturedLog() {
        SNVLogInit(&context);
        attach(&context);
    }
    // Makes another context (a session's) report here too.
    void attach(SNVLogContext* other) {
        other->target[0] = 0;
        other->traceTarget[0] = 0;
        other->levelMask |= SNV_LOG_ERROR | SNV_LOG_TRACE | SNV_LOG_EXTERNAL | SNV_LOG_RESERVED;
        other->callback = [](uint32_t, const char* message, void* user) {
            static_cast<CapturedLog*>(user)->messages.emplace_back(message);
        };
        other->user = this;
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    bool holds(const std::string& part) const {
        for (const std::string& m : messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace fixture
