// The stress suffix tree: the nodes' keys and positions. Their continuation
// lists live in their own data file (stress_lists.cpp).
#include <array>
#include <cstring>
#include <iterator>
#include "snv/engine_text.h"
#include "stress.h"

namespace {

// Turns a word written backwards into the position of its stressed vowel, counted from the end.
// The rows of endings and positions are joined by index with the continuation lists of
// SpanishStressLists() and packed into lexicon nodes. That happens once, on the first call of
// SpanishStressTree(), and later calls share the finished array. SpanishStressPosition() looks the
// reversed word up in that array, or in another one over the same nodes, and SNVLexCode works out
// the position from the node's list and code. When the node found does not even share the word's
// last letter, a fixed fallback code takes the node's place.
struct StressNodeRow {
    // The ending read from its last letter inwards: "aic" stands for words in "-cia". Written this
    // way, endings become prefixes, so a longer ending sorts after the shorter one it extends, as
    // "aica" does after "aic".
    const char* key;
    // Every written vowel counts, so the 'i' of a diphthong takes a place of its own. Under
    // {"aic", 3, 2} the word "noticia" has its 'a' at 1, the 'i' beside it at 2 and the 'i' after
    // the 't' at 3; the default 3 therefore gives "notícia".
    uint8_t defaultPosition;  // when no item of the list matches
    // Under the same row {"aic", 3, 2} a word like "policia" needs 2, the 'i' beside the final
    // 'a', to come out as "policía". Where both numbers are equal, as in {"aba", 2, 2}, a matching
    // item without digits gives the same position as no match at all.
    uint8_t itemPosition;     // for a matching item without digits
};

// The order of the rows is part of the data. Keys ascend by unsigned byte value, a key coming
// before its own extensions ("a", "ab", "aba"), because the lookup searches a sorted tree. Letters
// outside ASCII have higher byte values than 'z' in the engine's text, which is why "eü" follows
// "ey", "oñ" follows "ozir", and "ç" and "ñ" close the table. Row i also belongs to entry i of
// SpanishStressLists(), so a row added, removed or moved here needs the same change there, and a
// new total needs SPANISH_STRESS_NODES changed as well.
constexpr StressNodeRow kNodeRows[] = {
    {"a", 2, 1},     {"ab", 2, 3},     {"aba", 2, 2},    {"ac", 3, 2},     {"aca", 2, 3},   {"aci", 3, 2},
    {"acid", 3, 2},  {"acif", 3, 3},   {"acil", 3, 2},   {"acin", 3, 2},   {"acir", 3, 2},  {"acit", 3, 2},
    {"acn", 2, 1},   {"acr", 2, 1},    {"acs", 2, 1},    {"ad", 2, 1},     {"ada", 2, 3},   {"ade", 2, 3},
    {"adi", 2, 3},   {"adic", 2, 3},   {"adig", 2, 3},   {"adil", 2, 3},   {"adip", 2, 3},  {"adir", 2, 3},
    {"adit", 2, 3},  {"adiv", 2, 3},   {"adu", 2, 3},    {"ae", 2, 3},     {"aec", 3, 2},   {"aed", 2, 3},
    {"ael", 2, 3},   {"aen", 3, 2},    {"aer", 2, 2},    {"aera", 3, 2},   {"aes", 2, 3},   {"aet", 2, 3},
    {"af", 2, 2},    {"ag", 2, 3},     {"aga", 2, 3},    {"agi", 2, 3},    {"ai", 2, 2},    {"aib", 3, 2},
    {"aic", 3, 2},   {"aica", 3, 2},   {"aice", 2, 3},   {"aicu", 2, 3},   {"aid", 2, 3},   {"aidn", 2, 2},
    {"aidr", 3, 2},  {"aif", 2, 3},    {"aig", 2, 3},    {"ail", 3, 2},    {"aila", 2, 3},  {"aim", 2, 2},
    {"ain", 3, 2},   {"aina", 2, 3},   {"aino", 2, 3},   {"aip", 3, 2},    {"air", 2, 3},   {"aira", 2, 3},
    {"airac", 2, 3}, {"airai", 2, 2},  {"airal", 2, 2},  {"airan", 3, 2},  {"airar", 2, 3}, {"airas", 2, 3},
    {"airat", 2, 2}, {"airatn", 3, 2}, {"aire", 2, 3},   {"airo", 3, 2},   {"airot", 3, 2}, {"airr", 2, 2},
    {"airu", 2, 3},  {"ais", 3, 2},    {"aise", 3, 2},   {"ait", 2, 3},    {"aiu", 2, 4},   {"aiv", 3, 2},
    {"al", 2, 1},    {"ala", 2, 3},    {"alac", 2, 1},   {"alad", 1, 3},   {"alaf", 3, 1},  {"alat", 3, 2},
    {"ale", 2, 2},   {"ali", 2, 3},    {"alo", 2, 3},    {"aloc", 3, 2},   {"alod", 3, 2},  {"als", 2, 4},
    {"alu", 3, 2},   {"aluc", 3, 2},   {"alum", 2, 3},   {"alut", 3, 2},   {"am", 2, 3},    {"ama", 2, 2},
    {"ami", 3, 2},   {"an", 2, 3},     {"ana", 2, 3},    {"anam", 2, 2},   {"ani", 2, 3},   {"ania", 3, 2},
    {"ano", 2, 2},   {"ap", 2, 1},     {"ar", 2, 1},     {"ara", 2, 3},    {"arab", 2, 3},  {"arac", 2, 3},
    {"arad", 2, 1},  {"arag", 2, 3},   {"aram", 2, 3},   {"arap", 2, 2},   {"arat", 2, 3},  {"ard", 2, 2},
    {"are", 2, 3},   {"arec", 1, 2},   {"ared", 2, 2},   {"aref", 3, 2},   {"areg", 3, 1},  {"arep", 2, 3},
    {"aret", 2, 3},  {"arev", 2, 1},   {"ari", 1, 2},    {"arie", 3, 1},   {"arim", 1, 2},  {"arip", 2, 1},
    {"aro", 2, 3},   {"art", 2, 3},    {"aru", 2, 3},    {"as", 2, 3},     {"at", 2, 3},    {"ata", 2, 3},
    {"ati", 2, 3},   {"atia", 3, 2},   {"atie", 3, 1},   {"atin", 2, 3},   {"atip", 2, 3},  {"atir", 2, 3},
    {"au", 3, 2},    {"aut", 2, 3},    {"av", 2, 3},     {"ay", 3, 1},     {"az", 2, 3},    {"b", 1, 2},
    {"c", 1, 2},     {"d", 1, 2},      {"du", 1, 2},     {"e", 2, 1},      {"eb", 2, 1},    {"ec", 2, 1},
    {"eci", 2, 3},   {"ed", 2, 3},     {"edi", 3, 2},    {"ef", 2, 1},     {"eg", 2, 3},    {"eh", 2, 1},
    {"ei", 3, 2},    {"eip", 1, 3},    {"eir", 3, 2},    {"el", 2, 1},     {"ela", 2, 3},   {"ele", 2, 3},
    {"eli", 2, 3},   {"elo", 3, 2},    {"elu", 2, 1},    {"em", 2, 3},     {"ema", 3, 2},   {"eme", 2, 3},
    {"emo", 3, 2},   {"en", 2, 1},     {"eni", 2, 3},    {"ep", 2, 1},     {"epo", 2, 3},   {"er", 2, 1},
    {"era", 1, 2},   {"erac", 1, 2},   {"eran", 1, 2},   {"erap", 2, 1},   {"erat", 1, 2},  {"erd", 2, 1},
    {"ere", 2, 1},   {"eri", 1, 2},    {"eru", 2, 1},    {"es", 2, 3},     {"esa", 2, 3},   {"ese", 2, 3},
    {"esn", 2, 3},   {"eso", 3, 2},    {"et", 2, 1},     {"eta", 2, 3},    {"etac", 3, 2},  {"etar", 2, 3},
    {"ete", 2, 3},   {"eti", 2, 3},    {"etn", 2, 1},    {"eto", 2, 2},    {"eu", 1, 2},    {"eug", 3, 1},
    {"euh", 1, 1},   {"euq", 3, 1},    {"ev", 2, 1},     {"ey", 3, 1},     {"eü"_et, 3, 1}, {"f", 1, 2},
    {"g", 1, 2},     {"gn", 2, 3},     {"gr", 1, 2},     {"h", 1, 2},      {"i", 2, 1},     {"ia", 3, 2},
    {"ib", 2, 1},    {"ic", 2, 1},     {"id", 2, 1},     {"idn", 2, 1},    {"ie", 3, 2},    {"ig", 2, 1},
    {"ih", 2, 1},    {"ij", 1, 2},     {"il", 2, 1},     {"ila", 1, 2},    {"ilo", 2, 1},   {"im", 2, 1},
    {"in", 2, 1},    {"io", 3, 2},     {"ir", 2, 1},     {"ira", 2, 1},    {"iru", 2, 1},   {"is", 2, 1},
    {"isa", 2, 1},   {"it", 2, 1},     {"ita", 2, 1},    {"iu", 1, 3},     {"iug", 3, 1},   {"iv", 2, 1},
    {"j", 1, 2},     {"k", 1, 2},      {"l", 1, 2},      {"le", 1, 2},     {"li", 1, 2},    {"lia", 2, 1},
    {"lic", 2, 1},   {"lit", 2, 1},    {"lo", 1, 2},     {"m", 1, 2},      {"mu", 1, 2},    {"n", 1, 2},
    {"na", 2, 1},    {"nab", 2, 1},    {"nac", 2, 1},    {"nad", 2, 1},    {"nag", 2, 1},   {"nai", 2, 3},
    {"naib", 2, 3},  {"naic", 2, 3},   {"naid", 2, 3},   {"nail", 2, 3},   {"nair", 2, 1},  {"nait", 2, 1},
    {"nal", 2, 1},   {"nala", 2, 1},   {"nall", 2, 1},   {"nam", 2, 1},    {"nami", 2, 1},  {"nap", 2, 1},
    {"nar", 2, 1},   {"nara", 2, 1},   {"naraz", 2, 1},  {"nard", 1, 2},   {"nare", 2, 1},  {"nari", 1, 2},
    {"nas", 2, 1},   {"nat", 2, 1},    {"nata", 2, 1},   {"nats", 2, 1},   {"nau", 1, 3},   {"nav", 2, 1},
    {"nay", 3, 1},   {"naz", 2, 1},    {"ne", 2, 1},     {"nec", 2, 1},    {"ned", 2, 1},   {"nei", 3, 1},
    {"nel", 2, 1},   {"nem", 2, 1},    {"ner", 2, 1},    {"nes", 2, 1},    {"net", 2, 1},   {"neu", 3, 1},
    {"ney", 3, 1},   {"ni", 1, 2},     {"nia", 3, 1},    {"nib", 1, 2},    {"nid", 1, 2},   {"nie", 3, 2},
    {"nik", 2, 1},   {"nil", 1, 2},    {"nim", 1, 2},    {"nin", 2, 1},    {"nir", 1, 2},   {"nit", 1, 2},
    {"niv", 2, 1},   {"niw", 2, 1},    {"nn", 2, 3},     {"no", 1, 2},     {"nod", 1, 2},   {"noi", 1, 3},
    {"nol", 1, 2},   {"nom", 1, 2},    {"non", 1, 2},    {"nor", 1, 2},    {"nora", 2, 1},  {"nore", 2, 1},
    {"norr", 1, 2},  {"nort", 1, 2},   {"nos", 2, 1},    {"nosi", 1, 2},   {"not", 1, 2},   {"notg", 2, 3},
    {"notn", 1, 2},  {"notr", 1, 2},   {"nots", 1, 2},   {"nr", 2, 3},     {"nu", 1, 2},    {"o", 2, 1},
    {"ob", 2, 1},    {"oba", 2, 1},    {"oc", 3, 2},     {"oca", 2, 3},    {"oce", 2, 2},   {"oci", 3, 2},
    {"ocid", 3, 2},  {"ocif", 3, 2},   {"ocifi", 2, 3},  {"ocifir", 3, 2}, {"ocil", 3, 2},  {"ocir", 3, 2},
    {"ocit", 3, 2},  {"ociu", 4, 3},   {"ocn", 2, 1},    {"oco", 2, 1},    {"ocr", 2, 1},   {"ocs", 2, 1},
    {"ocu", 2, 3},   {"od", 2, 1},     {"oda", 2, 3},    {"ode", 2, 3},    {"odi", 2, 3},   {"odib", 2, 3},
    {"odic", 2, 3},  {"odig", 2, 3},   {"odil", 2, 3},   {"odin", 2, 3},   {"odip", 2, 3},  {"odir", 2, 3},
    {"odiv", 2, 3},  {"odix", 3, 1},   {"odo", 2, 3},    {"odu", 2, 1},    {"oe", 2, 3},    {"oec", 3, 2},
    {"oed", 2, 3},   {"oel", 2, 3},    {"oen", 3, 2},    {"oer", 2, 3},    {"oero", 3, 1},  {"oes", 2, 3},
    {"oet", 2, 3},   {"oeu", 2, 1},    {"of", 3, 2},     {"og", 2, 1},     {"oga", 3, 2},   {"ogar", 2, 3},
    {"oge", 2, 1},   {"ogi", 2, 3},    {"ogo", 3, 2},    {"ogu", 2, 2},    {"oh", 2, 1},    {"oi", 3, 1},
    {"oib", 3, 3},   {"oic", 3, 1},    {"oica", 1, 3},   {"oice", 1, 3},   {"oid", 3, 1},   {"oidi", 3, 1},
    {"oidn", 1, 3},  {"oif", 2, 3},    {"oig", 3, 1},    {"oil", 3, 1},    {"oim", 3, 1},   {"oip", 3, 1},
    {"oir", 3, 2},   {"oire", 3, 2},   {"oiri", 1, 3},   {"oirr", 1, 3},   {"oit", 1, 3},   {"oiu", 4, 2},
    {"oiv", 3, 3},   {"ol", 2, 2},     {"ola", 3, 2},    {"olac", 2, 3},   {"olap", 3, 2},  {"olat", 3, 2},
    {"ole", 2, 1},   {"olem", 3, 2},   {"oles", 3, 4},   {"oli", 2, 3},    {"olif", 3, 1},  {"oll", 2, 1},
    {"olli", 2, 1},  {"olo", 3, 2},    {"oloi", 2, 3},   {"olu", 3, 2},    {"oluc", 3, 2},  {"olum", 3, 2},
    {"om", 2, 1},    {"oma", 2, 3},    {"omi", 3, 2},    {"omit", 2, 3},   {"omo", 2, 2},   {"on", 2, 1},
    {"ona", 2, 2},   {"onab", 3, 2},   {"onad", 2, 3},   {"onag", 3, 2},   {"onam", 2, 2},  {"onat", 2, 3},
    {"one", 2, 2},   {"oni", 2, 1},    {"onim", 2, 3},   {"ono", 2, 1},    {"onof", 3, 2},  {"onog", 3, 2},
    {"op", 2, 1},    {"opo", 2, 2},    {"or", 2, 1},     {"ora", 2, 3},    {"orac", 3, 2},  {"ore", 2, 3},
    {"oref", 3, 2},  {"orem", 2, 3},   {"orep", 2, 2},   {"oret", 2, 3},   {"ori", 3, 2},   {"oro", 2, 1},
    {"ort", 2, 2},   {"oru", 2, 1},    {"os", 2, 1},     {"ose", 2, 1},    {"ot", 2, 1},    {"ota", 2, 3},
    {"oti", 2, 3},   {"otib", 2, 3},   {"otic", 2, 3},   {"otid", 2, 3},   {"otie", 3, 2},  {"otil", 2, 3},
    {"otin", 2, 3},  {"otir", 2, 3},   {"otis", 2, 3},   {"otn", 2, 1},    {"otne", 2, 1},  {"oto", 2, 1},
    {"otr", 2, 1},   {"ots", 2, 1},    {"ou", 3, 2},     {"ov", 2, 1},     {"oy", 3, 1},    {"oz", 2, 1},
    {"ozi", 2, 1},   {"ozil", 2, 1},   {"ozir", 2, 2},   {"oñ"_et, 2, 1},  {"p", 1, 2},     {"q", 1, 2},
    {"r", 1, 2},     {"ra", 1, 2},     {"rab", 1, 2},    {"rac", 1, 2},    {"raf", 1, 2},   {"raj", 1, 2},
    {"ral", 1, 2},   {"raz", 1, 2},    {"re", 1, 2},     {"rec", 1, 2},    {"red", 1, 2},   {"reg", 1, 2},
    {"rek", 1, 2},   {"ren", 1, 2},    {"res", 1, 2},    {"ret", 1, 2},    {"rev", 1, 2},   {"ri", 1, 2},
    {"ru", 1, 2},    {"s", 2, 3},      {"sa", 2, 1},     {"sab", 2, 1},    {"sac", 2, 3},   {"saci", 3, 2},
    {"sacit", 3, 2}, {"sacs", 2, 1},   {"sad", 2, 3},    {"sadi", 2, 3},   {"sadid", 2, 3}, {"sae", 3, 2},
    {"sag", 2, 3},   {"sai", 2, 2},    {"saic", 3, 2},   {"said", 3, 2},   {"saif", 2, 3},  {"saig", 2, 3},
    {"sail", 2, 3},  {"sain", 2, 3},   {"sair", 3, 2},   {"saire", 2, 3},  {"sairo", 3, 2}, {"sais", 3, 2},
    {"sait", 2, 3},  {"saiu", 2, 2},   {"sal", 2, 3},    {"sale", 2, 3},   {"salo", 3, 2},  {"salu", 3, 2},
    {"sam", 2, 1},   {"san", 2, 3},    {"sar", 2, 1},    {"sara", 2, 3},   {"sarab", 2, 3}, {"sarac", 2, 3},
    {"sarap", 3, 2}, {"sare", 2, 1},   {"sari", 1, 2},   {"saro", 2, 3},   {"sarr", 2, 1},  {"sat", 2, 3},
    {"sau", 3, 2},   {"sav", 2, 3},    {"say", 3, 1},    {"se", 2, 1},     {"seb", 2, 1},   {"sec", 2, 3},
    {"sed", 2, 2},   {"sedi", 3, 2},   {"sef", 2, 1},    {"sei", 3, 2},    {"seil", 2, 1},  {"seip", 1, 3},
    {"sel", 2, 1},   {"sela", 2, 1},   {"sele", 2, 3},   {"seli", 2, 3},   {"selo", 3, 2},  {"sem", 2, 1},
    {"sen", 2, 1},   {"sena", 2, 1},   {"sene", 2, 1},   {"seno", 2, 1},   {"sep", 2, 1},   {"ser", 2, 1},
    {"sera", 2, 3},  {"sere", 2, 3},   {"set", 2, 1},    {"seti", 2, 3},   {"seu", 3, 1},   {"seuq", 3, 1},
    {"sev", 2, 1},   {"sey", 3, 1},    {"señ"_et, 1, 2}, {"si", 2, 1},     {"sia", 2, 3},   {"siar", 3, 2},
    {"sid", 1, 2},   {"sie", 2, 3},    {"sil", 2, 1},    {"sin", 2, 2},    {"sio", 3, 2},   {"sir", 2, 1},
    {"sis", 2, 2},   {"sise", 3, 2},   {"sit", 2, 1},    {"siu", 1, 3},    {"sl", 2, 3},    {"sn", 2, 2},
    {"so", 2, 3},    {"soc", 3, 2},    {"soca", 2, 3},   {"socs", 2, 1},   {"sod", 2, 3},   {"sodi", 2, 3},
    {"sodic", 2, 3}, {"sodil", 2, 3},  {"soe", 2, 3},    {"sog", 2, 3},    {"soi", 3, 2},   {"soid", 3, 1},
    {"soir", 3, 2},  {"sol", 2, 3},    {"sole", 2, 2},   {"solo", 3, 2},   {"solu", 3, 2},  {"som", 2, 2},
    {"soma", 2, 3},  {"somab", 3, 2},  {"somai", 3, 2},  {"somar", 2, 2},  {"somi", 2, 3},  {"son", 2, 3},
    {"sone", 2, 3},  {"sono", 3, 2},   {"sor", 2, 3},    {"sore", 2, 3},   {"sort", 2, 3},  {"sot", 2, 3},
    {"soti", 2, 3},  {"sr", 2, 3},     {"st", 2, 3},     {"su", 2, 3},     {"sub", 2, 1},   {"sui", 3, 2},
    {"sul", 2, 3},   {"sur", 2, 1},    {"sy", 2, 2},     {"t", 1, 2},      {"ta", 1, 2},    {"te", 1, 2},
    {"ti", 1, 2},    {"tn", 1, 2},     {"tr", 1, 2},     {"tu", 1, 2},     {"u", 2, 1},     {"ub", 1, 2},
    {"uc", 2, 1},    {"ud", 2, 1},     {"ug", 2, 1},     {"ui", 3, 1},     {"ul", 2, 1},    {"ur", 2, 1},
    {"ut", 2, 1},    {"uy", 1, 3},     {"v", 1, 2},      {"w", 1, 2},      {"x", 2, 1},     {"xa", 1, 2},
    {"y", 2, 3},     {"yu", 1, 3},     {"z", 1, 2},      {"ze", 1, 2},     {"zen", 2, 1},   {"zer", 2, 1},
    {"zeu", 3, 1},   {"zi", 1, 2},     {"ç"_et, 1, 1},   {"ñ"_et, 1, 1},
};
// BuildTree() runs to SPANISH_STRESS_NODES and indexes the rows with the same counter, so a
// shorter table would be read past its end and a longer one would lose its last rows. The
// assertion is about the number of rows; sorting and pairing with the lists remain up to whoever
// edits the data.
static_assert(std::size(kNodeRows) == SPANISH_STRESS_NODES);

// A word whose last letter has no node is stressed on its last vowel.
constexpr uint16_t kNoNodeCode = SNV_LEX_CODE(1, 1, 1);

// Joins the two halves of the data, positions from this file and lists from the list file, into
// the node form that the lexicon functions read. The array is returned by value and ends up in the
// static of SpanishStressTree().
std::array<StressSuffixNode, SPANISH_STRESS_NODES> BuildTree() {
    // Fetched here, on first use, and not in a namespace-scope initialiser, so the tree does not
    // depend on the order in which source files initialise their globals.
    const SpanishStressList* lists = SpanishStressLists();
    std::array<StressSuffixNode, SPANISH_STRESS_NODES> tree{};
    for (size_t i = 0; i < tree.size(); ++i) {
        const StressNodeRow& row = kNodeRows[i];
        // The code packs three numbers: {"airatn", 3, 2} gives default 3, item position 2 and key
        // length 6. strlen counts bytes, which equals letters because engine text holds one byte
        // per letter, so "eü" has length 2. Key and list are stored as pointers without copying
        // their text, so both source tables have to live as long as the tree. A null list is
        // carried over as it is and marks a node that has only its default.
        tree[i] = {row.key, lists[i].list, SNV_LEX_CODE(row.defaultPosition, row.itemPosition, std::strlen(row.key)),
                   0};
    }
    return tree;
}

}  // namespace

// Gives access to the first of SPANISH_STRESS_NODES consecutive nodes. The caller does not own
// them, and the pointer stays valid until the program ends.
const StressSuffixNode* SpanishStressTree() {
    // A function-local static is initialised on the first call, and the language makes concurrent
    // first callers wait until it is complete. No caller can therefore see a partly filled tree,
    // and the 652 nodes are built a single time.
    static const std::array<StressSuffixNode, SPANISH_STRESS_NODES> tree = BuildTree();
    return tree.data();
}

// The caller has to reverse the word beforehand: "noticia" is passed as "aiciton". Keys are lower
// case, so capitals in the word would not match them. A tree passed in place of the default must
// keep the same nodes in the same order, since its length is not a parameter and the search
// assumes SPANISH_STRESS_NODES sorted entries.
int32_t SpanishStressPosition(const char* reversed, const StressSuffixNode* tree) {
    // The lookup yields an index, not a pointer, so the same search serves the module's tree and
    // one that differs only in its lists.
    const StressSuffixNode& node = tree[SNVLexLookup(reversed, tree, SPANISH_STRESS_NODES)];
    // The lookup returns an index even when no key fits, so the first letter is compared to tell a
    // real hit from a miss. Plain letters 'a' to 'z', 'ç' and 'ñ' each have a one-letter node; a
    // word ending in an accented vowel, such as "café", has none and gets the fallback with no
    // list, which means position 1. An empty word fails the comparison as well, because no key is
    // empty.
    if (node.key[0] != reversed[0]) return SNVLexCode(reversed, nullptr, kNoNodeCode);
    // If "noticia" lands on the node "aic" and no item of its list fits, the default 3 is the
    // answer; a fitting item without digits would make it 2.
    return SNVLexCode(reversed, node.list, node.code);
}
