// The command `scenario decompila` (alias `decompile`): the decompiler's
// reconstruction and proof run on the files an author names, with the two
// descriptions written into a folder.
#include "tool/comando_decompila.h"

#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/json.h"
#include "common/mostra.h"
#include "common/nomi.h"
#include "common/uscite.h"
#include "compiler/compila_testi.h"
#include "tool/diagnostica_json.h"
#include "tool/compila_file.h"
#include "decompiler/decompila.h"
#include "platform/percorsi.h"
#include "platform/piattaforma.h"
#include "reader/decodifica.h"
#include "reader/stampa.h"
#include "tool/autori.h"
#include "tool/argomenti.h"
#include "tool/stati.h"

namespace scenario {
namespace {

// Formats an integer as decimal text for the location strings and error messages below.
std::string n(int64_t v) { return std::to_string(v); }

}  // namespace
// ---------------------------------------------------------------------------
// The command

const char* const kUsoDecompila =
    "uso: scenario decompila FILE.sim FILE.dat [FILE_linea.dat] [--out CARTELLA] [--json]\n"
    "                        [--force]\n"
    "\n"
    "Ricava dai tre file binari di uno scenario compilato la descrizione della\n"
    "linea e quella del treno, nella forma di quelle del programma (sezioni nel\n"
    "loro ordine, un record per riga, Windows-1252, CR LF), e le scrive come\n"
    "linea.txt e treno.txt nella CARTELLA (predefinita: la cartella corrente).\n"
    "Poi le ricompila in memoria e confronta i file ottenuti con quelli dati:\n"
    "identici, lo dice; altrimenti elenca ogni voce, cella o riga della geometria\n"
    "che differisce, con posizione e campo. Senza il file della geometria la\n"
    "linea non ha curve e il confronto riguarda gli altri due file.\n"
    "\n"
    "opzioni:\n"
    "  --out CARTELLA   dove scrivere linea.txt e treno.txt (creata se manca)\n"
    "  --json           il confronto in JSON sull'uscita standard\n"
    "  --force          sostituisce linea.txt e treno.txt se esistono già\n"
    "\n"
    "Le due descrizioni si scrivono insieme, solo dopo che entrambi i nomi sono\n"
    "stati controllati: senza --force nessuna delle due deve esistere.\n"
    "\n"
    "Stato d'uscita: 0 ricompilati identici byte per byte, 1 descrizioni scritte\n"
    "ma i file ricompilati differiscono (o la ricompilazione non dà file), 3\n"
    "argomenti inservibili, file illeggibili, danneggiati o estranei (gli stessi\n"
    "errori di \"decodifica\", e un tipo di cella che il compilatore non scrive o\n"
    "dimensioni che non corrispondono alla lunghezza della linea).\n";

namespace {

// Builds the human-readable place of one difference. A cell's metres are its index times 50, so
// cell 12 reads "cella 12 (600 m) campo". A geometry difference spanning several metres, such as
// indice 100 and fino 140, reads "metri 100-140 campo (dal primo)". When fino is not past indice
// it names one metre.
std::string luogo(const differenza& d) {
  switch (d.g) {
    case differenza::genere::dimensione: return "dimensione";
    case differenza::genere::voce: return "voce " + n(d.indice) + " " + d.campo;
    case differenza::genere::cella:
      return "cella " + n(d.indice) + " (" + n(50 * d.indice) + " m) " + d.campo;
    case differenza::genere::geometria:
      return (d.fino > d.indice ? "metri " + n(d.indice) + "-" + n(d.fino) : "metro " + n(d.indice)) + " " +
             d.campo + (d.fino > d.indice ? " (dal primo)" : "");
  }
  // Reached only if `d.g` holds a value outside the four enumerators. The return keeps every path
  // returning a string.
  return "";
}

// The kind as a fixed ASCII word for the JSON "tipo" key. It is separate from `luogo`, whose text
// carries indices and fields.
const char* genere_json(differenza::genere g) {
  switch (g) {
    case differenza::genere::dimensione: return "dimensione";
    case differenza::genere::voce: return "voce";
    case differenza::genere::cella: return "cella";
    case differenza::genere::geometria: return "geometria";
  }
  return "";
}

// The binary files that the command line names, and where the two
// descriptions go.
struct riga_decompila {
  std::map<tipo_file, std::string> nomi;
  std::vector<std::string> ingressi;  // the same names, in the order of their kinds
  // Never empty once parsing succeeds; "." when --out is absent.
  std::string cartella;
  bool in_json = false;
  bool forza = false;

  // "" for a kind not given.
  std::string nome(tipo_file t) const {
    const auto it = nomi.find(t);
    return it == nomi.end() ? std::string() : it->second;
  }
  // Without the geometry file the rebuilt line has no curves, and only the other two files are
  // compared.
  bool con_geometria() const { return nomi.count(tipo_file::geometria) != 0; }
};

// Nothing, after saying why on `err`, when the command line cannot be run.
std::optional<riga_decompila> decompila_da_riga(const std::vector<std::string>& a, std::ostream& err) {
  // Reports through `inservibile`, then yields `std::nullopt`, which each `return rifiuta(...)`
  // turns into an empty result.
  auto rifiuta = [&](const std::string& perche) {
    inservibile(err, "decompila", perche);
    return std::nullopt;
  };
  argomenti arg;
  try {
    // --out takes a value; --json and --force are bare flags. A malformed option surfaces as
    // `errore_argomenti` and becomes a refusal.
    arg = leggi_argomenti(a, {{{"--out"}, true}, {{"--json"}, false}, {{"--force"}, false}});
  } catch (const errore_argomenti& e) {
    return rifiuta(e.what());
  }
  riga_decompila c;
  c.in_json = arg.ha("--json");
  c.forza = arg.ha("--force");
  // Each positional name is classified by its form. An unrecognised one, or a second file of an
  // already-seen kind, stops parsing.
  for (const std::string& f : arg.posizionali) {
    const std::optional<tipo_file> t = tipo_da_nome(f);
    if (!t) return rifiuta("tipo di file sconosciuto: " + f + " (servono .sim, .dat, _linea.dat)");
    if (!c.nomi.emplace(*t, f).second) return rifiuta(std::string("due file ") + nome_tipo_file(*t) + ": " + f);
  }
  // The entries and cells files are required; the geometry file is optional.
  if (!c.nomi.count(tipo_file::voci) || !c.nomi.count(tipo_file::celle)) {
    return rifiuta("servono il file delle voci (.sim) e quello delle celle (.dat)");
  }
  c.cartella = arg.valore("--out").value_or(".");
  // The "." default applies only when --out is absent, so an explicitly empty value is refused.
  if (c.cartella.empty()) return rifiuta("la cartella d'uscita è vuota");
  // Filled from the map, so the inputs are ordered by kind, not by their place on the command
  // line.
  for (const auto& [t, nome] : c.nomi) c.ingressi.push_back(nome);
  return c;
}

// False, after saying why on `err`, when one of the two descriptions is a
// file read, cannot be replaced, or exists without --force.
bool uscite_libere(piattaforma& sistema, const riga_decompila& c, const std::vector<std::string>& uscite,
                   std::ostream& err) {
  // First refuses any output path that names one of the binary inputs, so reading and writing
  // never meet on one file.
  if (std::string perche = ingresso_tra_le_uscite(sistema, c.ingressi, uscite, "uno dei file binari letti");
      !perche.empty()) {
    inservibile(err, "decompila", perche);
    return false;
  }
  // Writability and existence are checked for both outputs before either is written. The first
  // problem returns false with neither description touched.
  for (const std::string& u : uscite) {
    try {
      sistema.verifica_sostituibile(u);
    } catch (const errore_sistema& x) {
      inservibile(err, "decompila",
                  "impossibile scrivere " + u + ": " + x.descrizione() + "; nessuna descrizione scritta");
      return false;
    }
    // Without --force, an output that already exists refuses the whole run.
    if (!c.forza && sistema.identita(u, false)) {
      inservibile(err, "decompila", u + " esiste già (--force per sostituirlo); nessuna descrizione scritta");
      return false;
    }
  }
  return true;
}

// The exit status of a file that could not be read, said on `err`; nothing
// when `f` holds them all.
std::optional<int> leggi_binari(piattaforma& sistema, const riga_decompila& c, file_scenario_binari& f,
                                std::ostream& err) {
  // Set before reading so the later comparison knows whether geometry takes part.
  f.con_geometria = c.con_geometria();
  for (const auto& [t, nome] : c.nomi) {
    try {
      // Through the size limits of each kind, as decodifica reads them; the
      // geometry, tens of megabytes on a long line, is read in pieces.
      if (t == tipo_file::geometria) {
        // The geometry is only opened here; its contents are read piecewise during the comparison.
        f.geometria_a_pezzi = apri_binario(sistema, nome, t);
        continue;
      }
      (t == tipo_file::voci ? f.voci : f.celle) = leggi_binario(sistema, nome, t);
    } catch (const errore_sistema&) {
      // Platform errors, size-limit violations and allocation failure are all reported alike. The
      // status comes from `lettura_fallita`.
      return lettura_fallita(err, nome);
    } catch (const errore_dimensione&) {
      return lettura_fallita(err, nome);
    } catch (const std::bad_alloc&) {
      return lettura_fallita(err, nome);
    }
  }
  // Empty means every named file was read or opened.
  return std::nullopt;
}

// The reconstruction and its proof; nothing, after saying on `err` (and in
// JSON on `out`) which file is damaged or could not be read.
std::optional<esito_decompilazione> decompila_binari(const file_scenario_binari& f, const riga_decompila& c,
                                                     const nomi_sorgenti& uscite, std::ostream& out,
                                                     std::ostream& err) {
  try {
    // The entries are decoded first because the in-memory recompiler needs them. Damage in them
    // throws `errore_decodifica` before any reconstruction.
    const std::array<voce, kNumeroVoci> voci = decodifica_voci(f.voci);
    // Rebuilds the two descriptions, recompiles them in memory under the output names and compares
    // the result with the given files.
    return decompila_e_verifica(f, ricompilatore_in_memoria(voci, uscite));
  } catch (const errore_decodifica& x) {
    // An `errore_scenario` names the damaged file. Any other decoding error is attributed to the
    // entries file.
    const auto* s = dynamic_cast<const errore_scenario*>(&x);
    const tipo_file t = s ? s->file() : tipo_file::voci;
    const std::string messaggio = std::string("file ") + nome_tipo_file(t) + " malformato all'offset " +
                                  n(static_cast<int64_t>(x.offset())) + ": " + x.motivo();
    // The message uses the file's name as given on the command line, not its kind.
    err << c.nome(t) << ": errore: " << messaggio << '\n';
    // Only decoding errors also produce JSON on `out`. A read failure of the geometry goes to
    // `err` alone.
    if (c.in_json) {
      json j;
      j["file"] = c.nome(t);
      j["errore"]["offset"] = x.offset();
      j["errore"]["messaggio"] = messaggio;
      scrivi_json(out, j);
      out << '\n';
    }
  } catch (const errore_sistema& x) {
    // The geometry, read as it is compared, failed on the way.
    err << x.file() << ": errore: impossibile leggere: " << x.descrizione() << '\n';
  }
  // Both failure branches end here, and the caller maps this to the arguments status.
  return std::nullopt;
}

// Gathers the whole run into one object. "geometria" is null when not given, and "perche" is null
// when empty. "metri" is filled only for cell differences (index 7 gives 350) and is null
// otherwise.
json json_decompilazione(const riga_decompila& c, const nomi_sorgenti& scritti, int stato,
                         const esito_decompilazione& e) {
  json j;
  j["voci"] = c.nome(tipo_file::voci);
  j["celle"] = c.nome(tipo_file::celle);
  j["geometria"] = c.con_geometria() ? json(c.nome(tipo_file::geometria)) : json(nullptr);
  j["linea"] = scritti.linea;
  j["treno"] = scritti.treno;
  j["stato"] = stato;
  j["ricompilato"] = e.ricompilato;
  j["identico"] = e.identico;
  j["perche"] = e.perche.empty() ? json(nullptr) : json(e.perche);
  j["note"] = e.testi.note;
  j["guasti"] = json::array();
  for (const diagnosi& g : e.guasti) j["guasti"].push_back(json_diagnosi(g));
  j["differenze"] = json::array();
  for (const differenza& d : e.differenze) {
    json x;
    x["file"] = c.nome(d.file);
    x["tipo"] = genere_json(d.g);
    x["indice"] = d.indice;
    x["fino"] = d.fino;
    x["metri"] = d.g == differenza::genere::cella ? json(50 * d.indice) : json(nullptr);
    x["campo"] = d.campo;
    x["originale"] = d.originale;
    x["ricompilato"] = d.ricompilato;
    j["differenze"].push_back(std::move(x));
  }
  return j;
}

// The names written, the notes and the comparison's verdict, each
// difference on a line.
void stampa_decompilazione(std::ostream& out, const riga_decompila& c, const nomi_sorgenti& scritti,
                           const esito_decompilazione& e) {
  // The two written names always come first, then each note from the reconstruction.
  out << "scritto: " << scritti.linea << "\nscritto: " << scritti.treno << '\n';
  for (const std::string& x : e.testi.note) out << "nota: " << mostrabile(x) << '\n';
  if (!c.con_geometria()) {
    out << "senza il file della geometria: la linea non ha curve e il confronto riguarda solo "
        << c.nome(tipo_file::voci) << " e " << c.nome(tipo_file::celle) << '\n';
  }
  std::string elenco;
  // The given files in fixed kind order, comma-separated, e.g. "a.sim, a.dat, a_linea.dat".
  for (tipo_file t : {tipo_file::voci, tipo_file::celle, tipo_file::geometria}) {
    if (c.nomi.count(t)) elenco += (elenco.empty() ? "" : ", ") + c.nome(t);
  }
  // Three verdicts: byte-identical; the recompilation produced no files, with its reason; or
  // different files, with a count and one line per difference.
  if (e.identico) {
    out << "ricompilate, le descrizioni danno file identici byte per byte: " << elenco << '\n';
  } else if (!e.ricompilato) {
    out << "ricompilate, le descrizioni non danno file: " << e.perche << '\n';
  } else {
    out << "ricompilate, le descrizioni danno file diversi (" << e.differenze.size()
        << (e.differenze.size() == 1 ? " differenza)" : " differenze)") << (e.perche.empty() ? "" : ": " + e.perche)
        << '\n';
    for (const differenza& d : e.differenze) {
      out << c.nome(d.file) << ": " << luogo(d) << ": " << mostrabile(d.originale) << " nel file, "
          << mostrabile(d.ricompilato) << " ricompilato\n";
    }
  }
}

}  // namespace

// Runs the steps in a fixed order: help, parse, output checks, set warnings, read, reconstruct,
// write, report. Nothing is written unless the reconstruction succeeds, and a read or decode
// failure leaves the folder untouched.
int comando_decompila(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  if (chiede_aiuto(a)) {
    out << kUsoDecompila;
    return kStatoPulito;
  }
  const std::optional<riga_decompila> c = decompila_da_riga(a, err);
  if (!c) return kStatoArgomenti;
  // The platform is rooted in the output folder, so "linea.txt" and "treno.txt" resolve inside it.
  auto sistema = piattaforma_in_cartella(c->cartella);
  const nomi_sorgenti scritti{nome_in_cartella(*sistema, "linea.txt"), nome_in_cartella(*sistema, "treno.txt")};
  // Every output is checked before anything is read or written.
  if (!uscite_libere(*sistema, *c, {scritti.linea, scritti.treno}, err)) return kStatoArgomenti;
  // Warnings about an incomplete set of files only inform; they never stop the run.
  for (const std::string& x : avvisi_insiemi_incompleti(*sistema, c->ingressi)) {
    err << "scenario decompila: attenzione: " << x << '\n';
  }
  file_scenario_binari f;
  // A failed read returns the status chosen by `leggi_binari`.
  if (const std::optional<int> fallito = leggi_binari(*sistema, *c, f, err)) return *fallito;
  const std::optional<esito_decompilazione> e = decompila_binari(f, *c, scritti, out, err);
  if (!e) return kStatoArgomenti;

  // The two descriptions go in as one set, under the folder's hold.
  const std::string perche =
      scrivi_in_cartella(*sistema, c->forza, {{scritti.linea, e->testi.linea}, {scritti.treno, e->testi.treno}},
                         "la cartella " + c->cartella);
  // A failed write ends with the arguments status even though the comparison already ran.
  if (!perche.empty()) {
    err << "scenario decompila: " << perche << '\n';
    return kStatoArgomenti;
  }
  // Diagnoses from the recompilation go to `err` in both text and JSON mode.
  for (const diagnosi& d : e->guasti) err << riga_diagnosi(d) << '\n';
  // Success only when the recompiled files match byte for byte. Differences, or no files at all,
  // give the differing status.
  const int stato = e->identico ? kStatoPulito : kStatoGuasti;
  if (c->in_json) {
    scrivi_json(out, json_decompilazione(*c, scritti, stato, *e));
    out << '\n';
  } else {
    stampa_decompilazione(out, *c, scritti, *e);
  }
  return stato;
}

}  // namespace scenario
