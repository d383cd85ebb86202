// Everyday sentences in several tenses read with Pablo: the words that LES
// hands on show every verb form stressed on the right vowel, and reading them
// and the everyday words of testdata/spanish/everyday_stress.txt through the
// whole pipeline reports no phoneme missing from the voice.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "capture.h"
#include "pablo_session.h"
#include "snv/textconv.h"
#include "stts.h"
#include "testsupport/tempdir.h"

namespace pablo_stress_test {
namespace {

struct Sentence {
    const char* text;                   // UTF-8
    std::vector<const char*> stressed;  // its verb forms as LES must hand them on, UTF-8
};

const Sentence kSentences[] = {
    // present
    {"Mis hermanos viven en Madrid y trabajan mucho.", {"víven", "trabájan"}},
    {"Los niños juegan en el parque y no quedan contentos.", {"juégan", "quédan"}},
    {"¿Vienes mañana o te quedas en casa?", {"viénes", "quédas"}},
    {"Decimos la verdad y vivimos tranquilos.", {"decímos", "vivímos"}},
    {"Ellos comen pan, beben agua y aprenden rápido.", {"cómen", "bében", "aprénden"}},
    {"Yo quiero saber si ustedes pueden venir.", {"quiéro", "sabér", "puéden", "venír"}},
    {"Tenemos que hablar: siempre dicen lo mismo.", {"tenémos", "hablár", "dícen"}},
    // preterite
    {"Ayer llegaron tarde y comieron en casa.", {"llegáron", "comiéron"}},
    {"Fueron al cine y volvieron a las diez.", {"fuéron", "volviéron"}},
    {"Hablaron con el médico y decidieron esperar.", {"habláron", "decidiéron", "esperár"}},
    {"Mis padres vivieron en Sevilla y trabajaron allí.", {"viviéron", "trabajáron"}},
    {"Llegamos pronto, pero ellos subieron después.", {"llegámos", "subiéron"}},
    {"¿Hablasteis con ella o comisteis solos?", {"hablásteis", "comísteis"}},
    {"Dijeron que pudieron salir a tiempo.", {"dijéron", "pudiéron", "salír"}},
    {"Vosotros bebisteis y vivisteis bien.", {"bebísteis", "vivísteis"}},
    // imperfect
    {"Estaban cansados y hablaban poco.", {"estában", "hablában"}},
    {"Cuando éramos niños jugábamos en la calle.", {"jugábamos"}},
    {"Los vecinos llamaban a la puerta y esperaban.", {"llamában", "esperában"}},
    {"Tenían miedo y no sabían qué hacer.", {"hacér"}},
    {"Antes trabajaban en el campo y vivían bien.", {"trabajában"}},
    // future and conditional
    {"Mañana llegaremos temprano y hablaremos con ellos.", {"llegarémos", "hablarémos"}},
    {"Ustedes comprenderán todo cuando lleguen.", {"lléguen"}},
    {"Si pudieran, vendrían a vernos.", {"pudiéran", "vérnos"}},
    {"Nosotros comeremos aquí y beberemos vino.", {"comerémos", "beberémos"}},
    // subjunctive
    {"Quiero que hablen despacio y que vivan felices.", {"quiéro", "háblen", "vívan"}},
    {"Ojalá que lleguen pronto y que se queden.", {"lléguen", "quéden"}},
    {"Si hablaran más, aprenderían antes.", {"habláran"}},
    {"Esperaba que comieran con nosotros.", {"esperába", "comiéran"}},
    // perfect and progressive
    {"Han llegado tarde porque estaban trabajando.", {"llegádo", "estában", "trabajándo"}},
    {"Hemos comido y hemos bebido demasiado.", {"hémos", "comído", "bebído"}},
    {"Estamos esperando a que terminen.", {"estámos", "esperándo", "termínen"}},
    {"Yo llego mañana y ya veremos.", {"llégo", "verémos"}},
};

// UTF-8 text in the engine's Latin-1.
std::string engineText(const std::string& utf8) {
    std::vector<char> buffer(utf8.size() + 1);
    char* out = buffer.data();
    EXPECT_EQ(SNVDecodeText(utf8.c_str(), &out, static_cast<uint32_t>(utf8.size()), "UTF-8"), SNV_OK);
    return buffer.data();
}

// The first column of each line of the LES tap: the words as LES hands them
// on, in the console's code page 850, given back in Latin-1.
std::vector<std::string> lesWords(const std::string& tap) {
    static const std::string kCp850 = "\xA0\x82\xA1\xA2\xA3\xA4";  // á é í ó ú ñ
    static const std::string kLatin1 = "\xE1\xE9\xED\xF3\xFA\xF1";
    std::vector<std::string> words;
    std::istringstream lines(tap);
    for (std::string line; std::getline(lines, line);) {
        std::string word = line.substr(0, line.find_first_of(" \t"));
        for (char& c : word) {
            const size_t at = kCp850.find(c);
            if (at != std::string::npos) c = kLatin1[at];
        }
        words.push_back(word);
    }
    return words;
}

std::string everydayWords() {
    const char* testdata = std::getenv("STTS_TESTDATA");
    const std::string path = std::string(testdata ? testdata : "testdata") + "/spanish/everyday_stress.txt";
    std::ifstream file(path);
    EXPECT_TRUE(file) << path;
    std::string words;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        words += line.substr(0, line.find(' ')) + ".\n";
    }
    return words;
}

int32_t TTSAPI keepErrors(uint32_t event, uintptr_t param, intptr_t user) {
    if (event == TTSEVT_ERROR && param) *reinterpret_cast<std::string*>(user) += reinterpret_cast<const char*>(param);
    return 0;
}

// Pablo in a session that reports the engine's messages of every level.
class PabloStressTest : public voicetest::PabloSessionTest {
protected:
    void SetUp() override { openPablo(keepErrors, reinterpret_cast<intptr_t>(&errors_)); }

    void read(const std::string& text) {
        EXPECT_EQ(ttsRead(instance_, text.c_str(), TTS_INPUT_BUFFER, TTS_CODING_UTF8, TTS_READING_DEFAULT,
                          TTS_PROCESSING_BLOCKING),
                  TTS_OK)
            << text;
    }

    std::string errors_;  // the texts of the error events, until the instance is deleted
};

TEST_F(PabloStressTest, EveryVerbFormOfTheSentencesIsStressedRight) {
    ASSERT_EQ(ttsSetModularStructure(instance_, "TOP", "LES", nullptr), TTS_OK);
    ASSERT_EQ(ttsSetOutput(instance_, "LES", voicebuild::captureStageText, "les"), TTS_OK);
    for (const Sentence& sentence : kSentences) {
        voicebuild::capturedStageText().clear();
        read(sentence.text);
        const std::vector<std::string> words = lesWords(voicebuild::capturedStageText());
        for (const char* form : sentence.stressed) {
            EXPECT_NE(std::find(words.begin(), words.end(), engineText(form)), words.end())
                << sentence.text << ": " << form << " not among the LES words:\n"
                << voicebuild::capturedStageText();
        }
    }
    EXPECT_EQ(ttsSetOutput(instance_, "LES", nullptr, nullptr), TTS_OK);
}

TEST_F(PabloStressTest, EverydayWordsAndSentencesFindEveryPhonemeInTheVoice) {
    read(everydayWords());
    for (const Sentence& sentence : kSentences) read(sentence.text);
    EXPECT_EQ(errors_.find("Missing phoneme"), std::string::npos) << errors_;
}

}  // namespace
}  // namespace pablo_stress_test
