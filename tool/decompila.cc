// The command `scenario decompila` (alias `decompile`): the decompiler's
// reconstruction and proof run on the files an author names, with the two
// descriptions written into a folder.
#include "tool/decompila.h"

#include <map>
#include <new>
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

// Decimal text of a 64-bit value, used to build the place strings and messages below.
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

// Builds the readable place of one difference. A cell gives its index and metres, so cell 3
// becomes "cella 3 (150 m) campo". A geometry difference spanning indice 100 to fino 120 becomes
// "metri 100-120 campo (dal primo)", and one with fino not above indice becomes "metro 100 campo".
// A size difference has no index at all.
std::string luogo(const differenza& d) {
  switch (d.g) {
    case differenza::genere::dimensione: return "dimensione";
    case differenza::genere::voce: return "voce " + n(d.indice) + " " + d.campo;
    case differenza::genere::cella:
      // Metres are the cell index times 50, so cell 4 prints as 200 m; the JSON "metri" field uses
      // the same product.
      return "cella " + n(d.indice) + " (" + n(50 * d.indice) + " m) " + d.campo;
    case differenza::genere::geometria:
      return (d.fino > d.indice ? "metri " + n(d.indice) + "-" + n(d.fino) : "metro " + n(d.indice)) + " " +
             d.campo + (d.fino > d.indice ? " (dal primo)" : "");
  }
  // Reached only when d.g holds a value outside the four enumerators; it keeps every path
  // returning a string.
  return "";
}

// The same four kinds as fixed words for the JSON "tipo" field, without index or field.
const char* genere_json(differenza::genere g) {
  switch (g) {
    case differenza::genere::dimensione: return "dimensione";
    case differenza::genere::voce: return "voce";
    case differenza::genere::cella: return "cella";
    case differenza::genere::geometria: return "geometria";
  }
  return "";
}

}  // namespace

int comando_decompila(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  if (chiede_aiuto(a)) {
    out << kUsoDecompila;
    return kStatoPulito;
  }
  argomenti arg;
  try {
    // --out takes a value; --json and --force are flags. A malformed command line is turned into
    // the unusable-arguments exit.
    arg = leggi_argomenti(a, {{{"--out"}, true}, {{"--json"}, false}, {{"--force"}, false}});
  } catch (const errore_argomenti& e) {
    return inservibile(err, "decompila", e.what());
  }
  const bool in_json = arg.ha("--json");
  std::map<tipo_file, std::string> nomi;
  // The map is keyed by kind, taken from each file's name. A name of unknown kind, or a second
  // file of a kind already seen, stops the run before any file is read.
  for (const std::string& f : arg.posizionali) {
    const std::optional<tipo_file> t = tipo_da_nome(f);
    if (!t) return inservibile(err, "decompila", "tipo di file sconosciuto: " + f + " (servono .sim, .dat, _linea.dat)");
    if (!nomi.emplace(*t, f).second) {
      return inservibile(err, "decompila", std::string("due file ") + nome_tipo_file(*t) + ": " + f);
    }
  }
  // The geometry file is optional; without it, con_geometria drops it from the comparison and from
  // the report.
  if (!nomi.count(tipo_file::voci) || !nomi.count(tipo_file::celle)) {
    return inservibile(err, "decompila", "servono il file delle voci (.sim) e quello delle celle (.dat)");
  }
  const bool con_geometria = nomi.count(tipo_file::geometria) != 0;
  // Without --out the current folder is used, while an explicitly empty value is refused.
  const std::string cartella = arg.valore("--out").value_or(".");
  if (cartella.empty()) return inservibile(err, "decompila", "la cartella d'uscita è vuota");
  // Both output names are resolved inside the chosen folder, so their checks and the later writes
  // refer to the same files.
  auto sistema = piattaforma_in_cartella(cartella);
  const std::string linea = nome_in_cartella(*sistema, "linea.txt");
  const std::string treno = nome_in_cartella(*sistema, "treno.txt");
  std::vector<std::string> ingressi;
  for (const auto& [t, nome] : nomi) ingressi.push_back(nome);
  // Every output is checked before anything is read or written.
  if (std::string perche = ingresso_tra_le_uscite(*sistema, ingressi, {linea, treno}, "uno dei file binari letti"); !perche.empty()) {
    return inservibile(err, "decompila", perche);
  }
  // Both names are checked before either is written. If either cannot be replaced, or exists while
  // --force is absent, the run stops with nothing written; a treno.txt that is a folder therefore
  // also keeps linea.txt untouched.
  for (const std::string* u : {&linea, &treno}) {
    try {
      sistema->verifica_sostituibile(*u);
    } catch (const errore_sistema& x) {
      return inservibile(err, "decompila", "impossibile scrivere " + *u + ": " + x.descrizione() +
                                               "; nessuna descrizione scritta");
    }
    if (!arg.ha("--force") && sistema->identita(*u, false)) {
      return inservibile(err, "decompila", *u + " esiste già (--force per sostituirlo); nessuna descrizione scritta");
    }
  }
  // These warnings about incomplete sets are printed but never stop the run.
  for (const std::string& a : avvisi_insiemi_incompleti(*sistema, ingressi)) {
    err << "scenario decompila: attenzione: " << a << '\n';
  }

  file_scenario_binari f;
  f.con_geometria = con_geometria;
  for (const auto& [t, nome] : nomi) {
    try {
      // Through the size limits of each kind, as decodifica reads them; the
      // geometry, tens of megabytes on a long line, is read in pieces.
      if (t == tipo_file::geometria) {
        f.geometria_a_pezzi = apri_binario(*sistema, nome, t);
        continue;
      }
      (t == tipo_file::voci ? f.voci : f.celle) = leggi_binario(*sistema, nome, t);
    } catch (const errore_sistema&) {
      return lettura_fallita(err, nome);
    } catch (const errore_dimensione&) {
      return lettura_fallita(err, nome);
    } catch (const std::bad_alloc&) {
      return lettura_fallita(err, nome);
    }
  }

  esito_decompilazione e;
  try {
    // The items are decoded first because the in-memory recompiler needs them along with the two
    // output names; a decode error anywhere below lands in the handler that follows.
    const std::array<voce, kNumeroVoci> voci = decodifica_voci(f.voci);
    e = decompila_e_verifica(f, ricompilatore_in_memoria(voci, {linea, treno}));
  } catch (const errore_decodifica& x) {
    // Only an errore_scenario says which file was malformed; any other decode error is blamed on
    // the items file.
    const auto* s = dynamic_cast<const errore_scenario*>(&x);
    const tipo_file t = s ? s->file() : tipo_file::voci;
    const std::string messaggio =
        std::string("file ") + nome_tipo_file(t) + " malformato all'offset " + n(static_cast<int64_t>(x.offset())) +
        ": " + x.motivo();
    err << nomi[t] << ": errore: " << messaggio << '\n';
    // With --json the same error is also written to standard output as an object with file, offset
    // and message.
    if (in_json) {
      json j;
      j["file"] = nomi[t];
      j["errore"]["offset"] = x.offset();
      j["errore"]["messaggio"] = messaggio;
      scrivi_json(out, j);
      out << '\n';
    }
    return kStatoArgomenti;
  } catch (const errore_sistema& x) {
    // The geometry, read as it is compared, failed on the way.
    err << x.file() << ": errore: impossibile leggere: " << x.descrizione() << '\n';
    return kStatoArgomenti;
  }

  // The folder is made when missing; the two descriptions go in as one
  // set, under the folder's hold.
  std::vector<std::string> fatte;
  try {
    // crea_cartella returns the folders it actually made, kept so a failed write can remove them
    // again.
    fatte = sistema->crea_cartella(sistema->cartella_programma());
  } catch (const errore_sistema& x) {
    err << "scenario decompila: impossibile creare la cartella " << cartella << ": " << x.file() << ": "
        << x.descrizione() << '\n';
    return kStatoArgomenti;
  }
  // scrivi_descrizioni returns an empty string on success and the error text otherwise; --force is
  // passed on so replacing stays under the same rule as the checks above.
  const std::string scritto = scrivi_descrizioni(*sistema, sistema->cartella_programma(), arg.ha("--force"),
                                                 {{linea, e.testi.linea}, {treno, e.testi.treno}});
  if (!scritto.empty()) {
    // The made folders are removed in reverse order, innermost first. The loop stops at the first
    // that cannot go, since every outer one still contains it.
    for (auto it = fatte.rbegin(); it != fatte.rend(); ++it) {
      try {
        sistema->elimina_cartella(*it);
      } catch (const errore_sistema&) {
        break;
      }
    }
    err << "scenario decompila: " << scritto << '\n';
    return kStatoArgomenti;
  }
  // Faults raised while recompiling go to standard error in both output modes.
  for (const diagnosi& d : e.guasti) err << riga_diagnosi(d) << '\n';

  const int stato = e.identico ? kStatoPulito : kStatoGuasti;
  std::vector<std::string> confrontati = {nomi[tipo_file::voci], nomi[tipo_file::celle]};
  if (con_geometria) confrontati.push_back(nomi[tipo_file::geometria]);
  if (in_json) {
    json j;
    j["voci"] = nomi[tipo_file::voci];
    j["celle"] = nomi[tipo_file::celle];
    // Null rather than an empty name when no geometry was given; "perche" below is null when there
    // is no reason.
    j["geometria"] = con_geometria ? json(nomi[tipo_file::geometria]) : json(nullptr);
    j["linea"] = linea;
    j["treno"] = treno;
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
      x["file"] = nomi[d.file];
      x["tipo"] = genere_json(d.g);
      x["indice"] = d.indice;
      x["fino"] = d.fino;
      // Only cell differences carry metres, as 50 times the index; all other kinds get null.
      x["metri"] = d.g == differenza::genere::cella ? json(50 * d.indice) : json(nullptr);
      x["campo"] = d.campo;
      x["originale"] = d.originale;
      x["ricompilato"] = d.ricompilato;
      j["differenze"].push_back(std::move(x));
    }
    scrivi_json(out, j);
    out << '\n';
    return stato;
  }

  // In the text report both names are listed first, then any notes made displayable by mostrabile.
  out << "scritto: " << linea << "\nscritto: " << treno << '\n';
  for (const std::string& x : e.testi.note) out << "nota: " << mostrabile(x) << '\n';
  if (!con_geometria) {
    out << "senza il file della geometria: la linea non ha curve e il confronto riguarda solo "
        << nomi[tipo_file::voci] << " e " << nomi[tipo_file::celle] << '\n';
  }
  std::string elenco;
  // Compared names joined with commas, for example "a.sim, a.dat" without geometry.
  for (const std::string& x : confrontati) elenco += (elenco.empty() ? "" : ", ") + x;
  // There are three outcomes: identical files; no files recompiled, with the reason; or a count
  // followed by one line per difference, giving the file's value and the recompiled one.
  if (e.identico) {
    out << "ricompilate, le descrizioni danno file identici byte per byte: " << elenco << '\n';
  } else if (!e.ricompilato) {
    out << "ricompilate, le descrizioni non danno file: " << e.perche << '\n';
  } else {
    out << "ricompilate, le descrizioni danno file diversi (" << e.differenze.size()
        << (e.differenze.size() == 1 ? " differenza)" : " differenze)")
        << (e.perche.empty() ? "" : ": " + e.perche) << '\n';
    for (const differenza& d : e.differenze) {
      out << nomi[d.file] << ": " << luogo(d) << ": " << mostrabile(d.originale) << " nel file, "
          << mostrabile(d.ricompilato) << " ricompilato\n";
    }
  }
  return stato;
}

}  // namespace scenario
