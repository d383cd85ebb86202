// The engine choice and the conversion of the 8-bit engine's texts.
#include "my_regexpr.h"
#include <algorithm>
#include "plat/codepage.h"

namespace outlook {

namespace {
// Modifier numbers of the engines.
constexpr int kModI = 1, kModS = 3, kModG = 4, kModM = 5;

// Windows primary language identifiers whose texts always go to the 8-bit
// engine, whatever characters they hold.
constexpr int k8BitLanguages[] = {6, 7, 9, 10, 12, 16, 19, 21, 22};
}  // namespace

// Reads the four modifiers from a temporary 8-bit engine. The kept values go to whichever engine
// Exec creates later, so 8-bit and 16-bit searches run with the same settings.
TMyRegExpr::TMyRegExpr(int language) : language_(language) {
    const TRegExpr defaults;
    modS_ = defaults.Modifier(kModS);
    modM_ = defaults.Modifier(kModM);
    modI_ = defaults.Modifier(kModI);
    modG_ = defaults.Modifier(kModG);
}

// The two special languages decide first, then the fixed list, and the characters count last. With
// language 25, U+00E9 (233) stays on the 8-bit engine while U+20AC (8364) needs the 16-bit one. An
// empty text has no character above 255 and so takes the 8-bit engine.
bool TMyRegExpr::uses8BitEngine(int language, std::u16string_view text) {
    if (language == kAlways8Bit) return true;
    if (language == kAlways16Bit) return false;
    if (std::ranges::find(k8BitLanguages, language) != std::end(k8BitLanguages)) return true;
    return std::ranges::none_of(text, [](char16_t c) { return c > 255; });
}

template <class Engine>
void TMyRegExpr::setUp(Engine& engine) const {
    engine.SetModifier(kModS, modS_);
    engine.SetModifier(kModM, modM_);
    engine.SetModifier(kModI, modI_);
    engine.SetModifier(kModG, modG_);
}

// The old engine is dropped first, so its match is gone even when this search fails. The new
// engine is held before the pattern is set: after a bad pattern raises, holds16BitEngine already
// tells the new choice.
bool TMyRegExpr::Exec(std::u16string_view text) {
    engine_ = std::monostate{};
    if (uses8BitEngine(language_, text)) {
        auto& engine = engine_.emplace<std::unique_ptr<TRegExpr>>(std::make_unique<TRegExpr>());
        setUp(*engine);
        // Pattern and text go through the same code page so that their bytes compare. Match
        // positions therefore count in the converted text.
        engine->SetExpression(plat::toAnsiCodePage(pattern_));
        return engine->Exec(plat::toAnsiCodePage(text));
    }
    auto& engine = engine_.emplace<std::unique_ptr<TRegExprU>>(std::make_unique<TRegExprU>());
    setUp(*engine);
    engine->SetExpression(pattern_);
    return engine->Exec(text);
}

bool TMyRegExpr::ExecNext() {
    if (auto* ansi = std::get_if<std::unique_ptr<TRegExpr>>(&engine_)) return (*ansi)->ExecNext();
    if (auto* wide = std::get_if<std::unique_ptr<TRegExprU>>(&engine_)) return (*wide)->ExecNext();
    // No engine is held here that could raise the error itself, so it is built by hand, under the
    // 8-bit engine's name.
    throw ERegExpr(1007, 0, regexpr::errorText(AnsiUnits::kName, 1007));
}

int TMyRegExpr::MatchPos(int i) const {
    return std::visit(
        [i](const auto& engine) {
            // The branch must be chosen at compile time: the lambda is instantiated for
            // std::monostate too, which has no MatchPos.
            if constexpr (std::is_same_v<std::decay_t<decltype(engine)>, std::monostate>) return -1;
            else return engine->MatchPos(i);
        },
        engine_);
}

int TMyRegExpr::MatchLen(int i) const {
    return std::visit(
        [i](const auto& engine) {
            if constexpr (std::is_same_v<std::decay_t<decltype(engine)>, std::monostate>) return -1;
            else return engine->MatchLen(i);
        },
        engine_);
}

std::u16string TMyRegExpr::Match(int i) const {
    // The bytes are converted back, so a character the code page lacks returns as its substitute,
    // not as it stood in the text given to Exec.
    if (auto* ansi = std::get_if<std::unique_ptr<TRegExpr>>(&engine_)) return plat::fromAnsiCodePage((*ansi)->Match(i));
    if (auto* wide = std::get_if<std::unique_ptr<TRegExprU>>(&engine_)) return (*wide)->Match(i);
    return {};
}

}  // namespace outlook
