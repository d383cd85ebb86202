// A session record and an engine record of that session, built by hand with
// their defaults, for the tests of keywords, prosody controls and status.
// Their logs write nowhere; errors still land in the last-error texts.
#pragma once
#include <memory>
#include <string>
#include "core/record/instance_keywords.h"
#include "core/session/session_keywords.h"

namespace keywordtest {

inline std::string line(const std::string& keyword, const std::string& value) {
    return "\"" + keyword + "\" = \"" + value + "\"";
}

// Sets an instance keyword as ttsSetInstanceParam writes it.
inline bool set(SNVInstanceRecord* engine, const std::string& keyword, const std::string& value) {
    return SNVInstanceKeywordParser(engine, line(keyword, value).c_str());
}

// The getter's answer, "<refused>" when it has none.
inline std::string get(SNVInstanceRecord* engine, const char* keyword) {
    char out[512];
    return SNVGetParameter(engine, keyword, out, sizeof out) ? out : "<refused>";
}

struct Records {
    std::unique_ptr<SNVSessionRecord> session = std::make_unique<SNVSessionRecord>();
    std::unique_ptr<SNVInstanceRecord> engine = std::make_unique<SNVInstanceRecord>();

    Records() {
        SNVLogInit(&session->log);
        SNVLogInit(&engine->log);
        SNVSessionDefaults(session.get(), nullptr);
        engine->session = session.get();
        SNVApplyInstanceDefaults(engine.get());
    }

    bool set(const std::string& keyword, const std::string& value) {
        return keywordtest::set(engine.get(), keyword, value);
    }
    bool setSession(const std::string& keyword, const std::string& value) {
        return SNVSessionKeywordParser(session.get(), line(keyword, value).c_str());
    }
    std::string get(const char* keyword) { return keywordtest::get(engine.get(), keyword); }
    std::string getSession(const char* keyword) {
        char out[512];
        return SNVGetParameter(session.get(), keyword, out, sizeof out) ? out : "<refused>";
    }
};

}  // namespace keywordtest
