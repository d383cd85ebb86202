// One scheduler step of CAT: a phrase goes from needing input through one
// selected demiphone per call to the end of the phrase handed to SIG.
#include <string>
#include "cat/channel.h"
#include "cat/prosody_tags.h"
#include "cat/selection_trace.h"
#include "cat/unit_list.h"
#include "core/text/control_tags.h"
#include "snv/textconv.h"
#include "stts.h"

namespace {

// The selection switches among a phoneme's control tags.
void applySelectionTags(CatChannelType& ch, const char* tags) {
    cat::forEachTag(tags, [&](uint32_t code, const char*) {
        switch (code) {
            case SNV_TAG_JOIN_COST_ON: ch.rules.joinCost = true; break;
            case SNV_TAG_JOIN_COST_OFF: ch.rules.joinCost = false; break;
            case SNV_TAG_CONTINUATION_ON: ch.rules.continuation = true; break;
            case SNV_TAG_CONTINUATION_OFF: ch.rules.continuation = false; break;
            case SNV_TAG_PARITY_EXTENSION_ON: ch.rules.parityExtension = true; break;
            case SNV_TAG_PARITY_EXTENSION_OFF: ch.rules.parityExtension = false; break;
            default: break;
        }
    });
}

uint32_t phonemesOf(const FonSentenceType* phrase) {
    uint32_t n = 0;
    while (n < FON_SENTENCE_PHONEMES && phrase->phonemes[n].code != FON_CODE_END) ++n;
    return n;
}

// The phrase as nothing more than its end: SIG is told the phrase ended.
SNVResult handEnd(CatChannelType& ch, SNVResult result) {
    ch.selectedCount = 0;
    ch.itemCount = 0;
    ch.nextItem = 0;
    ch.unit = {};
    ch.state = CAT_UNIT_READY;
    return result;
}

SNVResult noDatabase(CatChannelType& ch) {
    if (std::string(ch.speaker) == "*") return handEnd(ch, SNV_WARN_CAT_NO_VOICE);
    SNVReport(SNV_LOG_ERROR, ch.log, "SignalDescriptor[0] keyword(s) missed in file: %s\n", ch.descriptorPath);
    return handEnd(ch, SNV_ERR_CAT_NO_DATABASE);
}

void remember(CatChannelType& ch, const cat::SelectedItem& item) {
    const dbunita* db = ch.databases[item.database];
    const uint32_t last = item.firstDemiphone + item.length - 1;
    const CatDemiphone& d = db->demiphones[last];
    ch.previous = {true, db, item.unit, last, d.start + CatDemiphoneDuration(d)};
}

void trace(CatChannelType& ch, const std::string& line) { SNVReport(SNV_LOG_RESERVED, ch.log, "%s", line.c_str()); }

// One demiphone of the phrase.
SNVResult selectStep(CatChannelType& ch, FonSentenceType* phrase) {
    FonPhonemeType& phoneme = phrase->phonemes[ch.position / 2];
    applySelectionTags(ch, phoneme.tags);
    const uint32_t codes = ch.phonemes ? ch.phonemes->count : 0;
    if (phoneme.code >= codes) {
        SNVReport(SNV_LOG_RESERVED, ch.log, "Phoneme num. %d is out of range (%d)\n", phoneme.code,
                  static_cast<int>(codes));
        phoneme.code = FON_CODE_UNKNOWN;
    }
    const cat::SelectionTarget target{phrase->phonemes, ch.phraseLength, phrase->modality, ch.phonemes, ch.similarity};
    // A full list keeps overwriting its last entry.
    cat::SelectedItem& item = ch.selected[ch.selectedCount < CAT_MAX_ITEMS ? ch.selectedCount : CAT_MAX_ITEMS - 1];
    cat::ScoreParts parts{};
    const bool kept = ch.similarity && cat::selectDemiphone(target, {ch.databases, ch.databaseCount}, ch.position,
                                                            ch.previous, ch.rules, &item, &parts);
    const uint8_t level = cat::traceLevelOf(ch.params->traceSelection);
    if (!kept) {
        if (level) trace(ch, cat::missingTraceLine(ch, phoneme.code));
        SNVReport(SNV_LOG_RESERVED, ch.log, "Missing phoneme <%s> (code %d) in speech database\n",
                  SNVPhonemeName(ch.phonemes, phoneme.code), phoneme.code);
        ++ch.position;
        ch.previous = {};
        return SNV_WARN_CAT_MISSING_PHONEME;
    }
    if (level) trace(ch, cat::selectionTraceLine(ch, level, phoneme.code, item, parts));
    ch.lastLabelPart = parts.label;
    remember(ch, item);
    item.target = static_cast<uint16_t>(ch.position / 2);
    ch.position += item.length;
    if (ch.position > 2 * ch.phraseLength) ch.position = 2 * ch.phraseLength;
    if (ch.selectedCount < CAT_MAX_ITEMS) ++ch.selectedCount;
    return ch.selectedCount == CAT_MAX_ITEMS ? SNV_WARN_CAT_LIST_FULL : SNV_OK;
}

// The whole phrase is selected: its unit items, their durations, and the
// durations they give written back into the phrase.
SNVResult finishList(CatChannelType& ch, FonSentenceType* phrase) {
    const SNVResult built = cat::buildUnitItems(ch, phrase);
    cat::applyExplicitDurations(ch, phrase);
    cat::writeRealisedDurations(ch, phrase);
    ch.nextItem = 0;
    ch.takenItem = -1;
    ch.pendingTags = nullptr;
    ch.state = CAT_LIST_BUILT;
    SNVRaiseEvent(ch.shared, TTSEVT_PHONEMES, reinterpret_cast<uintptr_t>(phrase));
    return built;
}

}  // namespace

SNVResult CatProcess(CatChannelType& ch, FonSentenceType* phrase) {
    // The end of the phrase has been handed over: the next phrase may come.
    if (ch.state == CAT_UNIT_READY && ch.unit.kind == 0) {
        ch.state = CAT_NEEDS_INPUT;
        return SNV_OK;
    }
    // A light channel (a preloaded voice's record) has no buffers and reads no phrases.
    if (ch.selected.empty() || !phrase) return handEnd(ch, SNV_OK);
    if (ch.databaseCount == 0) return noDatabase(ch);
    if (ch.state == CAT_NEEDS_INPUT) {
        CatFollowInstanceProsody(ch);
        ch.position = 0;
        ch.previous = {};
        ch.selectedCount = 0;
        ch.phraseLength = phonemesOf(phrase);
        ch.state = CAT_SELECTING;
    }
    if (ch.state == CAT_SELECTING) {
        if (ch.position / 2 < ch.phraseLength) return selectStep(ch, phrase);
        return finishList(ch, phrase);
    }
    if (ch.selectedCount == 0 && ch.phraseLength > 0) {
        ch.state = CAT_NEEDS_INPUT;
        return SNV_OK;
    }
    if (cat::handOverUnit(ch, phrase)) {
        ch.state = CAT_UNIT_READY;
        return SNV_OK;
    }
    return handEnd(ch, SNV_OK);
}
