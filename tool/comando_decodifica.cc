/*
 * Runs `decodifica`, which shows the content of compiled files as text, JSON or CSV. The command
 * line becomes a list of files, a metre range, a filter and a format. Then the files are printed
 * one after another, each file's kind taken from its name unless --kind imposes one. A file that
 * cannot be shown is reported on `err` and sets status 3, but the later files are still printed.
 * The `primo` flag is shared by comando_decodifica and stampa_file and decides whether a JSON
 * element is preceded by a comma, so the array stays valid whichever files fail.
 */
#include "tool/comando_decodifica.h"

#include <exception>
#include <optional>
#include <utility>

#include "common/json.h"
#include "common/uscite.h"
#include "platform/piattaforma.h"
#include "reader/decodifica.h"
#include "reader/stampa.h"
#include "tool/argomenti.h"
#include "tool/stati.h"

namespace scenario {
namespace {

constexpr const char* kUsoDecodifica =
    "uso: scenario decodifica FILE... [--kind TIPO] [--from METRI] [--to METRI]\n"
    "                         [--all | --oggetti] [--json | --csv]\n"
    "\n"
    "Mostra il contenuto di file compilati. Il tipo si riconosce dal nome:\n"
    "\"_linea.dat\" la geometria della linea, \".sim\" le voci, ogni altro \".dat\"\n"
    "le celle del tracciato; --kind lo impone (geometria|geometry, voci|items,\n"
    "celle|track).\n"
    "\n"
    "  voci        le voci non vuote, con i nomi dei campi (--all: tutte le 87)\n"
    "  celle       le celle che contengono qualcosa, con posizione in metri, tipo\n"
    "              e campi (--all: anche quelle vuote); --from/--to le limitano\n"
    "  geometria   il conteggio delle etichette e, con --from/--to, le righe\n"
    "              dei metri scelti\n"
    "\n"
    "opzioni:\n"
    "  --kind TIPO     tipo di file, per tutti i FILE\n"
    "  --from METRI    primo metro mostrato\n"
    "  --to METRI      ultimo metro mostrato\n"
    "  --all           anche voci e celle vuote\n"
    "  --oggetti, --objects\n"
    "                  solo le celle con un oggetto (tipo diverso da cella_libera)\n"
    "                  e le voci che contengono qualcosa\n"
    "  --json          un array JSON con un oggetto per file\n"
    "  --csv           una tabella CSV (un solo FILE)\n"
    "\n"
    "Un file che non rispetta il suo formato (troncato, lunghezza non multipla\n"
    "del record, nome oltre la fine, etichetta diversa da 0/2/5, 87 voci che non\n"
    "riempiono il file) è segnalato con il nome e l'offset; stato d'uscita 3.\n";

// The files that the command line asks to show, and how.
struct riga_decodifica {
  // The positional arguments in the order given; they are printed in that order.
  std::vector<std::string> file;
  // The range from --from/--to and the --all/--oggetti filter, passed to every printer.
  scelta s;
  std::optional<tipo_file> tipo_imposto;  // --kind, for every file
  formato_uscita formato = formato_uscita::testo;
};

// Nothing, after saying why on `err`, when the command line cannot be run.
std::optional<riga_decodifica> decodifica_da_riga(const std::vector<std::string>& a, std::ostream& err) {
  const std::string comando = "decodifica";
  // The lambda returns nullopt_t, which converts to an empty optional<riga_decodifica> at each
  // `return rifiuta(...)`.
  auto rifiuta = [&](const std::string& perche) {
    inservibile(err, comando, perche);
    return std::nullopt;
  };
  argomenti arg;
  riga_decodifica c;
  try {
    arg = leggi_argomenti(a, {{{"--kind"}, true},
                              {{"--from"}, true},
                              {{"--to"}, true},
                              {{"--all"}, false},
                              {{"--oggetti", "--objects"}, false},
                              {{"--json"}, false},
                              {{"--csv"}, false}});
    // Parsed inside the try block so that a malformed metre value, such as "10 m", is refused with
    // status 3 like a bad option.
    c.s.da = arg.metri("--from");
    c.s.a = arg.metri("--to");
  } catch (const errore_argomenti& e) {
    return rifiuta(e.what());
  }
  c.s.tutte = arg.ha("--all");
  c.s.oggetti = arg.ha("--oggetti");
  // The two filters contradict each other, so they are refused together rather than one silently
  // winning.
  if (c.s.tutte && c.s.oggetti) return rifiuta("--all e --oggetti insieme");
  if (auto k = arg.valore("--kind")) {
    c.tipo_imposto = tipo_da_parola(*k);
    if (!c.tipo_imposto) return rifiuta("tipo sconosciuto: " + *k);
  }
  if (arg.ha("--json") && arg.ha("--csv")) return rifiuta("--json e --csv insieme");
  if (arg.ha("--json")) c.formato = formato_uscita::json;
  if (arg.ha("--csv")) c.formato = formato_uscita::csv;
  if (arg.posizionali.empty()) return rifiuta("nessun file");
  // CSV is a single table, so it allows exactly one file.
  if (c.formato == formato_uscita::csv && arg.posizionali.size() != 1) return rifiuta("--csv vuole un solo file");
  // An empty range is refused, but --from equal to --to shows that one metre.
  if (c.s.da && c.s.a && *c.s.da > *c.s.a) return rifiuta("--from oltre --to");
  c.file = std::move(arg.posizionali);
  return c;
}

// Why a file could not be shown; an empty `errore` when it was.
struct file_non_mostrato {
  std::string errore;
  // Set only for a malformed file; reading errors and size errors have no offset.
  std::optional<std::size_t> offset;  // where a malformed file goes wrong
};

// One file on `out`, after the separator of the JSON array; `primo` is
// cleared once something is printed.
file_non_mostrato stampa_file(piattaforma& sistema, const std::string& nome, const riga_decodifica& c, bool& primo,
                              std::ostream& out) {
  file_non_mostrato r;
  // An imposed kind overrides the name, so a file with any name can be decoded with --kind.
  const std::optional<tipo_file> t = c.tipo_imposto ? c.tipo_imposto : tipo_da_nome(nome);
  if (!t) {
    r.errore = "tipo di file sconosciuto: il nome non finisce in _linea.dat, .sim o .dat (usare --kind)";
    return r;
  }
  try {
    // The size is checked before anything is read; the geometry, tens of
    // megabytes on a long line, is read in pieces as it is printed.
    if (*t == tipo_file::geometria) {
      const auto g = geometria_a_pezzi(apri_binario(sistema, nome, *t));
      // The separator is written only after the file opened and decoded, so a file that fails
      // before this point adds nothing to `out`.
      if (c.formato == formato_uscita::json) out << (primo ? "\n" : ",\n");
      stampa_geometria(out, nome, *g, c.formato, c.s);
    } else {
      const file_decodificato f = decodifica(*t, leggi_binario(sistema, nome, *t));
      if (c.formato == formato_uscita::json) out << (primo ? "\n" : ",\n");
      stampa_decodificato(out, nome, f, c.formato, c.s);
    }
    // Cleared only when the file was printed; a failed file leaves `primo` for the caller to
    // handle.
    primo = false;
  } catch (const errore_sistema& e) {
    // Each kind of failure becomes one message for the caller; a decoding error also gives its
    // offset.
    r.errore = "impossibile leggere: " + e.descrizione();
  } catch (const errore_dimensione& e) {
    r.errore = e.what();
  } catch (const errore_decodifica& e) {
    r.errore = std::string("file ") + nome_tipo_file(*t) + " malformato all'offset " + std::to_string(e.offset()) +
               ": " + e.motivo();
    r.offset = e.offset();
  } catch (const std::bad_alloc&) {
    r.errore = "memoria esaurita";
  }
  return r;
}

// The element of the JSON array that stands for a file not shown.
json json_non_mostrato(const std::string& nome, const file_non_mostrato& r) {
  // The shape is {"file", "errore": {"offset", "messaggio"}}, with the offset null unless the file
  // was malformed.
  json j;
  j["file"] = nome;
  j["errore"]["offset"] = r.offset ? json(*r.offset) : json(nullptr);
  j["errore"]["messaggio"] = r.errore;
  return j;
}

}  // namespace

int comando_decodifica(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  if (chiede_aiuto(a)) {
    out << kUsoDecodifica;
    return kStatoPulito;
  }
  const std::optional<riga_decodifica> c = decodifica_da_riga(a, err);
  if (!c) return kStatoArgomenti;
  const bool in_json = c->formato == formato_uscita::json;

  // Relative file names are resolved from the current folder.
  auto sistema = piattaforma_di_sistema(".");
  // These warnings only inform: they go on `err` and do not change the exit status.
  for (const std::string& x : avvisi_insiemi_incompleti(*sistema, c->file)) {
    err << "scenario decodifica: attenzione: " << x << '\n';
  }
  int stato = kStatoPulito;
  if (in_json) out << "[";
  bool primo = true;
  for (const std::string& nome : c->file) {
    const file_non_mostrato r = stampa_file(*sistema, nome, *c, primo, out);
    if (r.errore.empty()) continue;
    // Any failed file makes the status 3, but the loop goes on so the remaining files are still
    // shown.
    stato = kStatoArgomenti;
    err << nome << ": errore: " << r.errore << '\n';
    if (in_json) {
      // A failed file takes its place in the JSON array, so the array has one element for each
      // file given.
      out << (primo ? "\n" : ",\n");
      scrivi_json(out, json_non_mostrato(nome, r));
      primo = false;
    }
  }
  // Closing the array even when every file failed keeps the JSON parseable.
  if (in_json) out << "\n]\n";
  return stato;
}

}  // namespace scenario
