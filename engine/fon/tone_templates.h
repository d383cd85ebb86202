// The engine's own intonation templates, chosen by the default
// ConfigTonoDic and ConfigTonoInt.
#pragma once

#include <initializer_list>
#include "core/stage/stage_records.h"

constexpr int FON_DEFAULT_DIC_TEMPLATES = 43;
constexpr int FON_DEFAULT_INT_TEMPLATES = 24;

extern const FonToneTemplate FonDefaultDicTemplates[FON_DEFAULT_DIC_TEMPLATES];
extern const FonToneTemplate FonDefaultIntTemplates[FON_DEFAULT_INT_TEMPLATES];

namespace fon {

// A template of the given anchors {kind, offset, reserved, pitch}, ended.
constexpr FonToneTemplate toneTemplate(std::initializer_list<FonToneAnchor> anchors) {
    FonToneTemplate t{};
    int i = 0;
    for (const FonToneAnchor& anchor : anchors) {
        if (i < FON_TEMPLATE_ITEMS - 1) t.items[i++] = anchor;
    }
    t.items[i] = {FON_ANCHOR_END, 0, 0, 0};
    return t;
}

}  // namespace fon
