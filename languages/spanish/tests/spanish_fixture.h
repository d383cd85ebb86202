// What the module's tests share: a language descriptor built in memory, and
// the module bound as the engine binds it, by name from the library folder
// with the descriptor as the user value of its table function.
#pragma once

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "core/descriptors/descriptors.h"
#include "language_module.h"
#include "snv/library.h"
#include "snv/log.h"
#include "testsupport/tempdir.h"

namespace spanishtest {

// The six sub-language words, in the order of the dialect codes.
inline constexpr const char* kSubLanguages[] = {"castilian", "mexican",         "argentine",
                                                "chilean",   "americanspanish", "spanish"};

// A language record holding the given keys.
class Descriptor {
public:
    using Keys = std::vector<std::pair<std::string, std::string>>;
    explicit Descriptor(Keys keys) : texts_(std::move(keys)) {
        std::strcpy(record_->name, "spanish");
        for (auto& [key, value] : texts_) {
            record_->pairs[record_->count++] = {key.data(), value.data()};
        }
    }
    // Only "SubLanguage", or no key at all when subLanguage is null.
    static Descriptor WithSubLanguage(const char* subLanguage) {
        if (subLanguage == nullptr) return Descriptor(Keys{});
        return Descriptor(Keys{{"SubLanguage", subLanguage}});
    }
    SNVDescriptorType* get() const { return record_.get(); }

private:
    Keys texts_;
    std::unique_ptr<SNVDescriptorType> record_ = std::make_unique<SNVDescriptorType>();
};

// spanish.so bound for one descriptor, which lives as long as the binding
// (the table function reads it at every call).
class BoundModule {
public:
    explicit BoundModule(Descriptor descriptor) : descriptor_(std::move(descriptor)) {
        SNVLogInit(&log_);
        log_.target[0] = 0;
        result_ =
            SNVLoadLibrary(&library_, &log_, "spanish", testsupport::libDir().c_str(), "Spanish", descriptor_.get());
    }
    ~BoundModule() { SNVUnloadLibrary(&library_); }
    BoundModule(const BoundModule&) = delete;
    BoundModule& operator=(const BoundModule&) = delete;

    SNVResult loadResult() const { return result_; }
    SNVLibrary* library() { return &library_; }
    SNVLogContext* log() { return &log_; }
    const SNVDescriptorType* descriptor() const { return descriptor_.get(); }

    // The procedure of a number through the runtime's binder, cast to the
    // type the engine calls it through; null when not provided.
    template <typename Type>
    Type procedure(uint32_t number) {
        SNVProcedure p = nullptr;
        SNVGetProcedure(&library_, number, &p);
        return reinterpret_cast<Type>(p);
    }
    const TabellaFonemi* phonemes() {
        const TabellaFonemi* table = nullptr;
        if (auto get = procedure<SNVPhonemeTableProcedure>(SNV_LANG_PHONEME_TABLE)) get(&table);
        return table;
    }
    const FonSamplesType* samples() {
        const FonSamplesType* samples = nullptr;
        if (auto get = procedure<SNVSamplesProcedure>(SNV_LANG_GET_SAMPLES)) get(&samples);
        return samples;
    }
    const SNVGraphemeRow* graphemes() {
        const SNVGraphemeRow* rows = nullptr;
        if (auto get = procedure<SNVGraphemeTableProcedure>(SNV_LANG_GRAPHEME_TABLE)) get(&rows);
        return rows;
    }
    const SNVLanguageChannelTable* channels() {
        const SNVLanguageChannelTable* table = nullptr;
        if (auto get = procedure<SNVInitializationTableProcedure>(SNV_LANG_INITIALIZATION_TABLE)) get(&table);
        return table;
    }

private:
    Descriptor descriptor_;
    SNVLogContext log_{};
    SNVLibrary library_{};
    SNVResult result_ = SNV_OK;
};

}  // namespace spanishtest
