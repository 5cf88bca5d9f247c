/*
 * Checks made while a description is read, each turning what it finds into an Italian warning
 * through avvisa, which files it under the file and line currently held in m.sorgente_file and
 * m.sorgente_riga. Checks that report on another line save sorgente_riga, set it, and restore it
 * afterwards. avvisa drops warnings on lines that controlla_tabulazioni marked, so that check must
 * run before the fields are read for the marking to take effect, and it caps each kind at
 * kDiagnosiPerGenere. Callers that attach extra data compare m.avvisi.size() before and after,
 * since a call may keep nothing. The two watchers carry state from record to record: one silences
 * lines already reported, the other remembers the previous position.
 */
#include "compiler/avvisi.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "compiler/campi.h"
#include "compiler/esecuzione.h"
#include "compiler/occupanti.h"
#include "compiler/voci.h"
#include "platform/cp1252.h"
#include "platform/utf8.h"

namespace scenario {
namespace {

// Quoted fields are cut to this many bytes, counted before conversion, so a Windows-1252 field of
// 70 characters shows its first 60 and ends in "...".
constexpr std::size_t kCampoMassimo = 60;

// Trims spaces and tabs at both ends: "  ab c\t" gives "ab c"; an empty or all-blank field gives
// an empty view.
std::string_view senza_spazi(std::string_view s) {
  const auto a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  const auto b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Only the first byte is tested: "3x" counts as numeric, "-5" does not.
bool numerico(std::string_view s) { return !s.empty() && s[0] >= '0' && s[0] <= '9'; }

// A record that took values from the lines after its own: which, from
// where, and for each record it swallowed a warning at that record's line.
void avvisa_valori_presi(modello& m, const lettore_campi& l, const record_descrizione& r, int riga_parola) {
  const std::vector<lettore_campi::campo_letto>& campi = l.campi_del_record();
  // Fields are in reading order and start with the value fields on the keyword's line, so this
  // counts them: a record wanting 4 values with 2 on its line gives 2.
  std::size_t sulla_riga = 0;
  while (sulla_riga < campi.size() && campi[sulla_riga].riga == riga_parola) ++sulla_riga;
  std::string presi;
  // Lines count from 1, so the first taken field always opens a "dalla riga N: " group.
  int riga_presi = 0;
  for (std::size_t k = sulla_riga; k < campi.size() && k < r.valori.size(); ++k) {
    if (campi[k].riga != riga_presi) {
      // Consecutive fields from one line share a group: "dalla riga 11: a = "1", b = "2"; dalla
      // riga 12: c = "3"".
      presi += std::string(presi.empty() ? "" : "; ") + "dalla riga " + std::to_string(campi[k].riga) + ": ";
      riga_presi = campi[k].riga;
    } else {
      presi += ", ";
    }
    presi += std::string(r.valori[k].nome) + " = " + campo_citato(l.testo_di(campi[k]));
  }
  const std::string parola = r.parola;
  // Filed at m.sorgente_riga, which controlla_record has set to the keyword's line.
  avvisa(m, avviso_valori, 0,
         parola + " vuole " + std::to_string(r.valori.size()) + (r.valori.size() == 1 ? " valore" : " valori") +
             " sulla sua riga e ne ha " + std::to_string(sulla_riga) + ": ha preso " + presi);
  // A keyword among the fields taken is a record lost.
  for (std::size_t k = sulla_riga; k < campi.size(); ++k) {
    const std::string_view testo = l.testo_di(campi[k]);
    const record_descrizione* inghiottito = record_di(r.file, false, testo);
    if (!inghiottito || intestazione(testo)) continue;
    const int riga = m.sorgente_riga;
    // Each swallowed record is warned about on its own line; the saved line is restored after each
    // one.
    m.sorgente_riga = campi[k].riga;
    avvisa(m, avviso_inghiottito, 0,
           campo_citato(testo) + ": il record " + inghiottito->parola + " di questa riga è stato letto come " +
               "valori del record " + parola + " della riga " + std::to_string(riga_parola) +
               ", che ne aveva meno sulla sua: non è compilato");
    m.sorgente_riga = riga;
  }
}

}  // namespace

void controlla_tabulazioni(modello& m, std::string_view testo) {
  // Text without a tab is passed over without scanning its lines.
  if (testo.find('\t') == std::string_view::npos) return;
  // Lines count from 1, as in the field reader, so the marked lines match the warnings' lines.
  int riga = 1, prima = 0, quante = 0;
  std::size_t inizio = 0;
  while (inizio < testo.size()) {
    std::size_t fine = fine_riga(testo, inizio);
    const std::string_view r = testo.substr(inizio, fine - inizio);
    const auto a = r.find_first_not_of(" \t");
    // A line holding a comma is excluded: its fields are already separated.
    if (a != std::string_view::npos && r.find(',') == std::string_view::npos) {
      const auto t = r.find('\t', a);
      // The tab must follow a non-blank byte and be followed by one: "stazione\t100" counts, while
      // a tab indenting a line or trailing it does not.
      if (t != std::string_view::npos && r.find_first_not_of(" \t", t) != std::string_view::npos) {
        if (quante++ == 0) prima = riga;
        // Every such line is marked, not only the first, so avvisa silences all other warnings on
        // each of them.
        m.righe_tabulate.insert({m.sorgente_file, riga});
      }
    }
    ++riga;
    // CR LF is one terminator; a lone CR or LF is stepped over by the next line.
    if (fine < testo.size() && testo[fine] == '\r' && fine + 1 < testo.size() && testo[fine + 1] == '\n') ++fine;
    inizio = fine + 1;
  }
  if (quante == 0) return;
  const int salvata = m.sorgente_riga;
  // The single warning sits on the first marked line and gives the count of all of them.
  m.sorgente_riga = prima;
  avvisa(m, avviso_tabulazioni, 0,
         "campi separati solo da tabulazioni su " + std::to_string(quante) + (quante == 1 ? " riga" : " righe") +
             " (la prima è questa): una tabulazione non separa i campi, i campi si separano con virgole");
  m.sorgente_riga = salvata;
}

void controlla_oltre_linea(modello& m, const char* cosa, int32_t posizione, int64_t fine) {
  // The line's length is the end of the voce_lunghezza_convoglio entry; reaching it exactly is not
  // past it.
  const int32_t lunghezza = m.voci[voce_lunghezza_convoglio].fine;
  if (posizione <= lunghezza && fine <= lunghezza) return;
  // Built in one string: a record past the line is common, in the tail of
  // the track, and so is this warning.
  std::string t(cosa);
  t.reserve(t.size() + 120);
  // A start past the length gives the first message; otherwise only the end is past: length 12000,
  // from 11800 to 12300 gives "... da 11800 m finisce a 12300 m ...".
  if (posizione > lunghezza) {
    t += " a ";
    t += std::to_string(posizione);
    t += " m, oltre la lunghezza della linea (";
    t += std::to_string(lunghezza);
    t += " m): sta nella coda di 7000 m del tracciato";
  } else {
    t += " da ";
    t += std::to_string(posizione);
    t += " m finisce a ";
    t += std::to_string(fine);
    t += " m, oltre la lunghezza della linea (";
    t += std::to_string(lunghezza);
    t += " m)";
  }
  avvisa(m, avviso_oltre_linea, posizione, std::move(t));
}

void avvisa(modello& m, int32_t tipo, int32_t posizione, std::string testo) {
  // On a line of fields separated by tabs the records are read askew: the
  // one warning about the tabs stands for every other warning there.
  if (tipo != avviso_tabulazioni && !m.righe_tabulate.empty() &&
      m.righe_tabulate.count({m.sorgente_file, m.sorgente_riga}) != 0) {
    // A silenced warning is not counted toward its kind's cap.
    return;
  }
  // The count grows even past the cap, so it holds how many of the kind were met, kept or not.
  if (++m.avvisi_contati[tipo] > kDiagnosiPerGenere) return;
  avviso a;
  a.tipo = tipo;
  a.posizione = posizione;
  a.file = m.sorgente_file;
  a.riga = m.sorgente_riga;
  a.testo = std::move(testo);
  // The sequence number is shared with the faults: it counts both lists as they stand.
  a.ordine = static_cast<int>(m.guasti.size() + m.avvisi.size());
  m.avvisi.push_back(std::move(a));
}

int tipo_in(const modello& m, int64_t i) {
  // Negative indexes and those past the table give -1 rather than reading outside it.
  if (i < 0 || i >= static_cast<int64_t>(m.celle.size())) return -1;
  return m.celle[static_cast<std::size_t>(i)].tipo;
}

void avvisa_sostituzione(modello& m, int32_t posizione, const char* oggetto, int vecchio, int64_t i) {
  correlato chi = occupante(m, i);
  // Whoever occupies the cell is named only if the cell still holds the replaced type; otherwise
  // the type's name is used. When an occupant is found, i indexes m.celle unchecked, so it must be
  // a cell of the table.
  if (chi.chi.empty() || m.celle[static_cast<std::size_t>(i)].tipo != vecchio) {
    const char* nome = nome_tipo_cella(static_cast<uint8_t>(vecchio));
    chi = correlato{};
    // A type with an empty name is told by its number, "il tipo 9".
    chi.chi = *nome ? std::string(nome) : "il tipo " + std::to_string(vecchio);
  }
  const std::size_t prima = m.avvisi.size();
  // The metres shown are the cell times 50: cell 40 reads "(2000 m)".
  avvisa(m, avviso_sostituzione, posizione,
         std::string(oggetto) + " sulla cella " + std::to_string(i) + " (" + std::to_string(i * 50) +
             " m) sostituisce " + chi.chi);
  // The occupant is attached only when avvisa kept the warning.
  if (m.avvisi.size() > prima) m.avvisi.back().occupante = std::move(chi);
}

std::string campo_citato(std::string_view ansi) {
  std::string_view s = senza_spazi(ansi);
  const bool tagliato = s.size() > kCampoMassimo;
  if (tagliato) s = s.substr(0, kCampoMassimo);
  std::string r = "\"";
  r += cp1252_in_utf8(s);
  r += tagliato ? "...\"" : "\"";
  return r;
}

bool intestazione(std::string_view campo) {
  const std::string_view s = senza_spazi(campo);
  // "[Linea]" is a header, "[Linea" and "x[a]" are not.
  return !s.empty() && s[0] == '[' && s.find(']') != std::string_view::npos;
}

void sorveglianza_parole::campo(modello& m, std::string_view campo, bool riconosciuta, bool valori_non_letti) {
  const std::string_view s = senza_spazi(campo);
  if (s.empty()) return;
  // Unrecognised fields on a line already reported, or swallowed by a record, stay silent;
  // recognised ones still reset the state below.
  if (!riconosciuta && m.sorgente_riga <= riga_sospesa_) return;
  if (riconosciuta || intestazione(s)) {
    // A known keyword or a header ends any run of orphan values; numbers are then expected only
    // after a keyword whose values the reader skips.
    valori_orfani_ = riconosciuta && valori_non_letti;
    return;
  }
  // Numbers following a warned field are taken as its values: "stazzione,100" on one line and "5"
  // on the next give one warning.
  if (valori_orfani_ && numerico(s)) return;
  // A suggestion is looked for only when the watcher knows its file, and never for a number.
  const char* vicina = suggerisci_ && !numerico(s) ? forma_vicina(file_, s) : nullptr;
  avvisa(m, avviso_parola, 0,
         campo_citato(s) + (numerico(s) ? ": un valore in più dove si attende una parola chiave"
                                        : ": né una parola chiave di record né un'intestazione di sezione") +
             (vicina ? std::string(", forse \u00ab") + cp1252_in_utf8(vicina) + "\u00bb?" : std::string()));
  valori_orfani_ = true;
  // The rest of its line (a station's name, say) belongs to the same slip.
  riga_sospesa_ = std::max(riga_sospesa_, m.sorgente_riga);
}

void sul_valore(avviso& a, const lettore_campi& l, std::size_t k) {
  const std::vector<lettore_campi::campo_letto>& campi = l.campi_del_record();
  // An index past the fields read leaves the warning where it is.
  if (k >= campi.size()) return;
  const std::string_view testo = l.testo_di(campi[k]);
  const std::string_view numero = senza_spazi(testo);
  a.riga = campi[k].riga;
  // The column skips the field's leading blanks; min covers an all-blank field, whose search gives
  // npos. A field "  300 x" at column 10 gives column 12.
  a.colonna = l.colonna_di(campi[k]) + static_cast<int>(std::min(testo.size(), testo.find_first_not_of(" \t")));
  // The width stops at the first inner blank, 3 for "300 x"; with none, min takes the whole
  // trimmed length.
  a.larghezza = static_cast<int>(std::min(numero.size(), numero.find_first_of(" \t")));
}

namespace {

// The leading integer of a numeric field, as the readers take it; nothing
// when the field holds none (it reads 0, which no range refuses).
std::optional<int64_t> intero_iniziale(std::string_view campo) {
  std::size_t i = 0;
  while (i < campo.size() && (campo[i] == ' ' || campo[i] == '\t')) ++i;
  const bool meno = i < campo.size() && campo[i] == '-';
  if (meno) ++i;
  // "abc", "-" or an empty field give nothing, so no range is checked for them.
  if (i >= campo.size() || campo[i] < '0' || campo[i] > '9') return std::nullopt;
  int64_t v = 0;
  // At most 18 digits are taken, which keeps the value inside int64_t; further digits are ignored.
  for (int cifre = 0; i < campo.size() && campo[i] >= '0' && campo[i] <= '9' && cifre < 18; ++i, ++cifre) {
    v = v * 10 + (campo[i] - '0');
  }
  return meno ? -v : v;
}

std::string nei_file(const valore_record& v, int64_t x) {
  switch (v.nei_file) {
    case tenuta::basso8:
      // The low 8 bits: 300 shows as 44.
      return "nei file " + std::to_string(static_cast<uint8_t>(static_cast<uint64_t>(x) & 0xFF));
    case tenuta::basso16:
      // The low 16 bits read as signed: 40000 shows as -25536.
      return "nei file " + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(x) & 0xFFFF)));
    case tenuta::cifra:
      return "non è una cifra: il valore composto che la contiene non si rilegge come scritto";
    case tenuta::com_e:
      break;
  }
  return "nei file com'è, ma il simulatore non se lo aspetta";
}

// Each value of the record that the table gives a range, at its own line
// and column: "tempo 300 fuori da 0-255: nei file 44".
void controlla_intervalli(modello& m, const lettore_campi& l, const record_descrizione& r) {
  const std::vector<lettore_campi::campo_letto>& campi = l.campi_del_record();
  const int riga = m.sorgente_riga;
  for (std::size_t k = 0; k < campi.size() && k < r.valori.size(); ++k) {
    const valore_record& v = r.valori[k];
    // A maximum below the minimum means no range is checked; the closing text value of a record
    // that ends in one is never checked.
    if (v.massimo < v.minimo || (r.ultimo_testo && k + 1 == r.valori.size())) continue;
    const std::string_view testo = l.testo_di(campi[k]);
    const std::optional<int64_t> x = intero_iniziale(testo);
    if (!x || (*x >= v.minimo && *x <= v.massimo)) continue;
    // The warning goes to the line of the offending value, then sul_valore adds its column.
    m.sorgente_riga = campi[k].riga;
    const std::size_t prima = m.avvisi.size();
    avvisa(m, avviso_intervallo, 0,
           std::string(r.parola) + ": " + v.nome + " " + std::to_string(*x) + " fuori da " + std::to_string(v.minimo) +
               (v.minimo < 0 ? " a " : "-") + std::to_string(v.massimo) + ": " + nei_file(v, *x));
    if (m.avvisi.size() > prima) sul_valore(m.avvisi.back(), l, k);
  }
  m.sorgente_riga = riga;
}

}  // namespace

void controlla_record(modello& m, const lettore_campi& l, const record_descrizione& r, std::string_view campo,
                      int riga_parola, sorveglianza_parole& parole) {
  const int riga_prima = m.sorgente_riga;
  // Every warning of the record is filed at its keyword's line unless a check moves it.
  m.sorgente_riga = riga_parola;
  const char* const parola = r.parola;
  if (intestazione(campo)) {
    avvisa(m, avviso_intestazione, 0,
           campo_citato(campo) + ": un'intestazione che contiene la parola chiave \"" + parola +
               "\" è letta come quel record, con i suoi valori");
  } else if (!forma_scritta(r, campo)) {
    std::string forme;
    // The written forms are listed quoted and comma separated: "\"a\", \"b\"".
    for (const char* f : r.forme) forme += (forme.empty() ? "\"" : ", \"") + cp1252_in_utf8(f) + "\"";
    avvisa(m, avviso_forma, 0, campo_citato(campo) + ": non è una forma scritta di " + parola + " (" + forme + ")");
  }
  // The last field read began after the keyword's line, so the values ran onto the following
  // lines.
  if (l.riga() > riga_parola) {
    avvisa_valori_presi(m, l, r, riga_parola);
    // The fields read as values on those lines are not warned about again as keywords.
    parole.sospendi_fino_a(l.riga());
  }
  controlla_intervalli(m, l, r);
  for (const lettore_campi::numero_con_testo& n : l.numeri_con_testo()) {
    // Only text after numbers on the keyword's own line is reported here.
    if (n.riga != riga_parola) continue;
    avvisa(m, avviso_numero, 0,
           campo_citato(n.campo) + ": testo dove " + parola + " vuole un numero intero, letto come " +
               std::to_string(n.letto));
  }
  m.sorgente_riga = riga_prima;
}

void finisci_record_fermato(modello& m, lettore_campi& l, const record_descrizione* d, std::string_view campo,
                            int riga_parola, sorveglianza_parole& parole) {
  if (d) {
    try {
      // Values are read until the line ends, the file ends, or the record has all of its values.
      while (!l.fine() && !l.riga_finita() && l.campi_del_record().size() < d->valori.size()) {
        // The last value of a record that ends in text is read as text, so its blanks and words
        // are not reported as text after a number.
        if (d->ultimo_testo && l.campi_del_record().size() + 1 == d->valori.size()) {
          l.testo();
        } else {
          l.numero32();
        }
      }
    } catch (const errore_esecuzione&) {
      // A value too large for a number: the record is told about already.
    }
    // The values read before a failure are still checked.
    controlla_record(m, l, *d, campo, riga_parola, parole);
  }
  // Returns at once when the last field read already closed its line.
  l.salta_riga();
}

bool sembra_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const carattere_utf8 c = leggi_utf8(s, i);
    // True at the first multi-byte sequence decoded without error; plain ASCII and lone bytes that
    // fail to decode give false.
    if (c.byte > 1 && !c.errore) return true;
  }
  return false;
}

void controlla_codifica(modello& m, int32_t posizione, std::string_view testo) {
  if (!sembra_utf8(testo)) return;
  avvisa(m, avviso_codifica, posizione,
         campo_citato(testo) + ": sembra scritto in UTF-8, ma le descrizioni si leggono in Windows-1252 " +
             "(\"scenario compila --codifica utf-8\" le converte)");
}

void sorveglianza_ordine::posizione(modello& m, int32_t p) {
  // An equal position is warned about as well; the first call only stores.
  if (precedente_ && p <= *precedente_) {
    const std::size_t prima = m.avvisi.size();
    avvisa(m, avviso_ordine, p,
           std::string(cosa_) + " a " + std::to_string(p) + " m dopo " + (chi_.empty() ? "quella" : chi_) + " a " +
               std::to_string(*precedente_) + " m: i record vanno in ordine crescente di posizione");
    if (m.avvisi.size() > prima) {
      correlato& c = m.avvisi.back().occupante;
      // Without a name from nomina, the previous record is told by kind and position.
      c.chi = chi_.empty() ? std::string("il record ") + cosa_ + " a " + std::to_string(*precedente_) + " m" : chi_;
      c.file = file_;
      c.riga = riga_;
    }
  }
  // The current record becomes the reference even after a warning: 100, 300, 200, 250 warns only
  // at 200. chi_ is cleared, so nomina applies to the record of the next call.
  precedente_ = p;
  file_ = m.sorgente_file;
  riga_ = m.sorgente_riga;
  chi_.clear();
}

}  // namespace scenario
