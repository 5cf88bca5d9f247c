/*
 * Reads a description as a stream of fields: a cursor over the whole text and a line counter,
 * where each read skips leading blanks, records the line its field began on, consumes up to a
 * comma or line end, and then chiudi_campo steps past that terminator and counts the line. Numeric
 * reads also note where each field starts and any text after its digits, both capped, for the
 * warnings. Keyword search helpers and a line-end scan complete it.
 */
#include "compiler/campi.h"

#include <algorithm>

#include "compiler/esecuzione.h"

namespace scenario {
namespace {

bool spazio(char c) { return c == ' ' || c == '\t'; }
bool fine_riga(char c) { return c == '\r' || c == '\n'; }
// A record has at most 17 values; more are never reported.
constexpr std::size_t kNumeriConTestoMassimi = 32;

// Only A to Z are lowered; other bytes, Windows-1252 accented letters included, must match
// exactly.
char minuscola(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void lettore_campi::salta_spazi() {
  while (pos_ < testo_.size() && spazio(testo_[pos_])) ++pos_;
}

bool lettore_campi::a_fine_riga() const { return pos_ < testo_.size() && fine_riga(testo_[pos_]); }

void lettore_campi::inizia_campo() {
  // Reading with the cursor at the end throws instead of giving an empty field.
  if (fine()) throw errore_esecuzione("lettura oltre la fine del file");
  salta_spazi();
  // The line is taken before the terminator is consumed, so riga_finita compares it with the line
  // after closing.
  riga_campo_ = riga_;
}

void lettore_campi::chiudi_campo() {
  if (pos_ >= testo_.size()) return;
  const char c = testo_[pos_];
  if (c == ',') {
    ++pos_;
  } else if (c == '\r') {
    ++pos_;
    if (pos_ < testo_.size() && testo_[pos_] == '\n') ++pos_;
    ++riga_;
  } else if (c == '\n') {
    ++pos_;
    ++riga_;
  }
}

std::string_view lettore_campi::testo_di(const campo_letto& c) const {
  std::size_t q = c.inizio;
  while (q < testo_.size() && testo_[q] != ',' && !fine_riga(testo_[q])) ++q;
  return testo_.substr(c.inizio, q - c.inizio);
}

int lettore_campi::colonna_di(const campo_letto& c) const {
  std::size_t q = c.inizio;
  while (q > 0 && !fine_riga(testo_[q - 1])) --q;
  return static_cast<int>(c.inizio - q) + 1;
}

void lettore_campi::salta_riga() {
  // If the last field closed its line, the cursor is already on the next one and nothing is
  // skipped.
  if (riga_finita()) return;
  while (pos_ < testo_.size() && !fine_riga(testo_[pos_])) ++pos_;
  chiudi_campo();
}

std::string_view lettore_campi::testo() {
  inizia_campo();
  const std::size_t inizio = pos_;
  while (pos_ < testo_.size() && testo_[pos_] != ',' && !fine_riga(testo_[pos_])) ++pos_;
  const std::string_view campo = testo_.substr(inizio, pos_ - inizio);
  if (campi_.size() < kNumeriConTestoMassimi) campi_.push_back({riga_campo_, inizio});
  chiudi_campo();
  return campo;
}

int64_t lettore_campi::numero() {
  inizia_campo();
  bool negativo = false;
  int64_t valore = 0;
  std::size_t p = pos_;
  if (p < testo_.size() && testo_[p] == '-') {
    negativo = true;
    ++p;
  }
  bool troppo = false;
  const std::size_t inizio_cifre = p;
  while (p < testo_.size() && testo_[p] >= '0' && testo_[p] <= '9') {
    // Past 2^40 no more digits are added; the throw waits until the whole field is consumed, so
    // the cursor is past it when the failure arrives.
    if (valore > (int64_t{1} << 40)) troppo = true;  // far beyond any field; stop growing
    if (!troppo) valore = valore * 10 + (testo_[p] - '0');
    ++p;
  }
  const std::size_t fine_cifre = p;
  // The rest of the field up to a blank, comma or line end carries no number.
  while (p < testo_.size() && !spazio(testo_[p]) && testo_[p] != ',' && !fine_riga(testo_[p])) ++p;
  if (campi_.size() < kNumeriConTestoMassimi) campi_.push_back({riga_campo_, pos_});
  // Reported when text follows the digits ("120km/h", read 120) or when there are no digits but
  // the field is not empty ("abc" or "-", read 0).
  if (p > fine_cifre || (fine_cifre == inizio_cifre && p > pos_)) {
    if (numeri_con_testo_.size() < kNumeriConTestoMassimi) {
      numeri_con_testo_.push_back({riga_campo_, std::string(testo_.substr(pos_, p - pos_)),
                                   negativo ? -valore : valore});
    }
  }
  pos_ = p;
  // Blanks after the number are consumed and then only a comma or line end, so in "5 7" the next
  // number read is 7 on the same line.
  salta_spazi();
  chiudi_campo();
  if (troppo) throw errore_esecuzione("numero troppo grande");
  return negativo ? -valore : valore;
}

int32_t lettore_campi::numero32() { return a32(numero()); }
int16_t lettore_campi::numero16() { return a16_esatto(numero()); }
uint8_t lettore_campi::numero8() { return a8_esatto(numero()); }

bool prossima_parola(lettore_campi& l, std::string& campo) {
  if (l.fine()) return false;
  campo = l.testo();
  // The field just read was the file's last: it is not taken as a keyword.
  if (l.fine()) return false;
  for (int salti = 0; salti < 2 && contiene(campo, "-"); ++salti) {
    campo = l.testo();
    if (l.fine()) return false;
  }
  return true;
}

// A plain loop: the generic search for either of two characters calls
// memchr once per character of the text.
std::size_t fine_riga(std::string_view testo, std::size_t da) {
  std::size_t i = da;
  while (i < testo.size() && testo[i] != '\r' && testo[i] != '\n') ++i;
  return i;
}

bool contiene(std::string_view campo, std::string_view parola) {
  return campo.find(parola) != std::string_view::npos;
}

// A keyword field is tested against every keyword of its file: a plain
// loop, which gives up at the first character at most places, costs a third
// of the generic search.
bool contiene_nc(std::string_view campo, std::string_view parola) {
  const std::size_t m = parola.size();
  if (m == 0) return true;
  if (m > campo.size()) return false;
  const char primo = minuscola(parola[0]);
  // ultimo cannot underflow: the word is known to be no longer than the field.
  for (std::size_t i = 0, ultimo = campo.size() - m; i <= ultimo; ++i) {
    if (minuscola(campo[i]) != primo) continue;
    std::size_t k = 1;
    while (k < m && minuscola(campo[i + k]) == minuscola(parola[k])) ++k;
    if (k == m) return true;
  }
  return false;
}

}  // namespace scenario
