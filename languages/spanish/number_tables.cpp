// The words Spanish numbers are read with, addressed by the word codes the
// number readers ask for, the telephone prefixes read as one unit, and the
// currency names. Engine text: accented letters are Latin-1 bytes, the euro
// sign 0x80; leading and trailing blanks belong to the words.
#include "number_reading.h"
#include "snv/engine_text.h"

namespace spanish {

// Codes 24, 26, 64 and 66 to 69 stand for forms Spanish does not have, and
// the hour units 95 and 98 are not spoken: their words are empty.
const NumberWordRow NumberWordTable[kNumberWordRows] = {
    {0, " # "},
    {1, " "},
    {2, " de "},
    {3, " punto"},
    {4, " coma"},
    {6, " barra"},
    {11, " guión"_et},
    {7, "menos "},
    {8, "más "_et},
    {5, " dos puntos"},
    {13, "y"},
    {15, "cero"},
    {16, "uno"},
    {17, "un"},
    {18, "una"},
    {21, "dos"},
    {23, "tres"},
    {24, ""},
    {25, "cuatro"},
    {26, ""},
    {27, "cinco"},
    {28, "seis"},
    {29, "siete"},
    {30, "sete"},
    {31, "ocho"},
    {32, "nueve"},
    {33, "nove"},
    {34, "diez"},
    {35, "once"},
    {36, "doce"},
    {37, "trece"},
    {38, "catorce"},
    {39, "quince"},
    {40, "dieciseis"},
    {41, "diecisiete"},
    {42, "dieciocho"},
    {43, "diecinueve"},
    {44, "veint"},
    {45, "treint"},
    {52, "cuarent"},
    {53, "cincuent"},
    {54, "sesent"},
    {55, "setent"},
    {56, "ochent"},
    {57, "novent"},
    {46, "e"},
    {47, "i"},
    {48, "i"},
    {49, "a"},
    {50, "a y "},
    {51, "a y "},
    {58, "cien"},
    {59, "ciento"},
    {60, "cientos"},
    {61, "cientas"},
    {62, "doscientos"},
    {63, "trescientos"},
    {64, ""},
    {65, "quinientos"},
    {66, ""},
    {67, ""},
    {68, ""},
    {69, ""},
    {71, "mil"},
    {72, "mil"},
    {74, "un millón"_et},
    {75, "millones"},
    {77, "mil millónes"_et},
    {78, "mil millónes"_et},
    {81, "enero"},
    {82, "febrero"},
    {83, "marzo"},
    {84, "abril"},
    {85, "mayo"},
    {86, "junio"},
    {87, "julio"},
    {88, "agosto"},
    {89, "septiembre"},
    {90, "octubre"},
    {91, "noviembre"},
    {92, "diciembre"},
    {93, "segundos "},
    {94, "minutos "},
    {95, ""},
    {96, " segundo"},
    {97, " minuto"},
    {98, ""},
};

// A billón is a million millions, a trillón a million billones.
const LargeScaleWords LargeScaleTable[kLargeScales] = {
    {"un billón"_et, "billones"},
    {"un trillón"_et, "trillones"},
};

// The prefixes a telephone number is read with: the prefix as one unit, the
// rest in pairs. All but "144", "167" and "800" begin with the trunk zero.
const char* const PhonePrefixTable[kPhonePrefixes] = {
    "010",  "011",  "0121", "0122", "0123", "0124", "0125", "0131", "0141", "0142", "0143", "0144", "015",  "0161",
    "0163", "0165", "0166", "0171", "0172", "0173", "0174", "0175", "0182", "0183", "0184", "0185", "0187", "019",
    "02",   "030",  "031",  "0321", "0322", "0323", "0324", "0328", "0329", "0330", "0331", "0332", "0333", "0334",
    "0335", "0338", "0339", "0341", "0342", "0343", "0344", "0345", "0346", "0347", "0348", "0349", "035",  "0360",
    "0362", "0363", "0364", "0365", "0368", "0371", "0372", "0373", "0374", "0375", "0376", "0377", "0381", "0382",
    "0383", "0384", "0385", "0386", "039",  "040",  "041",  "0421", "0422", "0423", "0424", "0425", "0426", "0427",
    "0428", "0429", "0431", "0432", "0433", "0434", "0435", "0436", "0437", "0438", "0439", "0442", "0444", "0445",
    "045",  "0461", "0462", "0463", "0464", "0465", "0471", "0472", "0473", "0474", "0481", "049",  "050",  "051",
    "0521", "0522", "0523", "0524", "0525", "0532", "0533", "0534", "0535", "0536", "0541", "0542", "0543", "0544",
    "0545", "0546", "0547", "055",  "0564", "0565", "0566", "0571", "0572", "0573", "0574", "0575", "0577", "0578",
    "0583", "0584", "0585", "0586", "0587", "0588", "059",  "06",   "070",  "071",  "0721", "0722", "0731", "0732",
    "0733", "0734", "0735", "0736", "0737", "0742", "0743", "0744", "0746", "075",  "0761", "0763", "0765", "0766",
    "0771", "0773", "0774", "0775", "0776", "0781", "0782", "0783", "0784", "0785", "0789", "079",  "080",  "081",
    "0823", "0824", "0825", "0827", "0828", "0831", "0832", "0833", "0835", "0836", "085",  "0861", "0862", "0863",
    "0864", "0865", "0871", "0872", "0873", "0874", "0875", "0881", "0882", "0883", "0884", "0885", "089",  "090",
    "091",  "0921", "0922", "0923", "0924", "0925", "0931", "0932", "0933", "0934", "0935", "0941", "0942", "095",
    "0961", "0962", "0963", "0964", "0965", "0966", "0967", "0968", "0971", "0972", "0973", "0974", "0975", "0976",
    "0981", "0982", "0983", "0984", "0985", "099",  "144",  "167",  "800",
};

// '|', '_' and '~' stand for pesetas, pesos and reales, which are written
// with words: the classifier of currency amounts gives them these symbols.
const CurrencyRow CurrencyTable[kCurrencyRows] = {
    {"$", "dólar"_et, "dólares"_et, "centavo", "centavos"},
    {"£"_et, "libra esterlina", "libras esterlinas", "centavo", "centavos"},
    {"€"_et, "euro", "euros", "céntimo"_et, "céntimos"_et},
    {"¥"_et, "yen", "yenes", "sen", "sen"},
    {"$.", "dólar"_et, "dólares"_et, "centavo", "centavos"},
    {"£."_et, "libra esterlina", "libras esterlinas", "centavo", "centavos"},
    {"€."_et, "euro", "euros", "céntimo"_et, "céntimos"_et},
    {"¥."_et, "yen", "yenes", "sen", "sen"},
    {"|", "peseta", "pesetas", "centavo", "centavos"},
    {"_", "peso", "pesos", "centavo", "centavos"},
    {"~", "real", "reales", "centavo", "centavos"},
};

}  // namespace spanish
