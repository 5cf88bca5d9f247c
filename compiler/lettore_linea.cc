/*
 * Reads the line description text into the model. It skips to "[generale]" and reads the general
 * section: length, chainage sections, backgrounds and signal repetition. It then creates the cell
 * tables for the last length read and reads the line records one by one: gradient, curve,
 * mountain, maximum-speed sign and text sign. lettore_linea keeps the state the records share: a
 * gradient cursor filled forward up to each new gradient, the plan cursor handed to the curve
 * code, and the next text-sign entry, counting down. Reader codes go through rifiuta, which
 * deletes the file and records the fault. In diagnosis-only mode most stops let the reading go on
 * to later records.
 */
#include "compiler/lettore_linea.h"

#include <algorithm>
#include <array>
#include <optional>
#include <limits>
#include <string>
#include <utility>

#include "compiler/avvisi.h"
#include "compiler/campi.h"
#include "compiler/celle.h"
#include "compiler/esecuzione.h"
#include "compiler/guasti.h"
#include "compiler/occupanti.h"
#include "compiler/parole.h"
#include "compiler/lettori.h"
#include "compiler/tracciato.h"
#include "common/limiti.h"
#include "common/nomi.h"
#include "compiler/voci.h"

namespace scenario {
namespace {

// Fields with a dash in keyword position are dropped, this many at most in
// a row in the general section (two among the line records).
constexpr int kTrattiniGenerale = 10;

using esito = esito_record;

// The three fields of a chainage entry, copied out so progressive_ordina can reorder the entries
// from values rather than through the entries it overwrites.
struct tratto {
  int32_t inizio = 0;
  int32_t fine = 0;
  int32_t posizione = 0;
};

tratto da_voce(const voce& v) { return {v.inizio, v.fine, v.posizione}; }

void in_voce(voce& v, const tratto& t) {
  v.inizio = t.inizio;
  v.fine = t.fine;
  v.posizione = t.posizione;
}

// The keyword test of the general section, for the warnings only: the
// record handlers make their own, which the table of records states again
// (a test holds the two together).
bool parola_generale(std::string_view r) { return record_di(descrizione::linea, true, r) != nullptr; }

// True when the first character that is not a blank or tab is a dash. A field like that never ends
// the general section, even with brackets in it.
bool inizia_con_trattino(std::string_view s) {
  const auto p = s.find_first_not_of(" \t");
  return p != std::string_view::npos && s[p] == '-';
}

// One reading of the line description: the file is read whole once, and
// "closing" it is then nothing; deleting it is the platform's.
class lettore_linea {
 public:
  lettore_linea(piattaforma& p, modello& m, std::string nome, std::string_view testo)
      : p_(p), m_(m), nome_(std::move(nome)), l_(testo) {}

  bool leggi(consegna_linea& c);

 private:
  // Takes the next field as the current keyword and records its line for diagnoses.
  void leggi_parola() {
    m_.riga = l_.testo();
    m_.sorgente_riga = l_.riga();
  }
  // Close, delete, record: the reader's way out for its own codes.
  bool rifiuta(codice_guasto codice) {
    // Both overloads return false, so a caller can `return rifiuta(...)` as the reading's failure.
    p_.elimina(nome_);
    registra(m_, codice);
    return false;
  }
  bool rifiuta(codice_guasto codice, int32_t posizione) {
    p_.elimina(nome_);
    registra(m_, codice, posizione);
    return false;
  }

  bool sezione_generale();
  void dimensiona(int32_t lunghezza);
  void crea_tabelle();
  bool ripetizione_segnali();

  esito verifica_posizione(int32_t posizione);
  esito record_linea();
  // A record read for diagnosis only: a run-time failure is recorded as
  // code 25 and the rest of its line skipped.
  esito record_per_diagnosi() {
    try {
      return record_linea();
    } catch (const errore_esecuzione& x) {
      registra_fallimento(m_, x.what());
      // The rest of the failing line is skipped, so the next record starts on a fresh line rather
      // than among the broken record's values.
      l_.salta_riga();
      // In diagnosis mode leggi treats interrompi like any stop: it notes the record and goes on
      // to the next one.
      return esito::interrompi;
    }
  }
  esito pendenza();
  esito curva();
  esito montagna();
  void controlla_classe(int32_t s);
  esito indicatore_v_max();
  esito cartello();

  // Writes the gradient in force into the cell at the cursor and advances it,
  // at least once and then while the cursor is below `fino`. The cursor never
  // reaches the last cell; without any cell table the first write fails.
  void riempi_pendenza(int64_t fino);

  // The plan is drawn only when it was asked for and its table exists; crea_tabelle builds that
  // table only when calcola_tracciato is nonzero.
  bool piano_attivo() const { return m_.calcola_tracciato != 0 && tracciato_presente(m_); }

  piattaforma& p_;
  modello& m_;
  const std::string nome_;
  lettore_campi l_;

  // Text signs take entries downward from voce_primo_cartello, and cartello refuses once the next
  // one would be below 1.
  int32_t prossimo_cartello_ = voce_primo_cartello;
  // The next cell to receive a gradient. Cells behind it already hold theirs.
  int64_t cursore_pendenza_ = 0;
  int32_t pendenza_in_vigore_ = 0;
  // Passed by reference to applica_curva and completa_piano, so the plan continues from wherever
  // the last curve left it.
  int32_t cursore_piano_ = kInizioCursorePiano;

  // For the warnings only.
  sorveglianza_parole parole_{descrizione::linea};
  sorveglianza_ordine ordine_pendenze_{"pendenza"};
  sorveglianza_ordine ordine_montagne_{"montagna"};
  std::optional<std::pair<int32_t, int64_t>> curva_precedente_;  // start and end
  // Every length record makes the tables anew, empty; only the general
  // section reads lengths and it writes nothing into the tables, so they are
  // made once, for the last length read, whichever way the section ends.
  // Made at each record, a file of length records would cost a full-size
  // table each.
  bool tabelle_da_creare_ = false;
  // The line of "[generale]". The missing-length warning is placed there rather than at the line
  // where the section ended.
  int riga_generale_ = 0;
};

bool lettore_linea::leggi(consegna_linea& c) {
  // Everything before the first "[generale]" is skipped; the very last field
  // of the file is never taken for it.
  for (;;) {
    leggi_parola();
    // The end is tested after the field is taken, so the very last field of the file is never
    // taken for "[generale]".
    if (l_.fine()) {
      m_.sorgente_riga = 0;  // the fault is the whole file's, not its last line's
      return rifiuta(codice_generale_assente);
    }
    // A case-insensitive substring test: "[generale]" anywhere in a field starts the section.
    if (contiene_nc(m_.riga, "[generale]")) break;
  }
  riga_generale_ = m_.sorgente_riga;
  bool segue;
  // Tables are created even when the section throws, so later stages see tables for the last
  // length read. The exception then propagates.
  try {
    segue = sezione_generale();
  } catch (...) {
    crea_tabelle();
    throw;
  }
  crea_tabelle();
  // False means the section already recorded a fault and stopped the reading.
  if (!segue) return false;
  // With no length there are no cells. The warning is given in both modes. Diagnosis mode then
  // stops, while a normal reading goes on until the first cell access fails through cella_a.
  if (m_.celle.empty()) {
    const int riga = m_.sorgente_riga;
    // The source line is moved to "[generale]" only for this warning, then restored.
    m_.sorgente_riga = riga_generale_;
    avvisa(m_, avviso_lunghezza_assente, 0,
           "nessun record \"lunghezza percorso\" nella sezione generale, che comincia qui: la linea non ha lunghezza "
           "e nessun record dopo la sezione può essere compilato");
    m_.sorgente_riga = riga;
    if (m_.solo_diagnosi) return false;
  }
  // Chainage entries are ordered once the section has set all three, before any line record is
  // read.
  progressive_ordina(m_);

  // memo_montagna numbers its slots from this count, so it must start at zero for each reading.
  m_.conta_montagne = 0;
  if (piano_attivo()) semina_tracciato(m_);

  for (;;) {
    if (l_.fine()) break;
    const bool letta = prossima_parola(l_, m_.riga);
    m_.sorgente_riga = l_.riga();
    if (!letta) break;
    const record_descrizione* d = record_di(descrizione::linea, false, m_.riga);
    // Diagnosis mode lists each recognised record under file 1, with its line and keyword.
    if (m_.solo_diagnosi && d) m_.letti.push_back({1, m_.sorgente_riga, d->parola});
    // A curve record is no record when the plan is off: its values are not read.
    const bool curva_spenta = m_.calcola_tracciato == 0 && contiene_nc(m_.riga, "curva");
    parole_.campo(m_, m_.riga, d != nullptr, curva_spenta);
    l_.inizia_record();
    // Keyword and line are saved before the handlers run: cartello replaces m_.riga with the
    // sign's text, and reading values moves the line on.
    const int riga_parola = m_.sorgente_riga;
    const std::string parola = m_.riga;
    const esito e = m_.solo_diagnosi ? record_per_diagnosi() : record_linea();
    // In diagnosis mode any stop, ferma or interrompi, is noted and the loop goes on, so faults in
    // later records are found too.
    if (m_.solo_diagnosi && e != esito::continua) {
      finisci_record_fermato(m_, l_, curva_spenta ? nullptr : d, parola, riga_parola, parole_);
      continue;
    }
    // interrompi abandons the line and no train reading follows. ferma only ends the records, so
    // the tail of the line below is still completed.
    if (e == esito::interrompi) return false;
    if (e == esito::ferma) break;
    if (d && !curva_spenta) {
      controlla_record(m_, l_, *d, parola, riga_parola, parole_);
    }
  }

  // The file is deleted once its records are read, before the cells are completed.
  p_.elimina(nome_);
  // With fino = ultima_cella - 2 and ultima_cella 202, the loop writes from the cursor while the
  // cursor is below 200, so through cell 199. Every cell left behind gets the gradient last in
  // force.
  riempi_pendenza(int64_t{m_.ultima_cella} - 2);
  m_.pendenze_completate = true;
  if (piano_attivo()) completa_piano(m_, cursore_piano_);
  // Hands on the next free text-sign entry. After three signs it is three below
  // voce_primo_cartello.
  c.limite_cartelli = prossimo_cartello_;
  return true;
}

bool lettore_linea::sezione_generale() {
  for (;;) {
    // Running out of fields before a bracketed field still ends the section normally.
    if (l_.fine()) return true;
    leggi_parola();
    if (l_.fine()) return true;
    // "-" is tested anywhere in the field, not only at its start, so a keyword containing a dash
    // is also skipped.
    for (int k = 0; k < kTrattiniGenerale && contiene(m_.riga, "-"); ++k) leggi_parola();
    const std::string& r = m_.riga;
    l_.inizia_record();
    const int riga_parola = m_.sorgente_riga;
    // Reports the keyword to the warning watcher, along with whether the general section knows it.
    parole_.campo(m_, r, parola_generale(r));

    // Both words are needed, in any order and any case.
    if (contiene_nc(r, "percorso") && contiene_nc(r, "lunghezza")) {
      const int32_t lunghezza = l_.numero32();
      // The raw length is stored in the convoy entry before its range is checked, so a refused
      // value is kept there too.
      m_.voci[voce_lunghezza_convoglio].fine = lunghezza;
      if (lunghezza > kLunghezzaMassima || lunghezza < 0) {
        // Out of range the tables are not sized. Diagnosis mode reads on with no cells.
        rifiuta(lunghezza > kLunghezzaMassima ? codice_lunghezza_eccessiva : codice_lunghezza_negativa);
        if (!m_.solo_diagnosi) return false;
      } else {
        dimensiona(lunghezza);
      }
    }
    // Each chainage keyword also needs "progressiva". A field matching several of them reads one
    // triple for each.
    for (auto [parola, n] : {std::pair{"tre", voce_progressiva_tre}, std::pair{"due", voce_progressiva_due},
                              std::pair{"uno", voce_progressiva_uno}}) {
      if (contiene(r, parola) && contiene(r, "progressiva")) {
        voce& v = m_.voci[static_cast<std::size_t>(n)];
        v.inizio = l_.numero32();
        v.fine = l_.numero32();
        v.posizione = l_.numero32();
        // Only the first line with a start or end off the 50 m grid is kept. A start of 1025 would
        // set it.
        if ((v.inizio % 50 != 0 || v.fine % 50 != 0) && m_.riga_progressiva_fuori_passo == 0) {
          m_.riga_progressiva_fuori_passo = m_.sorgente_riga;
        }
      }
    }
    voce& linea = m_.voci[voce_linea];
    // The three tests are independent, so one field containing "uno" and "due" reads two values.
    if (contiene(r, "sfondo") && contiene(r, "uno")) linea.inizio = l_.numero32();
    if (contiene(r, "sfondo") && contiene(r, "due")) linea.posizione = l_.numero32();
    if (contiene(r, "sfondo") && contiene(r, "tre")) linea.fine = l_.numero32();
    // A refused repetition ends the section only outside diagnosis mode.
    if (contiene(r, "segnali") && contiene(r, "ripetizione") && !ripetizione_segnali() && !m_.solo_diagnosi) {
      return false;
    }
    if (const record_descrizione* d = record_di(descrizione::linea, true, r)) {
      controlla_record(m_, l_, *d, r, riga_parola, parole_);
    }

    // A field with both brackets that does not begin with a dash, such as "[linea]", ends the
    // section; it is consumed here.
    if (!inizia_con_trattino(r) && contiene(r, "[") && contiene(r, "]")) return true;
  }
}

void lettore_linea::dimensiona(int32_t lunghezza) {
  // The margin is added with an overflow check. ultima_cella is the length over 50, rounded half
  // to even: a total of 10025 m gives 200.5, which rounds to 200.
  m_.lunghezza_tracciato = piu32(lunghezza, kMargineTracciato);
  m_.ultima_cella = a32(arrotonda(m_.lunghezza_tracciato / 50.0));
  tabelle_da_creare_ = true;
}

void lettore_linea::crea_tabelle() {
  if (!tabelle_da_creare_) return;
  tabelle_da_creare_ = false;
  // There are ultima_cella + 1 cells, indices 0 to ultima_cella, each with one origin slot
  // alongside.
  m_.celle.assign(static_cast<std::size_t>(m_.ultima_cella) + 1, cella{});
  m_.origini.assign(m_.celle.size(), origine_cella{});
  if (m_.calcola_tracciato != 0) crea_tracciato(m_);
}

bool lettore_linea::ripetizione_segnali() {
  voce& v = m_.voci[voce_treno];
  v.inizio = l_.numero32();
  v.fine = l_.numero32();
  // A start of 30 fails here. Each refusal deletes the file and ends the general section outside
  // diagnosis mode.
  if (v.inizio % 50 != 0) return rifiuta(codice_ripetizione_inizio);
  if (v.fine % 50 != 0) return rifiuta(codice_ripetizione_fine);
  // "4" is tested first, so a keyword containing both digits takes 4.
  if (contiene(m_.riga, "4")) {
    v.posizione = 4;
  } else if (contiene(m_.riga, "9")) {
    v.posizione = 9;
  } else {
    return rifiuta(codice_ripetizione_codici);
  }
  // An end of 0 clears the stored digit, although both checks above still had to pass.
  if (v.fine == 0) v.posizione = 0;
  return true;
}

esito lettore_linea::verifica_posizione(int32_t posizione) {
  // A negative position refuses the whole reading and deletes the file.
  if (posizione < 0) {
    rifiuta(codice_linea_prima_origine, posizione);
    return esito::interrompi;
  }
  // Position plus 100, over 50, must not pass the last cell. With ultima_cella 200, 9900 m passes
  // (200) and 9950 m stops (201).
  if (m_.ultima_cella < piu32(posizione, 100) / 50.0) {
    // Recorded without deleting: ferma lets leggi finish the line and delete the file itself.
    registra(m_, codice_fuori_percorso, posizione);
    return esito::ferma;
  }
  return esito::continua;
}

// The five tests look at the same keyword field, each on its own, in this
// order.
esito lettore_linea::record_linea() {
  using fn = esito (lettore_linea::*)();
  // Every handler sees the same field and returns continua when its keyword is absent. A field
  // matching several keywords therefore runs each matching handler in turn, until one stops.
  for (fn record : {&lettore_linea::pendenza, &lettore_linea::curva, &lettore_linea::montagna,
                    &lettore_linea::indicatore_v_max, &lettore_linea::cartello}) {
    const esito e = (this->*record)();
    if (e != esito::continua) return e;
  }
  return esito::continua;
}

void lettore_linea::riempi_pendenza(int64_t fino) {
  do {
    // The bound is skipped while there are no cells, so cella_a throws its missing-track message
    // instead of returning without a write.
    if (!m_.celle.empty() && cursore_pendenza_ >= m_.ultima_cella) return;
    // Stored as gradient + 100 in a byte, so -100 to 155 maps onto 0 to 255. Outside that range a8
    // keeps only the low bits, which is why pendenza warns.
    cella_a(m_, cursore_pendenza_).pendenza = a8(piu32(pendenza_in_vigore_, 100));
    ++cursore_pendenza_;
  } while (cursore_pendenza_ < fino);
}

esito lettore_linea::pendenza() {
  if (!contiene_nc(m_.riga, "pendenza")) return esito::continua;
  // Both values are read before the position check, so the fields are consumed even when the
  // record stops the reading.
  const int32_t posizione = l_.numero32();
  const int32_t g = l_.numero32();
  if (const esito e = verifica_posizione(posizione); e != esito::continua) return e;
  ordine_pendenze_.posizione(m_, posizione);
  controlla_oltre_linea(m_, "pendenza", posizione, posizione);
  if (g < -100 || g > 155) {
    avvisa(m_, avviso_pendenza, posizione,
           "pendenza " + std::to_string(g) + " per mille, fuori dall'intervallo da -100 a 155");
  }
  // When n is positive, the cells from the cursor up to n - 1, and at least the cursor's own cell,
  // get the previous gradient. The new one applies from the next fill on.
  const int64_t n = cella_da(posizione);
  if (n > 0) riempi_pendenza(n);
  pendenza_in_vigore_ = g;
  // A negative cell index is noted as 0.
  annota_provenienza(m_, genere_provenienza::pendenza, posizione, std::max<int64_t>(n, 0));
  return esito::continua;
}

esito lettore_linea::curva() {
  // With the plan off, a curve field is no record and its values stay unread, as leggi assumes
  // when it sets curva_spenta.
  if (!contiene_nc(m_.riga, "curva") || m_.calcola_tracciato == 0) return esito::continua;
  const int32_t s = l_.numero32();
  const int32_t n = l_.numero32();
  if (const esito e = verifica_posizione(s); e != esito::continua) return e;
  // The end is computed in 64 bits, so start plus length cannot overflow.
  const int64_t fine = int64_t{s} + n;
  controlla_oltre_linea(m_, "curva", s, fine);
  if (curva_precedente_) {
    const auto [inizio_prec, fine_prec] = *curva_precedente_;
    if (s < inizio_prec) {
      avvisa(m_, avviso_ordine, s,
             "curva a " + std::to_string(s) + " m dopo quella a " + std::to_string(inizio_prec) +
                 " m: le curve vanno in ordine crescente di posizione");
    } else if (s < fine_prec) {
      avvisa(m_, avviso_sovrapposizione, s,
             "curva a " + std::to_string(s) + " m dentro la precedente, che finisce a " +
                 std::to_string(fine_prec) + " m: curva solo dalla fine di quella");
    }
  }
  // Kept even after a warning, so each curve is compared only with the one just before it.
  curva_precedente_ = {s, fine};
  controlla_classe(s);
  if (n <= 0) {
    avvisa(m_, avviso_lunghezza, s,
           "curva di lunghezza " + std::to_string(n) + " m: non curva il tracciato (la lunghezza è in metri)");
  }
  // A curve the plan code rejects refuses the whole reading, not just the record.
  if (piano_attivo() && !applica_curva(m_, cursore_piano_, m_.riga, s, n)) {
    rifiuta(codice_curva);
    return esito::interrompi;
  }
  annota_provenienza(m_, genere_provenienza::curva, s, -1);
  return esito::continua;
}

// The class is the lowest digit from 1 to 6 in the keyword: "curvas52" is
// class 2, which an author who wrote it rarely means.
void lettore_linea::controlla_classe(int32_t s) {
  std::string cifre;
  for (char c : m_.riga) {
    if (c >= '1' && c <= '6') cifre += c;
  }
  // None or one digit from 1 to 6 gives no warning. Digits 0 and 7 to 9 are not counted.
  if (cifre.size() < 2) return;
  avvisa(m_, avviso_classe, s,
         campo_citato(m_.riga) + ": più cifre di classe (" + cifre + "): la curva è di classe " +
             std::to_string(classe_curva(m_.riga)) + ", la più bassa");
}

esito lettore_linea::montagna() {
  if (!contiene_nc(m_.riga, "montagna")) return esito::continua;
  int32_t inizio = l_.numero32();
  int32_t fine = l_.numero32();
  int32_t tipo = l_.numero32();
  if (const esito e = verifica_posizione(inizio); e != esito::continua) return e;
  // Tested here so that the reading is refused with its own code; memo_montagna would otherwise
  // throw a run-time failure.
  if (m_.conta_montagne >= kMaxMontagne) {
    rifiuta(codice_troppe_montagne);
    return esito::interrompi;
  }
  ordine_montagne_.posizione(m_, inizio);
  controlla_oltre_linea(m_, "montagna", inizio, fine);
  // An end cell before the start cell is only warned about. The mountain is still recorded and
  // counted.
  if (cella_fino(fine) < cella_da(inizio)) {
    avvisa(m_, avviso_lunghezza, inizio,
           "montagna da " + std::to_string(inizio) + " a " + std::to_string(fine) +
               " m: la fine non viene dopo l'inizio, nessuna cella ha la montagna");
  }
  // Takes its arguments by reference and may change the type.
  memo_montagna(m_, inizio, fine, tipo);
  return esito::continua;
}

esito lettore_linea::indicatore_v_max() {
  if (!contiene_nc(m_.riga, "indicatori_v")) return esito::continua;
  const int32_t posizione = l_.numero32();
  std::array<int32_t, 8> v{};
  for (int32_t& x : v) x = l_.numero32();
  if (const esito e = verifica_posizione(posizione); e != esito::continua) return e;
  controlla_oltre_linea(m_, "cartello di velocità massima", posizione, posizione);
  const int64_t i = cella_punto(posizione);
  // A mountain marker in the cell is replaced, with a warning.
  if (tipo_in(m_, i) == cella_montagna) {
    avvisa_sostituzione(m_, posizione, "il cartello di velocità massima", cella_montagna, i);
  }
  // memo_indicatori_v_max has already recorded the fault, so only the file deletion is left here.
  if (!memo_indicatori_v_max(m_, {posizione, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]})) {
    p_.elimina(nome_);
    return esito::interrompi;
  }
  std::string fuori_passo;
  // Values 0, 1, 2, 4, 5 and 6 are checked for multiples of 5. Values 3 and 7 are not.
  for (std::size_t k : {0, 1, 2, 4, 5, 6}) {
    if (v[k] % 5 != 0) fuori_passo += (fuori_passo.empty() ? "" : ", ") + std::to_string(v[k]);
  }
  if (!fuori_passo.empty()) {
    avvisa(m_, avviso_velocita, posizione,
           "velocità " + fuori_passo + " km/h non multipla di 5 sul cartello di velocità massima");
  }
  return esito::continua;
}

esito lettore_linea::cartello() {
  // Both substrings are needed in any case, so "cartello_indicatore" qualifies.
  if (!contiene_nc(m_.riga, "indicat") || !contiene_nc(m_.riga, "cartello")) return esito::continua;
  const int32_t posizione = l_.numero32();
  // The sign's text replaces the keyword in m_.riga: it is read as text, not as a number.
  m_.riga = l_.testo();
  if (const esito e = verifica_posizione(posizione); e != esito::continua) return e;
  controlla_oltre_linea(m_, "cartello con testo", posizione, posizione);
  if (prossimo_cartello_ < 1) {
    rifiuta(codice_troppi_cartelli);
    return esito::interrompi;
  }
  // A name's length is written in 16 bits.
  if (m_.riga.size() > std::numeric_limits<uint16_t>::max()) {
    throw errore_esecuzione("testo del cartello oltre 65535 caratteri");
  }
  const int64_t i = cella_punto(posizione);
  cella& c = cella_a(m_, i);
  // nota_occupante gets the fault count from before the refusal, which is the index of the new
  // entry if one was kept.
  if (!libera(c)) {
    const std::size_t prima = m_.guasti.size();
    rifiuta(codice_cartello_occupato, posizione);
    nota_occupante(m_, prima, i);
    return esito::interrompi;
  }
  // libera let a mountain marker through, so it is overwritten, with a warning.
  if (c.tipo == cella_montagna) avvisa_sostituzione(m_, posizione, "il cartello con testo", c.tipo, i);
  c.tipo = cella_cartello;
  // The cell keeps the index of the entry that holds the sign's text.
  c.dato1 = a16(prossimo_cartello_);
  annota_provenienza(m_, genere_provenienza::cartello, posizione, i, prossimo_cartello_);
  segna_origine(m_, i, posizione);
  voce_a(m_, prossimo_cartello_).nome = m_.riga;
  controlla_codifica(m_, posizione, m_.riga);
  --prossimo_cartello_;
  return esito::continua;
}

}  // namespace

bool leggi_linea(piattaforma& p, modello& m, consegna_linea& c) {
  // Both names are stored converted by the platform's in_ansi, before the file is even looked for.
  m.voci[voce_linea].nome = p.in_ansi(m.nome_linea);
  m.voci[voce_treno].nome = p.in_ansi(m.numero_treno);
  // Source file 1 is the line description. Faults recorded from here on name it.
  m.sorgente_file = 1;
  m.sorgente_riga = 0;
  std::string nome = nome_file(p, m.nome_linea, m.numero_treno, file_scenario::descrizione_linea);
  if (!p.esiste(nome)) {
    // Recorded without rifiuta: there is no file to delete.
    registra(m, codice_linea_assente);
    return false;
  }
  const std::string testo = p.leggi(nome, kMassimoDescrizione);
  controlla_tabulazioni(m, testo);
  lettore_linea lettura(p, m, std::move(nome), testo);
  const bool segue_treno = lettura.leggi(c);
  // The source is cleared only on success, so after a fault the last line read stays for the
  // diagnosis.
  if (segue_treno) {
    m.sorgente_file = 0;
    m.sorgente_riga = 0;
  }
  return segue_treno;
}

void progressive_ordina(modello& m) {
  voce* const voci[3] = {&m.voci[voce_progressiva_tre], &m.voci[voce_progressiva_due],
                         &m.voci[voce_progressiva_uno]};
  const tratto t = da_voce(*voci[0]);
  const tratto d = da_voce(*voci[1]);
  const tratto u = da_voce(*voci[2]);
  std::array<tratto, 3> ordine{};  // all zero unless an order is found below

  // If the starts sum (overflow-checked) to nonzero, the entries are ordered by start. The leader
  // is the one whose start is strictly greater than both others. Starts U 0, D 500, T 1000 give T,
  // D, U. If two share the greatest start, no leader is found and all three entries are cleared.
  if (piu32(piu32(t.inizio, d.inizio), u.inizio) != 0) {
    // In order of preference when starts are equal: U, then D, then T.
    const std::array<tratto, 3> pref = {u, d, t};
    for (std::size_t i = 0; i < 3; ++i) {
      const tratto& a = pref[i];
      const tratto* resto[2];
      std::size_t n = 0;
      for (std::size_t k = 0; k < 3; ++k) {
        if (k != i) resto[n++] = &pref[k];
      }
      if (a.inizio > resto[0]->inizio && a.inizio > resto[1]->inizio) {
        // The greater start first; on equal starts the preferred one.
        if (resto[1]->inizio > resto[0]->inizio) std::swap(resto[0], resto[1]);
        ordine = {a, *resto[0], *resto[1]};
        break;
      }
    }
  } else if (u.fine > 0) {
    ordine = {u, d, t};
  } else if (d.fine > 0) {
    ordine = {d, t, u};
  } else if (t.fine > 0) {
    ordine = {t, d, u};
  }

  for (std::size_t i = 0; i < 3; ++i) {
    in_voce(*voci[i], ordine[i]);
    // An entry whose position is 1 gets 100 added to its end, after reordering.
    if (voci[i]->posizione == 1) voci[i]->fine = piu32(voci[i]->fine, 100);
  }
}

void memo_montagna(modello& m, int32_t& inizio, int32_t& fine, int32_t& tipo) {
  bool marcata = false;
  // A type above 10 means a marked mountain: 12 becomes type 2, marked.
  if (tipo > 10) {
    tipo -= 10;
    marcata = true;
  }
  // Repeats the caller's limit, so a direct call past the limit fails at run time instead of
  // writing past the arrays.
  if (m.conta_montagne >= kMaxMontagne) throw errore_esecuzione("troppe montagne");
  ++m.conta_montagne;
  // Slots are filled from 1, so slot 0 is never used and k - 1 is always a real earlier mountain.
  const auto k = static_cast<std::size_t>(m.conta_montagne);
  m.montagne_inizio[k] = inizio;
  m.montagne_fine[k] = fine;
  // Within 150 m of the previous mountain's end the type becomes 3. An end at 5000 and a start at
  // 5100 give 100, so type 3.
  if (k > 1 && meno32(inizio, m.montagne_fine[k - 1]) <= 150) tipo = 3;

  const int64_t prima = cella_da(inizio);
  annota_provenienza(m, genere_provenienza::montagna, inizio, prima);
  int64_t ultima = cella_fino(fine);
  if (ultima > m.ultima_cella) ultima = m.ultima_cella;  // the span is cut at the last cell
  int64_t conta = 0;
  for (int64_t i = prima; i <= ultima; ++i) {
    ++conta;
    cella& c = cella_a(m, i);
    c.montagna = a8(tipo);
    // Every fourth cell of the span, counting from the first, becomes a marker if it is free:
    // cells 4, 8 and so on.
    if (marcata && conta % 4 == 0 && c.tipo == cella_libera) {
      c.tipo = cella_montagna;
      segna_origine(m, i, inizio);
    }
  }
}

bool memo_indicatori_v_max(modello& m, const cartello_vmax_record& r) {
  const int32_t posizione = r.posizione;
  const int64_t i = cella_punto(posizione);
  cella& c = cella_a(m, i);
  if (!libera(c)) {
    const std::size_t prima = m.guasti.size();
    registra(m, codice_indicatore_occupato, posizione);
    nota_occupante(m, prima, i);
    return false;
  }
  segna_origine(m, i, posizione);
  const auto coppia = [](int32_t s, int32_t d) {
    // Each pair becomes s·20 + d/5, rounded half to even, and must fit 16 bits: s 6 and d 12 give
    // 120 + 2.4, which is 122.
    return a16_esatto(arrotonda(static_cast<double>(per32(s, 20)) + d / 5.0));
  };
  c.tipo = cella_indicatore_v_max;
  c.dato1 = coppia(r.vas, r.vad);
  c.dato2 = coppia(r.vbs, r.vbd);
  c.dato3 = coppia(r.vcs, r.vcd);
  // The stripe values combine as strisces·10 + strisced, keeping only the low 16 bits.
  c.dato4 = a16(int64_t{r.strisces} * 10 + r.strisced);
  annota_provenienza(m, genere_provenienza::cartello_vmax, posizione, cella_punto(posizione));
  return true;
}

}  // namespace scenario
