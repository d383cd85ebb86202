/*
 * Translates IPA between the engine's spelling and SAPI's by table lookup. Towards SAPI, one
 * phoneme's base symbols are looked up first as a whole pair, then by their first symbol. Towards
 * the engine, a whole text is rewritten from left to right with a table of its own, because there
 * several SAPI spellings lead to one engine spelling.
 */
#include "ipa_rewriting.h"
#include <algorithm>
#include <iterator>

namespace sapi {
namespace {

// One spelling in both systems. The views point at string literals, so the tables own no text.
struct Rewrite {
    std::u16string_view engine;
    std::u16string_view sapi;
};

// Single engine symbols that SAPI writes otherwise. The double bar and the
// bar (tone group marks) name no phoneme.
constexpr Rewrite kSymbols[] = {
    {u"\u02A3", u"d\u0361z"},
    {u"\u02A4", u"d\u0361\u0292"},
    {u"\u02A5", u"d\u0361\u0291"},
    {u"\u02A6", u"t\u0361s"},
    {u"\u02A7", u"t\u0361\u0283"},
    {u"\u02A8", u"t\u0361\u0255"},
    {u"\u026B", u"l\u02E0"},
    {u"\u027C", u"r\u02DE"},
    {u"\u0286", u"\u0283\u02B2"},
    {u"\u0293", u"\u0292\u02B2"},
    {u"\u02A0", u"\u029B\u030A"},
    {u"\u025A", u"\u0259\u02DE"},
    {u"\u025D", u"\u025C\u02DE"},
    {u"\u0325", u"\u030A"},
    {u"\u2016", u""},
    {u"|", u""},
};

// Two-symbol phonemes that SAPI writes as tie-bar pairs. English eɪ is
// written e͡ɪ, as the English phone table has it.
constexpr Rewrite kPairs[] = {
    {u"e\u026A", u"e\u0361\u026A"},
    {u"i\u0259", u"i\u0361\u0259"},
    {u"jj", u"j\u0361j"},
    {u"o\u0259", u"o\u0361\u0259"},
    {u"pf", u"p\u0361f"},
    {u"t\u0282", u"t\u0361\u0282"},
    {u"u\u0259", u"u\u0361\u0259"},
    {u"\u0254\u0259", u"\u0254\u0361\u0259"},
    {u"\u025B\u0259", u"\u025B\u0361\u0259"},
    {u"\u0251\u028A", u"a\u0361\u028A"},
    {u"\u0251\u026A", u"a\u0361i"},
    {u"\u0254\u026A", u"\u0254\u0361i"},
};

// SAPI's pairs read back, longest first. e͡i (the diphthong an IPA language
// may write for eɪ) reaches eɪ like e͡ɪ.
constexpr Rewrite kFromSapi[] = {
    {u"\u0251\u028A", u"a\u0361\u028A"},
    {u"\u0251\u026A", u"a\u0361i"},
    {u"e\u026A", u"e\u0361i"},
    {u"e\u026A", u"e\u0361\u026A"},
    {u"\u0254\u026A", u"\u0254\u0361i"},
    {u"\u0254\u0259", u"o\u0361\u0259"},
    {u"i\u0259", u"i\u0361\u0259"},
    {u"u\u0259", u"u\u0361\u0259"},
    {u"\u025B\u0259", u"\u025B\u0361\u0259"},
    {u"\u0254\u0259", u"\u0254\u0361\u0259"},
    {u"jj", u"j\u0361j"},
    {u"pf", u"p\u0361f"},
    {u"t\u0282", u"t\u0361\u0282"},
    {u"\u02A3", u"d\u0361z"},
    {u"\u02A4", u"d\u0361\u0292"},
    {u"\u02A5", u"d\u0361\u0291"},
    {u"\u02A6", u"t\u0361s"},
    {u"\u02A7", u"t\u0361\u0283"},
    {u"\u02A8", u"t\u0361\u0255"},
    {u"\u026B", u"l\u02E0"},
    {u"\u027C", u"r\u02DE"},
    {u"\u025A", u"\u0259\u02DE"},
    {u"\u025D", u"\u025C\u02DE"},
    {u"\u0286", u"\u0283\u02B2"},
    {u"\u0293", u"\u0292\u02B2"},
    {u"\u02A0", u"\u029B\u030A"},
    {u"\u0325", u"\u030A"},
    {u"", u"\u0361"},
};

}  // namespace

std::u16string sapiIpaFromBaseSymbols(std::u16string_view base) {
    if (base.empty()) return {};
    for (const Rewrite& pair : kPairs)
        if (base == pair.engine) return std::u16string(pair.sapi);
    // Reached only when the whole base is no known pair. Looking at the first symbol earlier would
    // turn "pf" into "p" instead of p͡f. An unlisted second symbol is dropped here.
    const std::u16string_view first = base.substr(0, 1);
    for (const Rewrite& symbol : kSymbols)
        if (first == symbol.engine) return std::u16string(symbol.sapi);
    return std::u16string(first);
}

std::u16string engineIpaFromSapi(std::u16string_view ipa) {
    std::u16string engine;
    while (!ipa.empty()) {
        // The first matching row wins, so a row whose SAPI text begins another row's must stand
        // after it. For t͡ʃa the t͡ʃ row matches and gives ʧ, then "a" matches nothing and is
        // copied: ʧa.
        const auto found = std::find_if(std::begin(kFromSapi), std::end(kFromSapi),
                                        [&](const Rewrite& r) { return ipa.starts_with(r.sapi); });
        if (found == std::end(kFromSapi)) {
            // An unlisted pair such as a͡b comes out as "ab": both letters are copied here, and
            // the tie bar between them matches the last row, which appends nothing.
            engine.push_back(ipa.front());
            ipa.remove_prefix(1);
            continue;
        }
        engine.append(found->engine);
        // Each row needs a SAPI text of at least one unit: an empty one would match everywhere and
        // remove nothing, and the loop would not end.
        ipa.remove_prefix(found->sapi.size());
    }
    return engine;
}

// Empty when the code has no base symbols or its first one is a tone group bar.
// PhonemeToPhoneViseme compares the whole result with the phone table for a table language, but
// looks up only its first unit for an IPA language, so t͡ʃ counts as "t" there.
std::u16string EnginePhonemeToIpa(const PhoneticUtils& utils, IpaCode code) {
    return sapiIpaFromBaseSymbols(utils.baseSymbols(code));
}

}  // namespace sapi
