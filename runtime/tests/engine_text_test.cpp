// Engine text written in UTF-8 in the sources and converted while compiling
// is the text the run-time decoder makes of the same UTF-8: Spanish letters,
// the signs at their own places, Greek at its ISO-8859-7 places.
#include "snv/engine_text.h"
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include "snv/textconv.h"

namespace engine_text_test {
namespace {

std::string decoded(const char* utf8) {
    std::string out(256, '\0');
    char* buffer = out.data();
    EXPECT_EQ(SNVDecodeText(utf8, &buffer, 255, "UTF-8"), SNV_OK);
    return out.substr(0, std::strlen(out.c_str()));
}

TEST(EngineTextTest, LiteralsConvertAsTheDecoderDoes) {
    struct Case {
        const char* utf8;
        const char* converted;
        const char* bytes;
    } cases[] = {
        {"pídenos", "pídenos"_et,
         "p\xED"
         "denos"},
        {"Ñandú, ¿sí?", "Ñandú, ¿sí?"_et,
         "\xD1"
         "and\xFA, \xBFs\xED?"},
        {"10 €", "10 €"_et, "10 \x80"},
        {"¶", "¶"_et, "\xB6"},  // the pause sign
        {"ΑΩαω", "ΑΩαω"_et, "\xC1\xD9\xE1\xF9"},
        {"΅Ά’", "΅Ά’"_et, "\xA1\xA2'"},
        {"", ""_et, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(c.converted), c.bytes) << c.utf8;
        EXPECT_EQ(std::string(c.converted), decoded(c.utf8)) << c.utf8;
    }
    EXPECT_EQ(snv::engineChar(u'ñ'), '\xF1');
    EXPECT_EQ(snv::engineChar(u'€'), '\x80');
}

}  // namespace
}  // namespace engine_text_test
