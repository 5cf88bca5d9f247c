/*
 * Produces the driver's two documents, the train sheet and the slowdown order, from a line and
 * train description pair. The command line becomes a `riga_documenti`; the identity and output
 * names are checked before the texts are read and compiled in memory, so only the documents reach
 * the folder. The compiled model and its timetable analysis feed `scheda_del_modello` and
 * `ordine_del_modello`. These turn metre positions into chainages with `progressiva_metri` and
 * `progressiva_scritta`, times into "h.mm" and margins into half minutes. Both documents are
 * written together only after the compile yields a model.
 */
#include "tool/comando_documenti.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "common/nomi.h"
#include "compiler/compila_testi.h"
#include "tool/compila_file.h"
#include "compiler/diagnostica.h"
#include "compiler/marcia.h"
#include "compiler/voci.h"
#include "platform/cp1252.h"
#include "platform/percorsi.h"
#include "platform/piattaforma.h"
#include "platform/piattaforma_memoria.h"
#include "tool/argomenti.h"
#include "tool/autori.h"
#include "tool/stati.h"

namespace scenario {
namespace {

// Status 1 still writes documents; only an error report or an unusable input stops them.
constexpr const char* kUsoDocumenti =
    "uso: scenario documenti LINEA.txt TRENO.txt [--out CARTELLA] [--line-name NOME]\n"
    "                        [--train NUMERO] [--codifica utf-8]\n"
    "                        [--classificazione TESTO] [--massa-bloccata TESTO]\n"
    "                        [--rango TESTO]\n"
    "\n"
    "Scrive i documenti del macchinista per la coppia di descrizioni, con i nomi\n"
    "che il programma dà ai suoi: NOME_NUMERO_scheda_treno.txt (la scheda treno:\n"
    "le stazioni nell'ordine di marcia con progressiva e orario, i cambi della\n"
    "velocità massima, i margini di recupero sulla marcia più veloce) e\n"
    "NOME_NUMERO_rallentamenti.txt (l'ordine di rallentamento con i record\n"
    "rallentamento del treno). Windows-1252, righe chiuse da CR LF.\n"
    "I margini e la marcia più veloce: docs/marcia.md.\n"
    "\n"
    "opzioni:\n"
    "  --out CARTELLA      cartella dei documenti (predefinita: la corrente;\n"
    "                      creata se manca)\n"
    "  --line-name NOME    nome della linea (predefinito: \"Velmo - Montegrieve\")\n"
    "  --train NUMERO      numero del treno (predefinito: \"24817\")\n"
    "  --codifica utf-8    le descrizioni sono in UTF-8 (--encoding)\n"
    "  --classificazione TESTO\n"
    "                      la casella CLASSIFICAZIONE (predefinita: \"REG\")\n"
    "  --massa-bloccata TESTO\n"
    "                      la casella MASSA BLOCCATA (predefinita: \"350 T\")\n"
    "  --rango TESTO       la casella in alto a destra (predefinita: \"V160 B\")\n"
    "\n"
    "Stato d'uscita: 0 scritti, 1 scritti da una compilazione con guasti, 2 la\n"
    "compilazione è finita nel rapporto d'errore (nessun documento), 3 argomenti\n"
    "o file inservibili.\n";

// The speed limit at metre x comes from cell x/50, whose stored value is multiplied by 5. For
// example, x = 1234 reads cell 24, and a stored 32 gives 160. A cell index outside the model gives
// 0.
int32_t limite_a(const modello& m, int64_t x) {
  const int64_t k = x / 50;
  if (k < 0 || static_cast<std::size_t>(k) >= m.celle.size()) return 0;
  return m.celle[static_cast<std::size_t>(k)].velocita_max * 5;
}

std::string velocita_scritta(int32_t v) { return std::to_string(v); }

}  // namespace

// Chainage of position p, from the chainage entry with the greatest start at or before p. An entry
// with zero start, end and position is skipped. Chainage falls from the entry's end as p advances:
// start 1000, end 25100 and p 1500 give 24600. On equal starts the first in loop order (tre) wins.
// With no entry, p itself is returned.
int64_t progressiva_metri(const modello& m, int64_t p) {
  const voce* scelto = nullptr;
  for (int e : {voce_progressiva_tre, voce_progressiva_due, voce_progressiva_uno}) {
    const voce& v = m.voci[static_cast<std::size_t>(e)];
    if (v.inizio == 0 && v.fine == 0 && v.posizione == 0) continue;  // not in use
    if (v.inizio <= p && (!scelto || v.inizio > scelto->inizio)) scelto = &v;
  }
  // The chainage already holds the flag's 100 m.
  return scelto ? int64_t{scelto->fine} - (p - scelto->inizio) : p;
}

// Metres as kilometres with three metre digits: 24600 gives "24.600", and -50 gives "-0.050". The
// sign is handled apart so a negative value under one kilometre keeps its minus.
std::string progressiva_scritta(int64_t metri) {
  const int64_t a = metri < 0 ? -metri : metri;
  char mm[8];
  std::snprintf(mm, sizeof mm, "%03d", static_cast<int>(a % 1000));
  return (metri < 0 ? "-" : "") + std::to_string(a / 1000) + "." + mm;
}

// Seconds to "h.mm", wrapping at 24 hours, with unpadded hours. For example, 30000 s gives "8.20",
// and 90000 s gives "1.00".
std::string ora_scheda(int64_t secondi) {
  const int64_t minuti = (secondi / 60) % (24 * 60);
  const int64_t m = minuti % 60;
  return std::to_string(minuti / 60) + "." + (m < 10 ? "0" : "") + std::to_string(m);
}

// A margin in seconds rounded to half minutes. 90 s gives 3 halves, "1.5"; 75 s gives 2.5, rounded
// to 2, "1"; -30 s gives "-0.5". A non-finite margin leaves the cell empty.
std::string recupero_scritto(double secondi) {
  if (!std::isfinite(secondi)) return "";
  const double meta = std::nearbyint(secondi / 30.0);  // half minutes, halves to even
  const auto intero = static_cast<int64_t>(meta);
  std::string s = (intero < 0 ? "-" : "") + std::to_string(std::abs(intero) / 2);
  if (intero % 2 != 0) s += ".5";
  return s;
}

// Header boxes come from the model and the options. With no stations, only the header is returned.
dati_scheda_treno scheda_del_modello(const modello& m, const analisi_orario& o, const opzioni_documenti& x) {
  dati_scheda_treno d;
  d.numero_treno = m.voci[voce_treno].nome;
  d.percentuale = std::to_string(m.voci[voce_lunghezza_convoglio].inizio);
  d.classificazione = x.classificazione;
  d.massa_bloccata = x.massa_bloccata;
  d.rango = x.rango;
  if (o.stazioni.empty()) return d;
  d.origine = o.stazioni.front().nome;
  d.destinazione = o.stazioni.back().nome;

  std::vector<std::string> recupero(o.stazioni.size());
  // Each margin goes on the row of its section's arrival station `a`; stations ending no section
  // get an empty cell.
  for (const sezione_orario& s : o.sezioni) recupero[s.a] = recupero_scritto(s.margine);

  const int64_t primo = o.stazioni.front().posizione, ultimo = o.stazioni.back().posizione;
  std::size_t prossima = 0;
  // Starts at -1 so the first row shows its limit whenever the limit is not -1.
  int32_t in_vigore = -1;
  auto riga_stazione = [&](std::size_t i) {
    const stazione_orario& s = o.stazioni[i];
    riga_scheda r;
    const int32_t v = limite_a(m, s.posizione);
    // A speed shows only where the limit changes, and never on the last station's row.
    if (v != in_vigore && s.posizione < ultimo) r.velocita = velocita_scritta(v);
    in_vigore = v;
    r.progressiva = progressiva_scritta(progressiva_metri(m, s.posizione));
    r.localita = s.nome;
    // A zero time leaves the row without times. The last station gets an arrival only. An
    // intermediate stop gets arrival = time − stop and departure = time, so 36000 with a 60 s stop
    // gives "9.59" and "10.00". Other stations get a departure only.
    if (s.orario != 0) {
      if (i + 1 == o.stazioni.size()) {
        r.arrivo = ora_scheda(s.orario);
      } else if (s.ferma && i != 0) {
        r.arrivo = ora_scheda(s.orario - s.sosta);
        r.partenza = ora_scheda(s.orario);
      } else {
        r.partenza = ora_scheda(s.orario);
      }
    }
    r.recupero = recupero[i];
    d.righe.push_back(std::move(r));
  };
  // The stations and the cells where the limit changes, in order; a change
  // on a station's own metre fills that station's row.
  for (int64_t k = primo / 50 + 1; k * 50 < ultimo; ++k) {
    while (prossima < o.stazioni.size() && o.stazioni[prossima].posizione <= k * 50) riga_stazione(prossima++);
    const int32_t v = limite_a(m, k * 50);
    if (v == in_vigore) continue;
    in_vigore = v;
    riga_scheda r;
    r.velocita = velocita_scritta(v);
    r.progressiva = progressiva_scritta(progressiva_metri(m, k * 50));
    // A change row has no station, so its locality is its chainage.
    r.localita = "km " + r.progressiva;
    d.righe.push_back(std::move(r));
  }
  while (prossima < o.stazioni.size()) riga_stazione(prossima++);
  return d;
}

// One row per slowdown, sorted by start. The sort is stable, so equal starts keep model order, and
// the rows are numbered from 1 after sorting. The length is end minus start in metres.
std::vector<riga_ordine> ordine_del_modello(const modello& m, const analisi_orario& o) {
  const dati_marcia d = dati_marcia_del_modello(m);
  // The train's length, used below to decide which slowdowns are contiguous.
  const double coda = lunghezza_treno(d, o.parametri);
  std::vector<rallentamento_marcia> r = d.rallentamenti;
  std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.inizio < b.inizio; });
  std::vector<riga_ordine> righe;
  for (std::size_t i = 0; i < r.size(); ++i) {
    riga_ordine x;
    x.numero = std::to_string(i + 1);
    x.da_km = progressiva_scritta(progressiva_metri(m, r[i].inizio));
    x.a_km = progressiva_scritta(progressiva_metri(m, r[i].fine));
    x.velocita = std::to_string(r[i].velocita);
    x.lunghezza = std::to_string(int64_t{r[i].fine} - r[i].inizio);
    const stazione_orario* prima = nullptr;
    const stazione_orario* dopo = nullptr;
    const stazione_orario* dentro = nullptr;
    const stazione_orario* toccata = nullptr;
    // For each slowdown: `prima` is the last station at or before its start, and `dopo` the first
    // at or past its end and beyond its start. `dentro` is the last station whose entry span holds
    // it whole, and `toccata` the first whose span overlaps it.
    for (const stazione_orario& s : o.stazioni) {
      const voce& v = m.voci[static_cast<std::size_t>(s.voce)];
      if (s.posizione <= r[i].inizio) prima = &s;
      if (!dopo && s.posizione >= r[i].fine && s.posizione > r[i].inizio) dopo = &s;
      if (v.inizio <= r[i].inizio && r[i].fine <= v.fine) dentro = &s;
      if (!toccata && v.inizio <= r[i].fine && r[i].inizio <= v.fine) toccata = &s;
    }
    // Inside a station, only that name; otherwise "prima - dopo", dropping whichever is missing.
    if (dentro) {
      x.stazioni = dentro->nome;
    } else {
      if (prima) x.stazioni = prima->nome;
      if (dopo) x.stazioni += (x.stazioni.empty() ? "" : " - ") + dopo->nome;
    }
    // Every row gets A. A slowdown that overlaps a station without lying wholly inside it also
    // gets B and a note naming that station.
    x.prescrizioni = "A";
    if (toccata && !dentro) {
      x.prescrizioni += " B";
      x.nota = "B: " + toccata->nome;
    }
    // Contiguous: the whole train never leaves the one before it reaches
    // the other (two slowdowns cannot share a cell, so 50 m at least).
    for (std::size_t k = 0; k < r.size(); ++k) {
      if (k == i) continue;
      // After sorting, the lower index starts no later. For a 220 m train, an end at 3000 and the
      // next start at 3200 leave a gap of 200 ≤ 220, so D is added.
      const auto& a = r[std::min(i, k)];
      const auto& b = r[std::max(i, k)];
      if (int64_t{b.inizio} - a.fine <= std::max(50.0, coda)) x.prescrizioni += " D" + std::to_string(k + 1);
    }
    righe.push_back(std::move(x));
  }
  return righe;
}

namespace {

// The pair of descriptions that the command line names, and how the
// documents are made of it.
struct riga_documenti {
  nomi_sorgenti descrizioni;
  opzioni_documenti x;
  // The built-in identity, overridden by --line-name and --train. It determines the document file
  // names.
  identita id = identita_incorporata();
  // True for each accepted --codifica spelling except "windows-1252".
  bool utf8 = false;
  std::string cartella;
};

// Nothing, after saying why on `err`, when the command line cannot be run.
std::optional<riga_documenti> documenti_da_riga(const std::vector<std::string>& a, std::ostream& err) {
  auto rifiuta = [&](const std::string& perche) {
    inservibile(err, "documenti", perche);
    return std::nullopt;
  };
  argomenti arg;
  try {
    arg = leggi_argomenti(a, {{{"--out"}, true},
                              {{"--line-name"}, true},
                              {{"--train"}, true},
                              {{"--codifica", "--encoding"}, true},
                              {{"--classificazione"}, true},
                              {{"--massa-bloccata"}, true},
                              {{"--rango"}, true}});
  } catch (const errore_argomenti& e) {
    return rifiuta(e.what());
  }
  // Only four spellings are accepted. This is checked before the file count.
  if (auto c = arg.valore("--codifica"); c && *c != "utf-8" && *c != "UTF-8" && *c != "utf8" && *c != "windows-1252") {
    return rifiuta("--codifica: \"" + *c + "\" non è utf-8 né windows-1252");
  }
  if (arg.posizionali.size() != 2) {
    return rifiuta("servono due file, LINEA.txt e TRENO.txt; dati: " + std::to_string(arg.posizionali.size()));
  }
  riga_documenti c;
  c.descrizioni = {arg.posizionali[0], arg.posizionali[1]};
  // The three box texts are converted from UTF-8 to Windows-1252 when given; absent options keep
  // the defaults in `opzioni_documenti`.
  for (auto [opzione, campo] : {std::pair{"--classificazione", &c.x.classificazione},
                                std::pair{"--massa-bloccata", &c.x.massa_bloccata}, std::pair{"--rango", &c.x.rango}}) {
    if (auto v = arg.valore(opzione)) *campo = utf8_in_cp1252(*v);
  }
  if (auto v = arg.valore("--line-name")) c.id.nome_linea = *v;
  if (auto v = arg.valore("--train")) c.id.numero_treno = *v;
  c.utf8 = arg.valore("--codifica").value_or("windows-1252") != "windows-1252";
  c.cartella = arg.valore("--out").value_or(".");
  if (c.cartella.empty()) return rifiuta("la cartella d'uscita è vuota");
  return c;
}

// The two descriptions as the compiler reads them; nothing, after saying
// why on `err`, when one cannot be read or converted.
std::optional<std::array<std::string, 2>> leggi_coppia(piattaforma& sistema, const riga_documenti& c,
                                                       std::ostream& err) {
  std::array<std::string, 2> testi;
  // The line is read first, then the train; the first failure stops with its reason on `err`.
  for (int i = 0; i < 2; ++i) {
    std::string perche;
    const std::string& nome = i == 0 ? c.descrizioni.linea : c.descrizioni.treno;
    std::optional<std::string> t = leggi_descrizione(sistema, nome, c.utf8, perche);
    if (!t) {
      err << "scenario documenti: " << perche << '\n';
      return std::nullopt;
    }
    testi[static_cast<std::size_t>(i)] = std::move(*t);
  }
  return testi;
}

// The compile's faults and timetable warnings on `err`; the exit status
// when it gave no model to make documents of, said there too.
std::optional<int> compilazione_fallita(const esito_compilazione& e, const nomi_sorgenti& nomi, std::ostream& err) {
  // Prints errors and timetable warnings only; other warnings stay silent.
  for (const diagnosi& d : diagnosi_del_modello(e.m, nomi)) {
    if (d.errore || (d.avviso && d.codice == avviso_orario)) err << riga_diagnosi(d) << '\n';
  }
  // Only an error report or a system failure stops here. Any other end lets documents be made, and
  // a compile with diagnoses later gives status 1.
  if (e.fine == conclusione::rapporto) {
    err << "scenario: errore: \"" << e.rapporto << "\": " << significato_rapporto(e.codice_rapporto)
        << "\nscenario documenti: nessun documento scritto\n";
    return stato_uscita(e.fine);
  }
  if (e.fine == conclusione::sistema) {
    err << "scenario documenti: " << e.errore << '\n';
    return stato_uscita(e.fine);
  }
  return std::nullopt;
}

}  // namespace

// Checks run in order: help, parse, identity, output names against the inputs, reading. All of
// them come before any compile or write.
int comando_documenti(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  if (chiede_aiuto(a)) {
    out << kUsoDocumenti;
    return kStatoPulito;
  }
  const std::optional<riga_documenti> c = documenti_da_riga(a, err);
  if (!c) return kStatoArgomenti;
  auto sistema = piattaforma_in_cartella(c->cartella);
  // The identity is checked before the names are built, since both file names derive from it.
  if (std::string perche = identita_inservibile(*sistema, c->id); !perche.empty()) {
    return inservibile(err, "documenti", perche);
  }
  const std::string scheda = nome_file(*sistema, c->id.nome_linea, c->id.numero_treno, file_scenario::scheda_treno);
  const std::string ordine = nome_file(*sistema, c->id.nome_linea, c->id.numero_treno, file_scenario::rallentamenti);
  // Refuses when a document would overwrite one of the descriptions.
  if (std::string perche = ingresso_tra_le_uscite(*sistema, {c->descrizioni.linea, c->descrizioni.treno},
                                                  {scheda, ordine}, "una delle descrizioni");
      !perche.empty()) {
    return inservibile(err, "documenti", perche);
  }
  std::optional<std::array<std::string, 2>> testi = leggi_coppia(*sistema, *c, err);
  if (!testi) return kStatoArgomenti;

  // Compiled in memory: only the two documents reach the folder.
  piattaforma_memoria memoria;
  piattaforma_senza_scritture uscita(memoria);
  const esito_compilazione e =
      compila_testi(uscita, c->id, std::move((*testi)[0]), std::move((*testi)[1]), false, false);
  if (const std::optional<int> stato = compilazione_fallita(e, c->descrizioni, err)) return *stato;

  const analisi_orario o = analizza_orario(e.m, {}, false);
  const std::string t_scheda = testo_scheda_treno(scheda_del_modello(e.m, o, c->x));
  const std::string t_ordine =
      testo_ordine_rallentamento(e.m.voci[voce_linea].nome, e.m.voci[voce_treno].nome, ordine_del_modello(e.m, o));
  // Replacement is forced, so existing documents with these names are overwritten.
  const std::string perche =
      scrivi_in_cartella(*sistema, true, {{ordine, t_ordine}, {scheda, t_scheda}}, "la cartella " + c->cartella);
  if (!perche.empty()) {
    err << "scenario documenti: " << perche << '\n';
    return kStatoArgomenti;
  }
  out << "scritto: " << ordine << "\nscritto: " << scheda << '\n';
  // The status reflects the compile's end, 0 or 1, since the failing ends already returned.
  return stato_uscita(e.fine);
}

}  // namespace scenario
