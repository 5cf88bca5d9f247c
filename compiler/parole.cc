/*
 * Describes every record of the line and train descriptions: its keyword forms, its fields with
 * their ranges and help texts, and its section, example and description. Recognition lowers a
 * field once into campo_chiave, and passa then asks it for a record's keyword parts. record_di
 * picks the first record of a given file and kind that matches. record_di_linea_e_treno tells
 * whether a field would match in either file. forma_scritta checks a field against the exact
 * forms, and forma_vicina proposes the nearest form within two edits. Static asserts keep every
 * keyword in lower case and every form short enough for the edit distance's row.
 */
#include "compiler/parole.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "compiler/campi.h"

namespace scenario {
namespace {

// The number words that tell apart the three numbered forms of a record, as in "sfondo uno",
// "sfondo due" and "sfondo tre".
constexpr const char* kNumeri[] = {"uno", "due", "tre"};

constexpr const char* kFormeLunghezza[] = {"lunghezza percorso"};
constexpr const char* kFormeProgressiva[] = {"progressiva chilometrica uno", "progressiva chilometrica due",
                                             "progressiva chilometrica tre"};
constexpr const char* kFormeSfondo[] = {"sfondo uno", "sfondo due", "sfondo tre"};
constexpr const char* kFormeRipetizione[] = {"ripetizione segnali 4 codici", "ripetizione segnali 9 codici"};
// Each curve form is d (right) or s (left) followed by a class from 1 to 6; the twelve
// combinations are listed in full so that exact and near matches can find each one.
constexpr const char* kFormeCurva[] = {"curvad1", "curvad2", "curvad3", "curvad4", "curvad5", "curvad6",
                                       "curvas1", "curvas2", "curvas3", "curvas4", "curvas5", "curvas6"};
constexpr const char* kFormePendenza[] = {"pendenza"};
constexpr const char* kFormeMontagna[] = {"montagna"};
constexpr const char* kFormeIndicatori[] = {"indicatori_vmax"};
constexpr const char* kFormeCartello[] = {"cartello_indicatore"};
constexpr const char* kFormeVetture[] = {"numero vetture"};
constexpr const char* kFormeMassa[] = {"percentuale massa frenata"};
constexpr const char* kFormeSabbia[] = {"sabbia"};
constexpr const char* kFormeOrologio[] = {"orologio"};
constexpr const char* kFormeAderenza[] = {"aderenza"};
constexpr const char* kFormeVelocita[] = {"velocita", "velocit\xE0"};  // the second in Windows-1252
constexpr const char* kFormeStazione[] = {"stazione"};
constexpr const char* kFormeRallentamento[] = {"rallentamento"};
constexpr const char* kFormeAbbattimento[] = {"abbattimento"};
constexpr const char* kFormeSegnale[] = {"segnale"};

// The fields of each record in the order they are written: each has a name and a help text, and
// some also carry a range and the way the value is kept (tenuta).
constexpr valore_record kLunghezza[] = {
    {"L", "m, da 0 a 1000000: lunghezza della linea; il tracciato compilato copre L + 7000 m"}};
constexpr valore_record kProgressiva[] = {
    {"inizio", "m, multiplo di 50: dove comincia il tratto"},
    {"progressiva", "m, multiplo di 50 (dopo l'aggiunta): progressiva chilometrica in quel punto"},
    {"indicatore", "1 aggiunge 100 m alla progressiva; tre zeri: tratto non usato"}};
constexpr valore_record kSfondo[] = {{"valore", "numero intero, memorizzato com'è"}};
constexpr valore_record kRipetizione[] = {
    {"P1", "m, multiplo di 50: prima posizione"},
    {"P2", "m, multiplo di 50: seconda posizione; 0: nessuna ripetizione (conteggio dei codici 0)"}};
constexpr valore_record kCurva[] = {
    {"inizio", "m: dove comincia la curva; le curve in ordine crescente, senza sovrapporsi"},
    {"lunghezza", "m, maggiore di 0: la curva va da inizio a inizio + lunghezza"}};
constexpr valore_record kPendenza[] = {
    {"posizione", "m: da qui vale la pendenza, fino al record seguente; in ordine crescente"},
    {"pendenza", "per mille, da -100 a 155: nelle celle come pendenza + 100"}};
constexpr valore_record kMontagna[] = {
    {"inizio", "m: inizio della montagna"},
    {"fine", "m: fine della montagna"},
    {"tipo", "tipo della montagna; oltre 10: tipo - 10 con segni di montagna (galleria); al più 80 montagne"}};
constexpr valore_record kIndicatori[] = {
    {"posizione", "m: cella round(posizione / 50 + 1)"},
    {"vas", "km/h, multiplo di 5: velocità a del gruppo s"},
    {"vbs", "km/h, multiplo di 5: velocità b del gruppo s"},
    {"vcs", "km/h, multiplo di 5: velocità c del gruppo s"},
    {"strisces", "strisce del gruppo s"},
    {"vad", "km/h, multiplo di 5 sotto 100 (vuoto: 0): velocità a del gruppo d; dato1 = vas × 20 + vad / 5"},
    {"vbd", "km/h, come vad: dato2 = vbs × 20 + vbd / 5"},
    {"vcd", "km/h, come vad: dato3 = vcs × 20 + vcd / 5"},
    {"strisced", "una cifra (vuoto: 0): dato4 = strisces × 10 + strisced"}};
constexpr valore_record kCartello[] = {
    {"posizione", "m: cella round(posizione / 50 + 1)"},
    {"testo", "gruppi tra parentesi, uno per riga del cartello, senza virgole; al più 80 cartelli con testo"}};
// Shared by the two train records that hold a single 32-bit number, "percentuale massa frenata"
// and "numero vetture".
constexpr valore_record kUnNumero32[] = {{"valore", "numero intero a 32 bit"}};
constexpr valore_record kSabbia[] = {{"valore", "da -32768 a 32767"}};
// The three clock fields are bounded so that the hour is 0-23 and the minutes and seconds are
// 0-59.
constexpr valore_record kOrologio[] = {
    {"ore", "da 0 a 23: ora dell'orologio alla partenza", 0, 23},
    {"minuti", "da 0 a 59", 0, 59},
    {"secondi", "da 0 a 59", 0, 59}};
// The adhesion value is kept as its low 8 bits, within 0 to 255.
constexpr valore_record kAderenza[] = {
    {"posizione", "m: da qui vale l'aderenza, fino al record seguente; in ordine crescente"},
    {"aderenza", "da 0 a 255 (se ne tengono gli 8 bit bassi)", 0, 255, tenuta::basso8}};
constexpr valore_record kVelocita[] = {
    {"posizione", "m: da qui vale la velocità, fino al record seguente; in ordine crescente"},
    {"velocita", "km/h, multiplo di 5 da 0 a 1275: nelle celle come velocità / 5"}};
constexpr valore_record kStazione[] = {
    {"posizione", "m, multiplo di 50: posizione della stazione"},
    {"tipo", "0-255: tipi 5 e 6 zona prima della stazione, 7 e 8 prima e dopo, altri centrata; da 25 nessun segno"},
    {"lunghezza", "m, multiplo di 100: lunghezza della zona (non memorizzata)"},
    {"attributo_1", "0-255"},
    {"attributo_2", "0-255: tenuto solo con zona di 600 m o più e non per la prima stazione"},
    {"attributo_3", "0-255: non zero allunga la zona di 50 m; azzerato per i tipi 5-8 e per la prima stazione"},
    {"gruppo_1a", "da -32768 a 32767"},
    {"gruppo_1b", "da -32768 a 32767"},
    {"gruppo_1c", "0-255"},
    {"gruppo_2a", "da -32768 a 32767"},
    {"gruppo_2b", "da -32768 a 32767"},
    {"gruppo_2c", "da -32768 a 32767"},
    {"attributo_4", "0-255"},
    {"ore", "da 0 a 23; orario = ore × 3600 + minuti × 60 + secondi; 0 0 0: nessun orario", 0, 23},
    {"minuti", "da 0 a 59; vedi ore", 0, 59},
    {"secondi", "da 0 a 59; vedi ore", 0, 59},
    {"nome", "testo fino alla fine della riga, senza virgole; gli spazi finali si tolgono"}};
// The speed, the f_tt field and the d_v field are kept as their low 16 bits, each bounded to the
// signed 16-bit range.
constexpr valore_record kRallentamento[] = {
    {"x", "m: inizio del rallentamento; oltre 1500 ha l'avviso 1200 m prima"},
    {"v", "km/h, da -32768 a 32767: velocità del rallentamento", -32768, 32767, tenuta::basso16},
    {"l", "m, maggiore di 0: lunghezza; la fine è a x + l"},
    {"f_tt", "da -32768 a 32767: memorizzato con l'inizio e la fine", -32768, 32767, tenuta::basso16},
    {"f_ta", "non zero: le quattro celle prima dell'avviso diventano preavvisi (solo con x oltre 1500)"},
    {"d_v", "da -32768 a 32767; non zero: memorizzato con inizio, fine, avviso e preavvisi", -32768, 32767,
     tenuta::basso16}};
// The lower bound is the least 32-bit value, so any negative value is accepted and stored as the
// zero cell, while the upper bound stops at 32767.
constexpr valore_record kAbbattimento[] = {
    {"posizione", "m: cella round(posizione / 50)"},
    {"valore", "fino a 32767; 1 o più: memorizzato (cella_abbattimento); 0 o meno: cella_abbattimento_zero",
     -2147483648LL, 32767, tenuta::basso16}};
// Every field from sx to d3 is one digit from 0 to 9, since the cells pack two digits into one
// value (s1 × 10 + d1).
constexpr valore_record kSegnale[] = {
    {"posizione", "m: cella round(posizione / 50 + 1); richiami 2, 4, 6, 8 celle prima"},
    {"sx", "una cifra, da 0 a 9: dato4 = rapp × 10 + sx × 3 + dx", 0, 9, tenuta::cifra},
    {"s1", "una cifra, da 0 a 9: dato1 = s1 × 10 + d1", 0, 9, tenuta::cifra},
    {"s2", "una cifra, da 0 a 9: dato2 = s2 × 10 + d2", 0, 9, tenuta::cifra},
    {"s3", "una cifra, da 0 a 9: dato3 = s3 × 10 + d3", 0, 9, tenuta::cifra},
    {"rapp", "una cifra, da 0 a 9", 0, 9, tenuta::cifra},
    {"dx", "una cifra, da 0 a 9", 0, 9, tenuta::cifra},
    {"d1", "una cifra, da 0 a 9", 0, 9, tenuta::cifra},
    {"d2", "una cifra, da 0 a 9", 0, 9, tenuta::cifra},
    {"d3", "una cifra, da 0 a 9", 0, 9, tenuta::cifra},
    {"tempo", "0-255: tenuto solo quando sx è 2 (da 1 a 100 diventa 101); altrimenti 0"}};

using L = descrizione;

// The order matters: record_di returns the first match for its file and kind, and
// record_per_parola returns the first record by word before looking at any forms. Line records
// come before train records.
constexpr record_descrizione kRecord[] = {
    {L::linea, "lunghezza percorso", true, "lunghezza", "percorso", {}, false, kFormeLunghezza, kLunghezza, false,
     "[generale]", "lunghezza percorso, 30000", "lunghezza della linea"},
    {L::linea, "progressiva chilometrica", true, "progressiva", nullptr, kNumeri, true, kFormeProgressiva,
     kProgressiva, false, "[generale]", "progressiva chilometrica uno, 0, 30000, 1",
     "uno dei tre tratti della progressiva chilometrica"},
    {L::linea, "sfondo", true, "sfondo", nullptr, kNumeri, true, kFormeSfondo, kSfondo, false, "[generale]",
     "sfondo uno, 1", "impostazione dello sfondo uno, due o tre"},
    {L::linea, "ripetizione segnali", true, "ripetizione", "segnali", {}, true, kFormeRipetizione, kRipetizione,
     false, "[generale]", "ripetizione segnali 4 codici, 0, 0",
     "ripetizione segnali: 4 o 9 codici secondo la cifra nella parola chiave"},
    {L::linea, "curva", false, "curva", nullptr, {}, false, kFormeCurva, kCurva, false, "[curve]", "curvad3, 2000, 800",
     "curva: d destra, s sinistra; classe 1-6 (1: 0.0001, 2: 0.0002, 3: 0.0004, 4: 0.001, 5: 0.002, 6: 0.003 rad/m)"},
    {L::linea, "pendenza", false, "pendenza", nullptr, {}, false, kFormePendenza, kPendenza, false, "[pendenze]",
     "pendenza, 2000, 5", "pendenza in vigore da una posizione"},
    {L::linea, "montagna", false, "montagna", nullptr, {}, false, kFormeMontagna, kMontagna, false, "[montagne]",
     "montagna, 9000, 9600, 11", "tratto di montagna (o galleria)"},
    {L::linea, "indicatori_vmax", false, "indicatori_v", nullptr, {}, false, kFormeIndicatori, kIndicatori, false,
     "[cartelli]", "indicatori_vmax, 700, 90, 110, 110, 0, , , , 0", "cartello di velocità massima"},
    {L::linea, "cartello_indicatore", false, "cartello", "indicat", {}, false, kFormeCartello, kCartello, true,
     "[indicazioni]", "cartello_indicatore, 2500, (PL km )(17+500)", "cartello con testo"},
    {L::treno, "percentuale massa frenata", false, "massa", "frenata", {}, false, kFormeMassa, kUnNumero32, false,
     "[generale]", "percentuale massa frenata, 120", "percentuale di massa frenata"},
    {L::treno, "numero vetture", false, "vetture", nullptr, {}, false, kFormeVetture, kUnNumero32, false,
     "[generale]", "numero vetture, 5", "numero di vetture"},
    {L::treno, "velocita", false, "velocit", nullptr, {}, false, kFormeVelocita, kVelocita, false, "[vel_limite]",
     "velocita, 700, 110", "velocità massima del treno da una posizione"},
    {L::treno, "aderenza", false, "aderenza", nullptr, {}, false, kFormeAderenza, kAderenza, false, "[aderenze]",
     "aderenza, 0, 100", "aderenza da una posizione"},
    {L::treno, "orologio", false, "orologio", nullptr, {}, false, kFormeOrologio, kOrologio, false, "[generale]",
     "orologio, 6 39 40", "ora alla partenza (i tre numeri anche separati da spazi)"},
    {L::treno, "sabbia", false, "sabbia", nullptr, {}, false, kFormeSabbia, kSabbia, false, "[generale]",
     "sabbia, 0", "sabbia"},
    {L::treno, "segnale", false, "segnale", nullptr, {}, false, kFormeSegnale, kSegnale, false, "[segnali]",
     "segnale, 6000, 2, 3, 1, 0, 0, 0, 0, 0, 0, 230", "segnale"},
    {L::treno, "rallentamento", false, "rallentamento", nullptr, {}, false, kFormeRallentamento, kRallentamento,
     false, "[rallentamenti]", "rallentamento, 6000, 60, 500, 0, 1, 0", "rallentamento"},
    {L::treno, "abbattimento", false, "abbattimento", nullptr, {}, false, kFormeAbbattimento, kAbbattimento, false,
     "", "abbattimento, 1000, 3", "punto di abbattimento"},
    {L::treno, "stazione", false, "stazione", nullptr, {}, false, kFormeStazione, kStazione, true, "[stazioni]",
     "stazione, 3250, 4, 600, 1, 0, 0, 4, 1, 0, 2, 1, 1, 30, 6, 44, 0, ZELMORIO PAESE",
     "stazione con la sua zona e il suo orario"},
};

// Every keyword is in lower case: a test that ignores case looks for it in
// the field lowered once.
constexpr bool minuscolo(const char* p) {
  // Only ASCII A-Z count as capitals. A byte such as 0xE0 in "velocit\xE0" passes, because
  // minuscola never changes it either.
  for (; *p; ++p) {
    if (*p >= 'A' && *p <= 'Z') return false;
  }
  return true;
}

// Checks the part, the optional second part and every one-of word of each record. The static
// assert below then stops the build if one has a capital, since a keyword with a capital could
// never match a lowered field.
constexpr bool parole_minuscole() {
  for (const record_descrizione& r : kRecord) {
    if (!minuscolo(r.parte) || (r.anche && !minuscolo(r.anche))) return false;
    for (const char* p : r.una_di) {
      if (!minuscolo(p)) return false;
    }
  }
  return true;
}
static_assert(parole_minuscole());

// This is ASCII-only lowering. Windows-1252 letters above 127 are left as they are, so a
// capitalised accented keyword would not match.
char minuscola(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A keyword field as read and lowered (on the stack when it is as short as
// every keyword), with the characters each holds, by their low six bits.
// Every line of both descriptions is tested against every keyword (the
// swapped-pair check, then the readers), and fields and keywords are short:
// a part whose first character the field lacks is not searched for, and the
// others by a plain loop over the NUL-ended part, which costs less than
// measuring it and then searching.
class campo_chiave {
 public:
  // campo_ is a view of the caller's text, so that text must outlive this object. A field longer
  // than the 64-byte buffer is lowered into lungo_ on the heap instead.
  explicit campo_chiave(std::string_view campo) : campo_(campo) {
    char* d = corto_;
    if (campo.size() > sizeof corto_) {
      lungo_.resize(campo.size());
      d = lungo_.data();
    }
    for (std::size_t i = 0; i < campo.size(); ++i) {
      d[i] = minuscola(campo[i]);
      // Two masks are built, one for the characters as read and one for the lowered characters, so
      // that ha can reject a keyword whose first character is absent under either comparison.
      in_campo_ |= bit(campo[i]);
      in_basso_ |= bit(d[i]);
    }
    basso_ = {d, campo.size()};
  }
  // Copying is deleted because basso_ points into this object's own corto_. A copy would keep
  // viewing the source's buffer.
  campo_chiave(const campo_chiave&) = delete;
  campo_chiave& operator=(const campo_chiave&) = delete;

  std::string_view basso() const { return basso_; }

  // Whether `p` occurs in the field: as read (`maiuscole`) or lowered.
  bool ha(const char* p, bool maiuscole) const {
    // An empty keyword always matches. Otherwise only positions that hold the keyword's first
    // character are tried. For example, "uno" in "sfondo uno" is tried at index 7 and matches in
    // full when p[3] is reached.
    const std::string_view c = maiuscole ? campo_ : basso_;
    const char primo = p[0];
    if (primo == '\0') return true;
    // The mask holds only the low six bits of each character, so 'a' (0x61) and '!' (0x21) share
    // bit 33. A collision can only let the search go ahead, never skip a real match.
    if (((maiuscole ? in_campo_ : in_basso_) & bit(primo)) == 0) return false;
    for (std::size_t i = 0; i < c.size(); ++i) {
      if (c[i] != primo) continue;
      std::size_t k = 1;
      while (p[k] != '\0' && i + k < c.size() && c[i + k] == p[k]) ++k;
      if (p[k] == '\0') return true;
    }
    return false;
  }

 private:
  static uint64_t bit(char c) { return uint64_t{1} << (static_cast<unsigned char>(c) & 63U); }

  std::string_view campo_;
  std::string_view basso_;
  uint64_t in_campo_ = 0;
  uint64_t in_basso_ = 0;
  char corto_[64];
  std::string lungo_;
};

// A record matches when the field holds its part, its second part if it has one, and, if the
// record lists any one-of words, at least one of them. The comparison uses the field as read or
// lowered according to r.maiuscole.
bool passa(const record_descrizione& r, const campo_chiave& c) {
  if (!c.ha(r.parte, r.maiuscole)) return false;
  if (r.anche && !c.ha(r.anche, r.maiuscole)) return false;
  if (r.una_di.empty()) return true;
  for (const char* w : r.una_di) {
    if (c.ha(w, r.maiuscole)) return true;
  }
  return false;
}

}  // namespace

std::span<const record_descrizione> records_descrizioni() { return kRecord; }

// Scans kRecord in order and returns the first record whose file and general flag equal the
// arguments and whose keywords match. It returns nullptr when none does.
const record_descrizione* record_di(descrizione file, bool generale, std::string_view campo) {
  const campo_chiave c(campo);
  for (const record_descrizione& r : kRecord) {
    if (r.file == file && r.generale == generale && passa(r, c)) return &r;
  }
  return nullptr;
}

// The line flag becomes true if any line record matches, general or not. The treno flag only
// considers non-general train records. Once a flag is true, later records of that file are not
// tested.
record_dei_file record_di_linea_e_treno(std::string_view campo) {
  const campo_chiave c(campo);
  record_dei_file f;
  for (const record_descrizione& r : kRecord) {
    if (r.file == descrizione::linea && !f.linea) {
      f.linea = passa(r, c);
    } else if (r.file == descrizione::treno && !r.generale && !f.treno) {
      f.treno = passa(r, c);
    }
  }
  return f;
}

// The field is trimmed of spaces and tabs at both ends and must then equal one of the record's
// forms exactly. For example, " Sabbia\t" becomes "sabbia", which matches when the record compares
// the lowered field. A blank field never matches.
bool forma_scritta(const record_descrizione& r, std::string_view campo) {
  const auto a = campo.find_first_not_of(" \t");
  if (a == std::string_view::npos) return false;
  // The search for the last non-blank cannot fail, because a non-blank was found at a, so last - a
  // + 1 is the trimmed length.
  campo = campo.substr(a, campo.find_last_not_of(" \t") - a + 1);
  const campo_chiave c(campo);
  const std::string_view s = r.maiuscole ? campo : c.basso();
  for (const char* f : r.forme) {
    if (s == f) return true;
  }
  return false;
}

namespace {

// Edits between a and b when they are at most `massimo` (a keyword's
// form, so b is short), or more than `massimo`. Only the cells within
// `massimo` of the diagonal can stay within it: the rest count as beyond.
constexpr std::size_t kFormaPiuLunga = 63;

// Checks every form of every record against the 63 characters that distanza's stack row can hold.
constexpr bool forme_corte() {
  for (const record_descrizione& r : kRecord) {
    for (const char* f : r.forme) {
      if (std::string_view(f).size() > kFormaPiuLunga) return false;
    }
  }
  return true;
}
static_assert(forme_corte(), "the edit distance keeps a row of a form on the stack");

// This is Levenshtein distance computed over a single row, limited to a band around the diagonal,
// with every value capped at oltre = massimo + 1. For example, "sabia" to "sabbia" with massimo 2
// gives 1, one insertion. Any result above massimo comes back as oltre.
std::size_t distanza(std::string_view a, std::string_view b, std::size_t massimo) {
  constexpr std::size_t kMassimoB = kFormaPiuLunga;
  const std::size_t oltre = massimo + 1;
  // Each edit changes the length by at most one, so lengths further apart than massimo already
  // need more than massimo edits. A b longer than the row could not be stored.
  if (a.size() > b.size() + massimo || b.size() > a.size() + massimo || b.size() > kMassimoB) return oltre;
  std::array<std::size_t, kMassimoB + 1> riga;
  // The top row is the cost of building b's first j characters from nothing, capped at oltre.
  for (std::size_t j = 0; j <= b.size(); ++j) riga[j] = std::min(j, oltre);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Only columns da to fino lie within massimo of the diagonal i. Cells outside the band would
    // need more than massimo edits anyway.
    const std::size_t da = i > massimo ? i - massimo : 1;
    const std::size_t fino = std::min(b.size(), i + massimo);
    // riga[da - 1] is the row above's; left of the band the new row is beyond.
    std::size_t diagonale = riga[da - 1];
    std::size_t sinistra = da == 1 ? std::min(i, oltre) : oltre;
    riga[da - 1] = sinistra;
    std::size_t minimo = sinistra;
    for (std::size_t j = da; j <= fino; ++j) {
      const std::size_t sopra = riga[j];  // right of the last row's band: still beyond from the first
      // Each cell is the cheapest of deleting, inserting, or substituting (free when the
      // characters are equal), capped so that no value ever grows past oltre.
      const std::size_t v = std::min({sopra + 1, sinistra + 1, diagonale + (a[i - 1] == b[j - 1] ? 0 : 1), oltre});
      diagonale = sopra;
      riga[j] = sinistra = v;
      minimo = std::min(minimo, v);
    }
    // If every cell in the band of this row is already beyond massimo, no later row can come back
    // down, so the function stops early.
    if (minimo >= oltre) return oltre;
  }
  return riga[b.size()];
}

}  // namespace

// Allows at most two edits. Only a strictly smaller distance replaces the best so far, so on a tie
// the form earliest in kRecord wins. For example, "pendnza" gives "pendenza" at distance 1. A
// blank field, or no form within two edits, gives nullptr.
const char* forma_vicina(descrizione file, std::string_view campo) {
  constexpr std::size_t kMassimo = 2;
  const auto a = campo.find_first_not_of(" \t");
  if (a == std::string_view::npos) return nullptr;
  campo = campo.substr(a, campo.find_last_not_of(" \t") - a + 1);
  const campo_chiave c(campo);
  const char* migliore = nullptr;
  std::size_t d_migliore = kMassimo + 1;
  for (const record_descrizione& r : kRecord) {
    if (r.file != file) continue;
    for (const char* f : r.forme) {
      // A field much longer than any form returns oltre at once from distanza's length check, so
      // its length does not limit the row.
      const std::size_t d = distanza(r.maiuscole ? std::string_view(campo) : c.basso(), f, kMassimo);
      if (d < d_migliore) {
        d_migliore = d;
        migliore = f;
      }
    }
  }
  return migliore;
}

// Matching is exact and case-sensitive. Every record's word is tried before any form, so a word
// equal to one record's word wins over another record's form.
const record_descrizione* record_per_parola(std::string_view parola) {
  for (const record_descrizione& r : kRecord) {
    if (parola == r.parola) return &r;
  }
  for (const record_descrizione& r : kRecord) {
    for (const char* f : r.forme) {
      if (parola == f) return &r;
    }
  }
  return nullptr;
}

}  // namespace scenario
