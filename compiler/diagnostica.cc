/*
 * Turns the faults and warnings recorded in a model into diagnoses and printable lines. Warning
 * kinds come from the constant table kAvvisi, searched linearly by type or by name, and fault
 * meanings come from cerca_guasto. diagnosi_del_modello builds one diagnosis per fault and per
 * warning, names the source through nome_sorgente and merges both lists by recording order.
 * riga_diagnosi then formats each one, and separate helpers give the lines for diagnoses over the
 * per-kind limit and for readings that stopped early.
 */
#include "compiler/diagnostica.h"

#include <algorithm>

#include "compiler/guasti.h"
#include "common/mostra.h"

namespace scenario {
namespace {

// One row of the warning table; `grave` defaults to false, so only the rows with a sixth value set
// it, here vuota and lunghezza_assente.
struct tipo_avviso {
  int32_t tipo;
  const char* nome;
  const char* testo;
  bool con_posizione;  // the warning carries its record's position
  // Part of what the author wrote does not reach the files as written
  // (dropped, swallowed, changed, wrapped, rounded, replaced).
  bool perde;
  bool grave = false;  // the tool counts it as an error
};

// Where two rows shared a type or a name, the first would win in every lookup; avvisi_noti lists
// the types in this order.
constexpr tipo_avviso kAvvisi[] = {
    {avviso_sostituzione, "sostituzione", "un oggetto scritto sopra un altro, che sparisce", true, true},
    {avviso_ordine, "ordine", "un record prima del precedente dello stesso genere", true, true},
    {avviso_sovrapposizione, "sovrapposizione", "una curva che comincia dentro la precedente", true, true},
    {avviso_pendenza, "pendenza", "una pendenza fuori dall'intervallo da -100 a 155 per mille", true, true},
    {avviso_velocita, "velocita", "una velocità che non è multipla di 5 km/h", true, true},
    {avviso_parola, "parola", "un campo al posto di una parola chiave che non è né parola chiave né intestazione",
     false, true},
    {avviso_valori, "valori", "un record i cui valori continuano sulla riga dopo: ne mancano sulla sua", false, true},
    {avviso_numero, "numero", "testo in un campo numerico (\"0.6\", \"120km/h\", \"7:30\"): si legge solo il numero iniziale",
     false, true},
    {avviso_intestazione, "intestazione", "un'intestazione di sezione che contiene una parola chiave, letta come record",
     false, true},
    {avviso_forma, "forma", "una parola chiave riconosciuta che non è una delle forme scritte (\"curvadx5\")", false, false},
    {avviso_lunghezza, "lunghezza",
     "una curva o un rallentamento di lunghezza zero o negativa, una montagna la cui fine non viene dopo l'inizio",
     true, true},
    {avviso_scartato, "scartato", "un valore che il compilatore non tiene (il tempo di un segnale con sx diverso da 2)",
     true, true},
    {avviso_descrizione, "descrizione",
     "una descrizione del treno senza \"[generale]\", senza record, senza stazioni o senza velocità", false, false},
    {avviso_codifica, "codifica", "un testo che sembra scritto in UTF-8", true, false},
    {avviso_inghiottito, "inghiottito",
     "un record letto come valori del record prima di lui, che aveva meno valori sulla sua riga: non è compilato",
     false, true},
    {avviso_oltre_linea, "oltre_linea",
     "un oggetto o un tratto che comincia o finisce oltre la lunghezza della linea, nella coda di 7000 m del "
     "tracciato",
     true, false},
    {avviso_tabulazioni, "tabulazioni", "campi separati solo da tabulazioni: i campi si separano con virgole", false, true},
    {avviso_vuota, "vuota", "una descrizione vuota, o del treno senza alcun record (un errore per lo strumento)", false, false, true},
    {avviso_intervallo, "intervallo",
     "un valore fuori dal suo intervallo o dal suo passo: nei file c'è un altro valore, o uno che non ha senso", true,
     true},
    {avviso_classe, "classe",
     "una parola chiave di curva con più di una cifra di classe: vale la più bassa delle cifre da 1 a 6", false, true},
    {avviso_lunghezza_assente, "lunghezza_assente",
     "una descrizione della linea senza \"lunghezza percorso\" nella sezione generale (un errore per lo strumento)",
     false, false, true},
    {avviso_orario, "orario",
     "un orario di stazione che il treno non può rispettare alle velocità della linea (docs/marcia.md)", true, false},
};

// Returns nullptr for a type not in the table, and each caller below turns that into an empty text
// or false.
const tipo_avviso* cerca_avviso(int32_t tipo) {
  for (const tipo_avviso& a : kAvvisi) {
    if (a.tipo == tipo) return &a;
  }
  return nullptr;
}

// "la stazione COLLE" -> "dalla stazione COLLE"
std::string con_da(const std::string& chi) {
  // The first matching article is replaced by its "da" form, e.g. "il segnale" becomes "dal
  // segnale" and "l'avviso" becomes "dall'avviso"; text with no article gets "da " in front.
  for (auto [art, da] : {std::pair{"il ", "dal "}, std::pair{"la ", "dalla "}, std::pair{"l'", "dall'"},
                         std::pair{"lo ", "dallo "}, std::pair{"un ", "da un "}}) {
    const std::string_view a = art;
    if (chi.compare(0, a.size(), a) == 0) return da + chi.substr(a.size());
  }
  return "da " + chi;
}

// " (TRENO.txt:15, zona 14000-14600 m)"; "" when there is nothing to say.
std::string tra_parentesi(const correlato& c, const nomi_sorgenti& nomi) {
  // The line number is added only after a known file name with a positive row, so a note alone
  // still gives " (nota)".
  const std::string f = nome_sorgente(c.file, nomi);
  std::string s;
  if (!f.empty()) s = f + (c.riga > 0 ? ":" + std::to_string(c.riga) : "");
  if (!c.nota.empty()) s += (s.empty() ? "" : ", ") + c.nota;
  return s.empty() ? "" : " (" + s + ")";
}

// Only a related record with a name and a known source file becomes a link.
void aggiungi_correlato(diagnosi& d, const correlato& c, const nomi_sorgenti& nomi) {
  if (c.chi.empty()) return;
  const std::string f = nome_sorgente(c.file, nomi);
  if (f.empty()) return;
  d.correlati.push_back({f, c.riga, c.chi + (c.nota.empty() ? "" : " (" + c.nota + ")")});
}

bool finisce_con(const std::string& s, std::string_view fine) {
  return s.size() >= fine.size() && s.compare(s.size() - fine.size(), fine.size(), fine) == 0;
}

}  // namespace

// The line is source 1 and the train source 2; any other number has no name, and callers then drop
// its row.
std::string nome_sorgente(int file, const nomi_sorgenti& nomi) {
  if (file == 1) return nomi.linea;
  if (file == 2) return nomi.treno;
  return "";
}

const char* significato_guasto(int32_t codice) {
  const significato_codice* s = cerca_guasto(codice);
  return s ? s->testo : "";
}

bool guasto_con_posizione(int32_t codice) {
  const significato_codice* s = cerca_guasto(codice);
  return s && s->con_posizione;
}

std::vector<int32_t> codici_noti() {
  std::vector<int32_t> c;
  for (const significato_codice& s : significati_guasti()) c.push_back(s.codice);
  return c;
}

// Two report codes have their own texts; every other code is read as a stop before a valid
// "lunghezza percorso".
std::string significato_rapporto(const std::string& a) {
  if (a == "1250") {
    return "campi riservati già in uso: un oggetto con un primo valore sulla cella 1 (0-50 m), "
           "o la voce 85 già scritta; nessun file compilato";
  }
  if (a == "1251") {
    return "campi riservati già in uso: il secondo valore della cella 1 (0-50 m), o l'orario della voce 85; "
           "nessun file compilato";
  }
  return "la descrizione della linea non ha dato un tracciato: la lettura si è fermata (codice " + a +
         ") prima di una \"lunghezza percorso\" valida nella sezione generale; nessun file compilato";
}

const char* nome_avviso(int32_t tipo) {
  const tipo_avviso* a = cerca_avviso(tipo);
  return a ? a->nome : "";
}

const char* significato_avviso(int32_t tipo) {
  const tipo_avviso* a = cerca_avviso(tipo);
  return a ? a->testo : "";
}

bool avviso_grave(int32_t tipo) {
  const tipo_avviso* a = cerca_avviso(tipo);
  return a && a->grave;
}

bool avviso_perde_testo(int32_t tipo) {
  const tipo_avviso* a = cerca_avviso(tipo);
  return a && a->perde;
}

int32_t avviso_per_nome(std::string_view nome) {
  for (const tipo_avviso& a : kAvvisi) {
    if (nome == a.nome) return a.tipo;
  }
  return 0;
}

std::vector<int32_t> avvisi_noti() {
  std::vector<int32_t> r;
  for (const tipo_avviso& a : kAvvisi) r.push_back(a.tipo);
  return r;
}

// Faults are always kept; `solo_errori` drops only warnings that are not grave. Each entry keeps
// its record's `ordine` for the merge below.
std::vector<diagnosi> diagnosi_del_modello(const modello& m, const nomi_sorgenti& nomi, bool solo_errori) {
  struct in_ordine {
    int ordine;
    diagnosi d;
  };
  std::vector<in_ordine> tutte;
  for (const guasto& g : m.guasti) {
    diagnosi d;
    d.codice = g.codice;
    d.con_posizione = guasto_con_posizione(g.codice);
    d.posizione = g.posizione;
    d.file = nome_sorgente(g.file, nomi);
    d.riga = d.file.empty() ? 0 : g.riga;
    const char* s = significato_guasto(g.codice);
    d.testo = *s ? s : "codice sconosciuto";
    // substr(3) drops the article "la " so the station reads after "della".
    if (g.codice == codice_stazioni_vicine && !g.occupante.chi.empty()) {
      // `chi` is "la stazione NOME".
      d.testo += ": la zona precedente è quella della " + g.occupante.chi.substr(3) + tra_parentesi(g.occupante, nomi);
    } else if (!g.occupante.chi.empty()) {
      // The joining words follow the ending of the meaning text: after "occupata" a space, after
      // "occupate" ", tra l'altro ", otherwise ": occupata "; e.g. a text ending "occupata" with
      // occupant "il segnale" ends "occupata dal segnale".
      d.testo += (finisce_con(d.testo, "occupata")   ? " "
                  : finisce_con(d.testo, "occupate") ? ", tra l'altro "
                                                     : ": occupata ") +
                 con_da(g.occupante.chi) + tra_parentesi(g.occupante, nomi);
    }
    if (!g.dettaglio.empty()) d.testo += " [" + g.dettaglio + "]";
    d.compilato = g.compilato;
    aggiungi_correlato(d, g.occupante, nomi);
    tutte.push_back({g.ordine, std::move(d)});
  }
  for (const avviso& a : m.avvisi) {
    if (solo_errori && !avviso_grave(a.tipo)) continue;
    diagnosi d;
    d.errore = avviso_grave(a.tipo);
    d.avviso = true;
    d.codice = a.tipo;
    const tipo_avviso* t = cerca_avviso(a.tipo);
    d.con_posizione = t && t->con_posizione;
    d.posizione = a.posizione;
    d.file = nome_sorgente(a.file, nomi);
    // Each position field depends on the one before: no file means no row, no row means no column,
    // no column means no width.
    d.riga = d.file.empty() ? 0 : a.riga;
    d.colonna = d.riga > 0 ? a.colonna : 0;
    d.larghezza = d.colonna > 0 ? a.larghezza : 0;
    d.testo = a.testo;
    if (!a.occupante.chi.empty()) d.testo += tra_parentesi(a.occupante, nomi);
    d.compilato = a.compilato;
    aggiungi_correlato(d, a.occupante, nomi);
    tutte.push_back({a.ordine, std::move(d)});
  }
  // Stable, so entries with equal `ordine` keep faults before warnings and each list in recording
  // order.
  std::stable_sort(tutte.begin(), tutte.end(),
                   [](const in_ordine& a, const in_ordine& b) { return a.ordine < b.ordine; });
  std::vector<diagnosi> r;
  r.reserve(tutte.size());
  for (in_ordine& t : tutte) r.push_back(std::move(t.d));
  return r;
}

// One line per fault code or warning kind whose count passes kDiagnosiPerGenere, giving the count
// minus that limit.
std::vector<std::string> righe_omesse(const modello& m) {
  std::vector<std::string> r;
  for (const auto& [codice, n] : m.guasti_contati) {
    if (n > kDiagnosiPerGenere) {
      r.push_back("scenario: altri " + std::to_string(n - kDiagnosiPerGenere) + " errori con codice " +
                  std::to_string(codice) + " non mostrati");
    }
  }
  for (const auto& [tipo, n] : m.avvisi_contati) {
    if (n > kDiagnosiPerGenere) {
      r.push_back("scenario: altri " + std::to_string(n - kDiagnosiPerGenere) + " avvisi [" + nome_avviso(tipo) +
                  "] non mostrati");
    }
  }
  return r;
}

// Reads the model's own counter, not the size of `guasti`.
int64_t errori_totali(const modello& m) { return m.guasti_registrati; }

// Sums the per-kind counts, which also hold warnings past the shown limit.
int64_t avvisi_totali(const modello& m) {
  int64_t n = 0;
  for (const auto& [tipo, k] : m.avvisi_contati) n += k;
  return n;
}

// Gives "file:row:column: errore: codice N a P m: text", with "scenario" for an unknown file and
// row and column only when known; warnings show their name in brackets, as "errore" when grave.
std::string riga_diagnosi(const diagnosi& d) {
  std::string s = d.file.empty() ? std::string("scenario") : d.file;
  if (!d.file.empty() && d.riga > 0) {
    s += ':';
    s += std::to_string(d.riga);
    if (d.colonna > 0) s += ':' + std::to_string(d.colonna);
  }
  if (!d.avviso) {
    s += ": errore: codice " + std::to_string(d.codice);
    if (d.con_posizione) s += " a " + std::to_string(d.posizione) + " m";
  } else {
    s += std::string(d.errore ? ": errore: [" : ": avviso: [") + nome_avviso(d.codice) + "]";
  }
  // The fields quoted from a description reach a terminal as they are.
  return mostrabile(s + ": " + (d.compilato ? "" : "(non compilato) ") + d.testo);
}

// Tells where the reading stopped, how many records from there were not compiled, whether the
// train description went unread, and what the written files lack.
std::string testo_arresto(const arresto_lettura& a, const nomi_sorgenti& nomi) {
  std::string s = "la lettura si è fermata alla riga " + std::to_string(a.riga) + " (codice " +
                  std::to_string(a.codice) + "): ";
  if (a.non_compilati > 0) {
    s += "record non compilati da questa riga in poi: " + std::to_string(a.non_compilati) + " (" + a.per_genere + ")";
  } else {
    s += "nessun record dopo di essa";
  }
  if (a.treno_non_letto) {
    s += ", né la descrizione del treno " + nomi.treno + " (" + std::to_string(a.record_treno) + " record)";
  }
  if (!a.mancano.empty()) s += "; nei file scritti: " + a.mancano;
  return s;
}

// One "nota" line per stop, placed at its `dalla_riga` while the text names `riga`.
std::vector<std::string> righe_arresti(const modello& m, const nomi_sorgenti& nomi) {
  std::vector<std::string> r;
  for (const arresto_lettura& a : m.arresti) {
    r.push_back(nome_sorgente(a.file, nomi) + ":" + std::to_string(a.dalla_riga) + ": nota: " + testo_arresto(a, nomi));
  }
  return r;
}

}  // namespace scenario
