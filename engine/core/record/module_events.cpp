// The module event callback: every channel raises its events here, and they
// reach the instance callback, tag strings split per tag.
#include <atomic>
#include <cstring>
#include <string>
#include "core/record/instance.h"
#include "core/record/instance_settings.h"
#include "core/stage/reading_code.h"
#include "core/text/control_tags.h"

namespace {

constexpr size_t kTagValueSize = 512;

// A tag string of tags the application is told of one by one. Voice,
// language and sentence tags raise their own events first; a string that
// holds something that is no tag goes on whole.
int32_t raiseTags(SNVInstanceRecord* record, const char* tags) {
    char value[kTagValueSize];
    int code = 0;
    bool brace = false;
    bool whole = false;
    for (const char* p = tags; p && *p;) {
        p = SNVParseControlTag(SNV_TAG_FORMAT, p, &code, value, sizeof value, &brace);
        if (code == SNV_TAG_NONE) whole = true;
        else if (code == SNV_TAG_VOICE_SHORT || code == SNV_TAG_VOICE) {
            SNVForwardEvent(record, TTSEVT_VOICECHANGE, reinterpret_cast<uintptr_t>(value));
        } else if (code == SNV_TAG_LANGUAGE) {
            const char* language = value[0] ? value : "RESTORE";
            SNVForwardEvent(record, TTSEVT_LANGUAGECHANGE, reinterpret_cast<uintptr_t>(language));
        } else if (code == SNV_TAG_SENTENCE) {
            std::atomic_ref<int32_t>(record->shared.top.currentSentence).fetch_add(1);
            SNVForwardEvent(record, TTSEVT_SENTENCE, 0);
        }
    }
    if (whole) return SNVForwardEvent(record, TTSEVT_TAG, reinterpret_cast<uintptr_t>(tags));
    std::string one;
    for (const char* p = tags; p && *p;) {
        p = SNVParseControlTag(SNV_TAG_FORMAT, p, &code, value, sizeof value, &brace);
        const char* name = SNVControlTagName(static_cast<uint32_t>(code));
        if (brace || !name) continue;
        one = std::string("\\") + name + value;
        SNVForwardEvent(record, TTSEVT_TAG, reinterpret_cast<uintptr_t>(one.c_str()));
    }
    return 0;
}

// ACU drops its mixer itself when it ends a text, on the synthesis thread: a
// real-time destination's end of speech comes from the Notifier's thread
// while the next text may be mixing. The pending skip is read under the
// drive lock that a skip is set under.
void endOfSpeech(SNVInstanceRecord* record) {
    const SNVDriveHold hold(record, plat::kInfinite);
    TopChannelShared& top = record->shared.top;
    const bool relativeSkip = top.skipCount != 0 && !top.absoluteSkip;
    if (!relativeSkip) std::atomic_ref<int32_t>(top.currentSentence).store(0);
}

}  // namespace

int32_t SNVModuleEventCallback(uint32_t event, uintptr_t param, void* user) {
    auto* record = static_cast<SNVInstanceRecord*>(user);
    switch (event) {
        case TTSEVT_AUDIOSTART:
            SNVForwardEvent(record, TTSEVT_SENTENCE, 0);
            // A real-time destination's Notifier keeps the sequence of the
            // block playing itself.
            if (!AcuSharedRealTime(record->shared.acu)) {
                AcuShareSequence(record->shared.acu, record->shared.top.sequence);
            }
            break;
        case TTSEVT_ENDOFSPEECH: endOfSpeech(record); break;
        case TTSEVT_POSITION:
            if (SNVIsMarkupReadingCode(record->shared.top.readingCode)) return 0;
            break;
        case TTSEVT_TAG:
            if (!param) return 0;
            return raiseTags(record, reinterpret_cast<const char*>(param));
        default: break;
    }
    return SNVForwardEvent(record, event, param);
}
