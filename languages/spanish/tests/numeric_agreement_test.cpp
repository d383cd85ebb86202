// Numbers that agree with what they count: the gender of the noun after a
// number, the nouns' genders by ending and exception, and unit symbols read
// as their names, through slot 9 of the bound module as LES calls it.
#include "numeric_token_site.h"
#include "snv/engine_text.h"

namespace {

using spanish::NumberGender;
using spanishtest::NumericTokens;
using spanishtest::TokenSite;
using spanishtest::words;

// A number before a noun takes the noun's gender: "un" or "una" for one,
// "veintiún" or "veintiuna", the feminine hundreds. A number before
// anything that is no noun it counts keeps "uno".
TEST_F(NumericTokens, NumbersAgreeWithTheNounTheyCount) {
    struct Case {
        const char* number;
        std::vector<const char*> after;
        const char* words;
    };
    const Case cases[] = {
        {"1", {"hija"}, "una"},
        {"1", {"hombre"}, "un"},
        {"21", {"manzanas"}, "veintiuna"},
        {"41", {"semanas"}, "cuarenta y una"},
        {"21", {"días"_et}, "veintiún"_et},
        {"31", {"días"_et}, "treinta y un"},
        {"200", {"mujeres"}, "doscientas"},
        {"500", {"personas"}, "quinientas"},
        {"101", {"páginas"_et}, "cientouna"},
        {"1.001", {"noches"}, "miluna"},
        {"200.000", {"personas"}, "doscientas mil"},
        {"1.000.000", {"personas"}, "un millón de"_et},
        {"3.000.000", {"habitantes"}, "tres millones de"},
        {"2.000.000.000", {"personas"}, "dos mil millónes de"_et},
        {"1.000.000", {"de", "personas"}, "un millón"_et},
        {"3.000.000", {"."}, "tres millones"},
        // more than four digits before the noun they count are a quantity
        {"345678", {"habitantes"}, "trescientos cuarenta y cincomil # seiscientos setenta y ocho"},
        {"21", {"mil"}, "veintiún"_et},
        {"1", {"mano"}, "una"},
        {"21", {"problemas"}, "veintiún"_et},
        {"21", {"veces"}, "veintiuna"},
        {"31", {"canciones"}, "treinta y una"},
        {"1", {"avión"_et}, "un"},
        {"-1", {"personas"}, "menos una"},
        {"1", {"\\tag", "casa"}, "una"},  // control tags stand between
        // one adjective without a gender of its own may stand between; one
        // with a gender shows the noun's
        {"21", {"grandes", "casas"}, "veintiuna"},
        {"1", {"gran", "casa"}, "una"},
        {"21", {"buenos", "amigos"}, "veintiún"_et},
        {"21", {"nuevas", "sillas"}, "veintiuna"},
        // no noun counted: nothing, a function word, a verb or adverb, a
        // name, a word in the singular after a number other than one
        {"21", {}, "veintiuno"},
        {"21", {"."}, "veintiuno"},
        {"21", {"de", "ellas"}, "veintiuno"},
        {"1", {"es"}, "uno"},
        {"1", {"más"_et, "1"}, "uno"},
        {"21", {"son"}, "veintiuno"},
        {"2001", {"hubo"}, "dosmil uno"},
        {"1991", {"España"_et}, "mil novecientos noventa y uno"},
        {"21", {"6"}, "veintiuno"},
        {"200", {"."}, "doscientos"},
        // decimals, dates, times and codes keep their readings
        {"21,5", {"toneladas"}, "veintiuno coma cinco"},
        {"1/2/85", {"casas"}, "uno de febrero de mil novecientos ochenta y cinco"},
        {"10:31", {"horas"}, "diez # treinta y uno"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + (c.after.empty() ? "" : c.after[0]));
        TokenSite site(&ops, nullptr, c.number, c.after);
        EXPECT_EQ(site.read(NUMBER_READ_NONE), c.words);
        EXPECT_EQ(site.sentence()->skip, 0);
    }
    // What the text asks for still holds.
    EXPECT_EQ(read("21", NUMBER_READ_CODE, {"casas"}), "dos uno");
    EXPECT_EQ(read("21", NUMBER_READ_CARDINAL, {"casas"}), "veintiuna");
}

TEST(CountedNouns, GenderByEndingAndTheCommonExceptions) {
    const std::pair<const char*, NumberGender> cases[] = {
        {"casa", NumberGender::kFeminine},
        {"casas", NumberGender::kFeminine},
        {"CASAS", NumberGender::kFeminine},
        {"canción"_et, NumberGender::kFeminine},
        {"canciones", NumberGender::kFeminine},
        {"ciudad", NumberGender::kFeminine},
        {"libertades", NumberGender::kFeminine},
        {"virtud", NumberGender::kFeminine},
        {"costumbres", NumberGender::kFeminine},
        {"niñez"_et, NumberGender::kFeminine},
        {"libro", NumberGender::kMasculine},
        {"hombres", NumberGender::kMasculine},
        {"árbol"_et, NumberGender::kMasculine},
        {"coche", NumberGender::kMasculine},
        // the exceptions, and their plurals
        {"día"_et, NumberGender::kMasculine},
        {"días"_et, NumberGender::kMasculine},
        {"mapa", NumberGender::kMasculine},
        {"sistemas", NumberGender::kMasculine},
        {"aviones", NumberGender::kMasculine},
        {"peces", NumberGender::kMasculine},
        {"mano", NumberGender::kFeminine},
        {"fotos", NumberGender::kFeminine},
        {"flor", NumberGender::kFeminine},
        {"flores", NumberGender::kFeminine},
        {"leyes", NumberGender::kFeminine},
        {"noches", NumberGender::kFeminine},
        {"veces", NumberGender::kFeminine},
        {"luces", NumberGender::kFeminine},
        {"mujeres", NumberGender::kFeminine},
        {"razones", NumberGender::kFeminine},
    };
    for (const auto& [word, gender] : cases) EXPECT_EQ(spanish::nounGender(word), gender) << word;
}

// A unit symbol after a number is read as its name, singular after exactly
// one, in whose gender the number is read; its chunks, and a dot after it
// that ends no sentence, are consumed.
TEST_F(NumericTokens, UnitSymbolsAfterANumberReadAsTheirNames) {
    struct Case {
        const char* number;
        std::vector<const char*> after;
        const char* words;
        int32_t skip;
        std::vector<const char*> afterwards;  // the chunk texts after the number
    };
    const Case cases[] = {
        {"250", {"g"}, "doscientos cincuenta gramos", 1, {"n"}},
        {"1", {"g"}, "un gramo", 1, {"n"}},
        {"2", {"kg", "y"}, "dos kilos", 1, {"n", "y"}},
        {"5", {"mg"}, "cinco miligramos", 1, {"n"}},
        {"1", {"t"}, "una tonelada", 1, {"n"}},
        {"21", {"t"}, "veintiuna toneladas", 1, {"n"}},
        {"1,80", {"m"}, "uno coma ochenta metros", 1, {"n"}},
        {"1,30", {"m"}, "uno coma treinta metros", 1, {"n"}},  // no half past one
        {"21", {"km"}, "veintiún kilómetros"_et, 1, {"n"}},
        {"30", {"cm"}, "treinta centímetros"_et, 1, {"n"}},
        {"12", {"mm"}, "doce milímetros"_et, 1, {"n"}},
        {"1", {"l"}, "un litro", 1, {"n"}},
        {"250", {"ml"}, "doscientos cincuenta mililitros", 1, {"n"}},
        {"33", {"cl"}, "treinta y tres centilitros", 1, {"n"}},
        {"8", {"h"}, "ocho horas", 1, {"n"}},
        {"1", {"h"}, "una hora", 1, {"n"}},
        {"200", {"h"}, "doscientas horas", 1, {"n"}},
        {"10:30", {"h"}, "diez # treinta horas", 1, {"n"}},
        {"45", {"min"}, "cuarenta y cinco minutos", 1, {"n"}},
        {"1", {"s"}, "un segundo", 1, {"n"}},
        {"200", {"ms"}, "doscientos milisegundos", 1, {"n"}},
        {"1.500", {"km"}, "mil quinientos kilómetros"_et, 1, {"n"}},
        {"120", {"km", "/", "h"}, "cientoveinte kilómetros por hora"_et, 3, {"n", "n", "n"}},
        {"1", {"km", "/", "h"}, "un kilómetro por hora"_et, 3, {"n", "n", "n"}},
        {"90", {"m", "²"_et}, "noventa metros cuadrados", 2, {"n", "n"}},
        {"1", {"m", "³"_et}, "un metro cúbico"_et, 2, {"n", "n"}},
        {"25", {"º"_et, "C"}, "veinticinco grados", 2, {"n", "n"}},
        {"1", {"°"_et, "c"}, "un grado", 2, {"n", "n"}},
        {"-5", {"º"_et, "C"}, "menos cinco grados", 2, {"n", "n"}},
        // a dot after the unit: taken where a word in small letters follows,
        // left as the sentence's end where nothing or a capital follows
        {"250", {"g.", "de"}, "doscientos cincuenta gramos", 1, {"n", "de"}},
        {"250", {"g."}, "doscientos cincuenta gramos", 0, {"."}},
        {"250", {"g.", "Luego"}, "doscientos cincuenta gramos", 0, {".", "Luego"}},
        {"2", {"kg", ".", "de"}, "dos kilos", 2, {"n", "n", "de"}},
        {"2", {"kg", "."}, "dos kilos", 1, {"n", "."}},
        {"2", {"kg", ".", "3"}, "dos kilos", 1, {"n", ".", "3"}},
        {"45", {"min", ".", "\\tag", "Luego"}, "cuarenta y cinco minutos", 1, {"n", "."}},
        // no unit: another case, a word, a kind of number that counts nothing
        {"2", {"M"}, "dos", 0, {"M"}},
        {"5", {"kms"}, "cinco", 0, {"kms"}},
        {"2", {"m", "2"}, "dos metros", 1, {"n", "2"}},
        {"1/2", {"kg"}, "medio", 0, {"kg"}},
        {"3", {"º"_et, "piso"}, "tercéro"_et, 0, {"º"_et, "piso"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.after[0]);
        TokenSite site(&ops, nullptr, c.number, c.after);
        EXPECT_EQ(site.read(NUMBER_READ_NONE), c.words);
        EXPECT_EQ(site.sentence()->skip, c.skip);
        for (size_t i = 0; i < c.afterwards.size(); ++i) EXPECT_STREQ(site.window()[1 + i].text, c.afterwards[i]) << i;
        if (!c.afterwards.empty() && std::strcmp(c.afterwards[0], ".") == 0) {
            EXPECT_EQ(site.window()[1].kind, LesChunkKind::PUNTEGGIATURA);
        }
    }
}

}  // namespace
