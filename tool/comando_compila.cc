/*
 * Runs the `compila` command, turning the command line into a compile request and handing it to
 * compila_file. Every diagnosis, note and summary goes on `err`. Then either the list of written
 * files or one JSON object goes on `out`. The steps run in a fixed order: richiesta_da_riga,
 * compile, diagnosi_del_modello, stampa_diagnosi, non_come_scritto, stato_compilazione, output.
 * stampa_diagnosi must come before stato_compilazione because its warning count feeds the --severo
 * check. The same counts, the lost-text map and the diagnoses are reused in the JSON object, so
 * both outputs agree.
 */
#include "tool/comando_compila.h"

#include <map>
#include <optional>
#include <set>
#include <utility>

#include "common/json.h"
#include "compiler/compila_testi.h"
#include "compiler/diagnostica.h"
#include "tool/argomenti.h"
#include "tool/come_scritto.h"
#include "tool/compila_file.h"
#include "tool/diagnostica_json.h"
#include "tool/stati.h"

namespace scenario {
namespace {

// Printed on `out` when help is asked for; it is the only place the exit statuses 0 to 3 are
// described for users.
constexpr const char* kUsoCompila =
    "uso: scenario compila LINEA.txt TRENO.txt [--out CARTELLA] [--line-name NOME]\n"
    "                      [--train NUMERO] [--no-geometry] [--json]\n"
    "                      [--severo] [--accetta GENERI] [--codifica utf-8]\n"
    "                      [--sostituisci-con-guasti]\n"
    "\n"
    "Compila la descrizione della linea e quella del treno come fa il programma, e\n"
    "scrive nella CARTELLA (predefinita: la cartella corrente; creata se manca) i file\n"
    "NOME_linea.dat (geometria), NOME_NUMERO.sim (voci) e NOME_NUMERO.dat (celle).\n"
    "I due file dati non vengono mai modificati né cancellati.\n"
    "\n"
    "opzioni:\n"
    "  --out CARTELLA      cartella dei file compilati, creata con le cartelle\n"
    "                      sopra di essa che mancano\n"
    "  --line-name NOME    nome della linea (predefinito: \"Velmo - Montegrieve\")\n"
    "  --train NUMERO      numero del treno (predefinito: \"24817\")\n"
    "  --no-geometry       non calcola né scrive la geometria della linea\n"
    "  --json              la diagnostica in JSON sull'uscita standard\n"
    "  --severo, --strict  anche gli avvisi che non tolgono nulla a ciò che è\n"
    "                      scritto (forma, codifica, oltre_linea, descrizione)\n"
    "                      contano come guasti per lo stato d'uscita\n"
    "  --accetta GENERI    (--accept) i generi di avviso nominati, separati da\n"
    "                      virgole (\"ordine,velocita\"), non contano per lo stato\n"
    "                      d'uscita anche se i file non tengono ciò che è scritto\n"
    "  --codifica utf-8    le descrizioni sono in UTF-8 (--encoding); un carattere\n"
    "                      che Windows-1252 non contiene è rifiutato con la riga\n"
    "  --sostituisci-con-guasti, --replace-with-faults\n"
    "                      una compilazione con guasti sostituisce i file già nella\n"
    "                      CARTELLA; senza, non scrive nulla su di essi e lo dice\n"
    "\n"
    "Ogni guasto e ogni avviso va sull'errore standard, nell'ordine in cui si\n"
    "presenta, nella forma \"FILE:RIGA: errore: codice C a P m: significato\".\n"
    "I guasti del completamento del tracciato (11, 12, 13) non hanno riga e\n"
    "compaiono come \"scenario: errore: codice C a P m: ...\".\n"
    "Stato d'uscita: 0 i file tengono ciò che è scritto; 1 guasti, o avvisi di un\n"
    "genere che toglie o cambia qualcosa di ciò che è scritto (parola, valori,\n"
    "inghiottito, numero, ordine, intervallo, ... : l'ultima riga li conta; file\n"
    "scritti); 2 rapporto d'errore (nessun file scritto); 3 argomenti o file\n"
    "inservibili.\n";

// The compile that the command line asks for, and how its outcome is shown.
struct riga_compila {
  // Handed unchanged to compila_file; the command line only overrides the fields whose options are
  // present.
  richiesta_compilazione r;
  // Only chooses what goes on `out`; the diagnoses are printed on `err` whether or not this is
  // set.
  bool in_json = false;
};

// Nothing, after saying why on `err`, when the command line cannot be run.
std::optional<riga_compila> richiesta_da_riga(const std::vector<std::string>& a, std::ostream& err) {
  const std::string comando = "compila";
  argomenti arg;
  try {
    // Each entry lists the spellings of one option and whether it takes a value. The lookups below
    // use only the first spelling, so an alias such as `--strict` reaches its field through this
    // table. A malformed command line throws errore_argomenti and ends in status 3.
    arg = leggi_argomenti(a, {{{"--out"}, true},
                              {{"--line-name"}, true},
                              {{"--train"}, true},
                              {{"--no-geometry"}, false},
                              {{"--json"}, false},
                              {{"--severo", "--strict"}, false},
                              {{"--accetta", "--accept"}, true},
                              {{"--codifica", "--encoding"}, true},
                              {{"--sostituisci-con-guasti", "--replace-with-faults"}, false}});
  } catch (const errore_argomenti& e) {
    inservibile(err, comando, e.what());
    return std::nullopt;
  }
  // Checked before the file count, so a bad encoding is the reason given even when the files are
  // wrong too. Exactly four spellings pass: "Windows-1252" with a capital W is refused.
  if (auto c = arg.valore("--codifica"); c && *c != "utf-8" && *c != "UTF-8" && *c != "utf8" && *c != "windows-1252") {
    inservibile(err, comando, "--codifica: \"" + *c + "\" non è utf-8 né windows-1252");
    return std::nullopt;
  }
  // Both files are required and nothing more; for example, three names are refused with "dati: 3".
  if (arg.posizionali.size() != 2) {
    inservibile(err, comando, "servono due file, LINEA.txt e TRENO.txt; dati: " +
                                  std::to_string(arg.posizionali.size()));
    return std::nullopt;
  }
  // The `c` declared in the if-statements at the encoding checks is a separate variable scoped to
  // that statement; it does not touch this one.
  riga_compila c;
  richiesta_compilazione& r = c.r;
  c.in_json = arg.ha("--json");
  // avvisi_accettati turns the comma-separated kinds into their codes, or fills `perche` and
  // returns nothing when a kind is not known.
  if (auto v = arg.valore("--accetta")) {
    std::string perche;
    std::optional<std::set<int32_t>> accettati = avvisi_accettati(*v, perche);
    if (!accettati) {
      inservibile(err, comando, "--accetta: " + perche);
      return std::nullopt;
    }
    r.accettati = std::move(*accettati);
  }
  // Options that are absent leave the defaults of richiesta_compilazione in place, for example the
  // folder, line name and train number shown in the usage.
  r.linea = arg.posizionali[0];
  r.treno = arg.posizionali[1];
  if (auto v = arg.valore("--out")) r.cartella = *v;
  if (auto v = arg.valore("--line-name")) r.id.nome_linea = *v;
  if (auto v = arg.valore("--train")) r.id.numero_treno = *v;
  r.geometria = !arg.ha("--no-geometry");
  // Any of the three UTF-8 spellings sets utf8 to true; only windows-1252 clears it. Without
  // --codifica the request's own default stands.
  if (auto c = arg.valore("--codifica")) r.utf8 = *c != "windows-1252";
  r.severo = arg.ha("--severo");
  r.sostituisci_con_guasti = arg.ha("--sostituisci-con-guasti");
  return c;
}

// What a compile told, counted as its summary line says it.
struct conti_diagnosi {
  // The error total of the summary line, counting the model's errors plus the compiled warnings
  // marked as errors.
  std::size_t errori = 0;
  std::size_t avvisi = 0;
  // Counted from the diagnoses whose record was not compiled; they are reported apart and not
  // added to `errori`.
  std::size_t errori_persi = 0;  // in the records past a stopped reading
  std::size_t avvisi_persi = 0;
};

// Every diagnosis, the notes of stopped readings and the outcome on `err`,
// then the summary line; returns the counts of that line.
conti_diagnosi stampa_diagnosi(const esito_compilazione& e, const richiesta_compilazione& r,
                               const std::vector<diagnosi>& d, std::ostream& err) {
  // The order on `err` is fixed: diagnoses, notes of stopped readings, the report, the system
  // error, the withheld-files note, the omitted lines, then the summary.
  conti_diagnosi n;
  std::size_t gravi = 0;
  for (const diagnosi& x : d) {
    err << riga_diagnosi(x) << '\n';
    // The conditional picks which lost counter to increment: errors when the diagnosis is an
    // error, warnings otherwise.
    if (!x.compilato) ++(x.errore ? n.errori_persi : n.avvisi_persi);
    // A compiled diagnosis that is both a warning and an error is moved from the warning total to
    // the error total. Example: the model counts 3 errors and 5 warnings, with 2 such diagnoses,
    // so the summary says 5 errors and 3 warnings.
    if (x.compilato && x.avviso && x.errore) ++gravi;
  }
  for (const std::string& s : righe_arresti(e.m, {r.linea, r.treno})) err << s << '\n';
  // Printed only when the compile ended on a report that has text; a report with empty text shows
  // nothing here.
  if (e.fine == conclusione::rapporto && !e.rapporto.empty()) {
    err << "scenario: errore: \"" << e.rapporto << "\": " << significato_rapporto(e.codice_rapporto) << '\n';
  }
  if (e.fine == conclusione::sistema) err << "scenario compila: " << e.errore << '\n';
  // Set when the compile had faults and --sostituisci-con-guasti was not given, so the files
  // already in the folder were left alone.
  if (e.trattenuti) {
    err << "scenario compila: la compilazione ha guasti: nessun file scritto, i file già in " << r.cartella
        << " restano com'erano (--sostituisci-con-guasti per sostituirli)\n";
  }
  for (const std::string& s : righe_omesse(e.m)) err << s << '\n';
  n.errori = static_cast<std::size_t>(errori_totali(e.m)) + gravi;
  n.avvisi = static_cast<std::size_t>(avvisi_totali(e.m)) - gravi;
  // The summary line is skipped when there are no diagnoses, but the counts are still returned for
  // the status and the JSON.
  if (!d.empty()) {
    err << "scenario: " << n.errori << " errori, " << n.avvisi << " avvisi";
    if (n.errori_persi + n.avvisi_persi > 0) {
      err << "; nei record non compilati: " << n.errori_persi << " errori, " << n.avvisi_persi << " avvisi";
    }
    err << '\n';
  }
  return n;
}

// The exit status: the compile's own, failed further by slips that lose
// text and, with --severo, by any warning not accepted; each said on `err`.
int stato_compilazione(const esito_compilazione& e, const richiesta_compilazione& r,
                       const std::map<std::string, int64_t>& persi, std::size_t avvisi, std::ostream& err) {
  // The starting status comes from how the compile ended. The two checks below can only raise a
  // clean status to faults; they never lower a worse one.
  int stato = stato_uscita(e.fine);
  // Lost text is reported and turns a clean status into faults, but not after a system failure,
  // where the files' content is not judged.
  if (const std::string s = riga_non_come_scritto(persi); !s.empty() && e.fine != conclusione::sistema) {
    err << "scenario: " << s << '\n';
    if (stato == kStatoPulito) stato = kStatoGuasti;
  }
  // Adds up how many warnings of the accepted kinds the model counted, so --severo ignores exactly
  // those.
  std::size_t accettati_visti = 0;
  for (int32_t tipo : r.accettati) {
    if (auto it = e.m.avvisi_contati.find(tipo); it != e.m.avvisi_contati.end()) {
      accettati_visti += static_cast<std::size_t>(it->second);
    }
  }
  // --severo fails the compile only when the status is still clean and some warning is not of an
  // accepted kind. Example: 4 warnings, all accepted, stay clean; 5 warnings with 4 accepted give
  // faults.
  if (r.severo && stato == kStatoPulito && avvisi > accettati_visti) {
    stato = kStatoGuasti;
    err << "scenario: --severo: gli avvisi contano come guasti\n";
  }
  return stato;
}

// Builds one object with the request, the status and its word, the counts and the diagnoses in the
// order they were printed.
json json_compilazione(const esito_compilazione& e, const richiesta_compilazione& r, int stato,
                       const conti_diagnosi& n, const std::map<std::string, int64_t>& persi,
                       const std::vector<diagnosi>& d) {
  // Any status other than clean, faults or report is named "inservibile".
  const char* esito = stato == kStatoPulito     ? "pulito"
                      : stato == kStatoGuasti   ? "guasti"
                      : stato == kStatoRapporto ? "rapporto"
                                                : "inservibile";
  json j;
  j["linea"] = r.linea;
  j["treno"] = r.treno;
  j["cartella"] = r.cartella;
  j["nome_linea"] = r.id.nome_linea;
  j["numero_treno"] = r.id.numero_treno;
  j["stato"] = stato;
  j["esito"] = esito;
  j["codice_errore"] = e.m.codice_errore;
  j["posizione_errore"] = e.m.posizione_errore;
  // Empty texts become JSON null, so a reader tells "none" apart from an empty message.
  j["rapporto"] = e.rapporto.empty() ? json(nullptr) : json(e.rapporto);
  j["errore"] = e.errore.empty() ? json(nullptr) : json(e.errore);
  j["file_scritti"] = e.scritti;
  j["trattenuti"] = e.trattenuti;
  j["errori"] = n.errori;
  j["avvisi"] = n.avvisi;
  j["non_come_scritto"] = json_non_come_scritto(persi);
  j["omessi"] = json_omessi(e.m);
  j["arresti"] = json_arresti(e.m, {r.linea, r.treno});
  j["diagnostica"] = json::array();
  for (const diagnosi& x : d) j["diagnostica"].push_back(json_diagnosi(x));
  return j;
}

}  // namespace

// The entry point of the command; returns the exit status.
int comando_compila(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  // Help is checked before the arguments are parsed, so help still works on a command line that
  // would otherwise be refused.
  if (chiede_aiuto(a)) {
    out << kUsoCompila;
    return kStatoPulito;
  }
  const std::optional<riga_compila> c = richiesta_da_riga(a, err);
  if (!c) return kStatoArgomenti;
  const richiesta_compilazione& r = c->r;

  const esito_compilazione e = compila_file(r);
  // Printed before any diagnosis.
  if (!e.ripristino.empty()) err << "scenario compila: " << e.ripristino << '\n';
  const std::vector<diagnosi> d = diagnosi_del_modello(e.m, {r.linea, r.treno});
  const conti_diagnosi n = stampa_diagnosi(e, r, d, err);
  // A compile whose files do not hold what was written is not clean.
  const std::map<std::string, int64_t> persi = non_come_scritto(e.m, r.accettati);
  const int stato = stato_compilazione(e, r, persi, n.avvisi, err);
  // In JSON mode the written files appear only inside the object, under "file_scritti".
  if (c->in_json) {
    scrivi_json(out, json_compilazione(e, r, stato, n, persi, d));
    out << '\n';
  } else {
    for (const std::string& s : e.scritti) out << "scritto: " << s << '\n';
  }
  return stato;
}

}  // namespace scenario
