#include "tool/comando_grafico.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/grafico.h"
#include "chart/vista.h"
#include "common/limiti.h"
#include "common/righe.h"
#include "common/uscite.h"
#include "compiler/compila_testi.h"
#include "tool/compila_file.h"
#include "compiler/diagnostica.h"
#include "platform/cp1252.h"
#include "platform/piattaforma.h"
#include "platform/piattaforma_memoria.h"
#include "platform/utf8.h"
#include "reader/decodifica.h"
#include "reader/identita_dai_nomi.h"
#include "reader/piano_a_pezzi.h"
#include "texts/testi.h"
#include "tool/argomenti.h"
#include "tool/stati.h"

namespace scenario {
namespace {

constexpr const char* kUsoGrafico =
    "uso: scenario grafico [FILE...] [--out FILE.svg] [--from METRI] [--to METRI]\n"
    "                      [--line-name NOME] [--train NUMERO] [--html]\n"
    "\n"
    "Disegna uno scenario compilato in una pagina SVG autonoma (nessuno script,\n"
    "solo famiglie di caratteri generiche), con le posizioni in metri su un asse\n"
    "comune: la pianta della linea con stazioni, gallerie, segnali e barra di\n"
    "scala, e sotto le strisce di pendenza, quota, curve (ricavate dalla pianta:\n"
    "classe, verso e raggio), montagne e gallerie, velocità massima con i\n"
    "cartelli, aderenza, stazioni con zone e orari, segnali, rallentamenti con\n"
    "avviso e preavvisi, cartelli con testo.\n"
    "\n"
    "Che cosa si disegna:\n"
    "  nessun FILE            lo scenario incorporato nel programma\n"
    "  LINEA.txt TRENO.txt    le due descrizioni, compilate in memoria come fa\n"
    "                         \"compila\" (nessun file scritto)\n"
    "  NOME.sim NOME.dat [NOME_linea.dat]\n"
    "                         i file binari (senza la geometria: niente pianta\n"
    "                         né curve); il titolo dice la linea e il treno\n"
    "                         dei nomi dei file, come li compone \"compila\"\n"
    "\n"
    "opzioni:\n"
    "  --out, -o FILE.svg  dove scrivere la pagina (predefinito, o \"-\": uscita\n"
    "                      standard)\n"
    "  --from METRI        primo metro del tratto (predefinito: 0)\n"
    "  --to METRI          ultimo metro del tratto (predefinito: fine del tracciato)\n"
    "  --line-name NOME    nome della linea: per le descrizioni quello della\n"
    "                      compilazione, per i file binari quello del titolo\n"
    "                      (predefinito: dal nome dei file)\n"
    "  --train NUMERO      numero del treno, allo stesso modo\n"
    "  --html              la vista interattiva invece del disegno (come\n"
    "                      \"scenario vista\"); --from e --to il tratto iniziale\n"
    "\n"
    "Le etichette che si sovrapporrebbero sono omesse, e la legenda dice quante.\n"
    "Stato d'uscita: 0 disegnato, 1 disegnato da una compilazione con guasti,\n"
    "2 la compilazione è finita nel rapporto d'errore (nessun disegno), 3\n"
    "argomenti o file inservibili.\n";

constexpr const char* kUsoVista =
    "uso: scenario vista [FILE...] [--out FILE.html] [--from METRI] [--to METRI]\n"
    "                    [--line-name NOME] [--train NUMERO]\n"
    "\n"
    "Scrive la vista interattiva di uno scenario: una sola pagina HTML autonoma\n"
    "(dati, script e stile nella pagina, nessun riferimento esterno) che si apre\n"
    "in un browser. Mostra la pianta e le strisce del disegno di \"scenario\n"
    "grafico\" su un asse comune in metri, con:\n"
    "  - scorrimento e zoom: rotella e trascinamento, frecce, + e -, e una\n"
    "    casella per andare a un chilometro (\"14,2\") o a un tratto (\"13-15\");\n"
    "    le etichette che si sovrapporrebbero sono omesse, e tornano avvicinando;\n"
    "  - il passaggio del puntatore su un oggetto: genere, valori, celle e\n"
    "    progressiva e, per le descrizioni, il file e la riga del suo record;\n"
    "  - gli errori e gli avvisi della compilazione nella striscia Diagnosi;\n"
    "  - la ricerca di una stazione o di un cartello per nome.\n"
    "\n"
    "FILE come per \"scenario grafico\" (nessuno: lo scenario incorporato;\n"
    "LINEA.txt TRENO.txt; oppure i file binari, senza file e righe).\n"
    "\n"
    "opzioni:\n"
    "  --out, -o FILE.html dove scrivere la pagina (predefinito, o \"-\": uscita\n"
    "                      standard)\n"
    "  --from METRI, --to METRI\n"
    "                      il tratto mostrato all'apertura\n"
    "  --line-name NOME, --train NUMERO\n"
    "                      come per \"scenario grafico\"\n"
    "\n"
    "Stato d'uscita come per \"scenario grafico\".\n";


// The tables of the three binary files, named on the command line in any
// order, the geometry optional. Returns the exit status of a failure, or
// nothing when `d` holds the tables.
std::optional<int> dati_dai_binari(piattaforma& sistema, const std::vector<std::string>& binari, dati_grafico& d,
                                   std::ostream& err) {
  const std::string comando = "grafico";
  // The kinds first, so that a missing or doubled file is told before any
  // is read.
  bool voci = false, celle = false, piano = false;
  for (const std::string& nome : binari) {
    const tipo_file t = *tipo_da_nome(nome);
    bool& gia = t == tipo_file::voci ? voci : t == tipo_file::celle ? celle : piano;
    if (gia) return inservibile(err, comando, std::string("due file ") + nome_tipo_file(t) + ": " + nome);
    gia = true;
  }
  if (!voci || !celle) {
    return inservibile(err, comando, "servono il file delle voci (.sim) e quello delle celle (.dat)");
  }
  for (const std::string& nome : binari) {
    const tipo_file t = *tipo_da_nome(nome);
    try {
      if (t == tipo_file::geometria) {
        // Tens of megabytes on a long line: read in pieces as it is drawn.
        d.piano = piano_a_pezzi(apri_binario(sistema, nome, t));
        continue;
      }
      file_decodificato f = decodifica(t, leggi_binario(sistema, nome, t));
      if (t == tipo_file::voci) d.voci = f.voci;
      if (t == tipo_file::celle) d.celle = std::move(f.celle);
    } catch (const errore_sistema&) {
      return lettura_fallita(err, nome);
    } catch (const errore_dimensione&) {
      return lettura_fallita(err, nome);
    } catch (const errore_decodifica& e) {
      err << nome << ": errore: file " << nome_tipo_file(t) << " malformato all'offset " << e.offset() << ": "
          << e.motivo() << '\n';
      return kStatoArgomenti;
    }
  }
  return std::nullopt;
}

// The built-in descriptions (no file) or the author's two, compiled in
// memory with their faults on `err`. Returns the compile's exit status; the
// model is drawable only when that is clean or faults.
int compila_per_grafico(piattaforma& sistema, const argomenti& arg, const std::vector<std::string>& testi,
                        esito_compilazione& e, nomi_sorgenti& nomi, std::ostream& err) {
  const std::string comando = "grafico";
  piattaforma_memoria memoria;
  identita id = identita_incorporata();
  if (auto v = arg.valore("--line-name")) id.nome_linea = *v;
  if (auto v = arg.valore("--train")) id.numero_treno = *v;
  std::string linea, treno;
  nomi = {"linea incorporata", "treno incorporato"};
  if (testi.empty()) {
    linea = testo_righe(righe_linea(memoria));
    treno = testo_righe(righe_treno(memoria));
  } else {
    nomi = {testi[0], testi[1]};
    for (int i = 0; i < 2; ++i) {
      try {
        (i == 0 ? linea : treno) = sistema.leggi(testi[static_cast<std::size_t>(i)], kMassimoDescrizione);
      } catch (const errore_sistema& x) {
        err << "scenario " << comando << ": impossibile leggere " << testi[static_cast<std::size_t>(i)] << ": "
            << x.descrizione() << '\n';
        return kStatoArgomenti;
      }
    }
  }
  // The chart draws from the model: the compiled files, tens of megabytes
  // on a long line, are let go as they are written.
  piattaforma_senza_scritture uscita(memoria);
  e = compila_testi(uscita, id, linea, treno, true);
  std::size_t errori = 0;
  for (const diagnosi& x : diagnosi_del_modello(e.m, nomi)) {
    if (!x.errore) continue;
    err << riga_diagnosi(x) << '\n';
    ++errori;
  }
  if (e.fine == conclusione::rapporto) {
    err << "scenario: errore: \"" << e.rapporto << "\": " << significato_rapporto(e.codice_rapporto)
        << "\nscenario " << comando << ": nessun file compilato, nessun disegno\n";
  } else if (e.fine == conclusione::sistema) {
    err << "scenario " << comando << ": " << e.errore << '\n';
  } else if (errori) {
    err << "scenario: " << errori << " errori (\"scenario compila\" li mostra con gli avvisi)\n";
  }
  return stato_uscita(e.fine);
}

// A name as the system gave it: UTF-8 when it is, otherwise taken as
// Windows-1252, so that the page stays well formed.
std::string in_utf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const carattere_utf8 c = leggi_utf8(s, i);
    if (c.errore) return cp1252_in_utf8(s);
    i += c.byte;
  }
  return s;
}

// The chart of binary files is titled with the identity that their names
// tell (the files may have been compiled under another name, which the items
// keep), or with --line-name and --train; the standard error says which, and
// when the names disagree. Names that follow no rule leave the items' own.
void titolo_dai_binari(const std::vector<std::string>& binari, const argomenti& arg, dati_grafico& d,
                       std::ostream& err) {
  struct parte {
    const char* cosa;
    const char* opzione;
    std::optional<std::string> scelto;
    std::string da;
    std::vector<std::pair<std::string, std::string>> altri;  // other files that tell another name
  };
  parte linea{"linea", "--line-name", std::nullopt, "", {}}, treno{"treno", "--train", std::nullopt, "", {}};
  if (auto v = arg.valore("--line-name")) linea = {"linea", "--line-name", *v, "da --line-name", {}};
  if (auto v = arg.valore("--train")) treno = {"treno", "--train", *v, "da --train", {}};
  // The items' name first: it is the file whose entries name the scenario.
  std::vector<std::string> ordine;
  for (tipo_file t : {tipo_file::voci, tipo_file::celle, tipo_file::geometria}) {
    for (const std::string& f : binari) {
      if (*tipo_da_nome(f) == t) ordine.push_back(f);
    }
  }
  for (const std::string& f : ordine) {
    const identita_da_nome id = identita_dal_nome(f, *tipo_da_nome(f));
    for (auto [p, v] : {std::pair{&linea, id.nome_linea}, std::pair{&treno, id.numero_treno}}) {
      if (!v) continue;
      if (!p->scelto) {
        p->scelto = in_utf8(*v);
        p->da = "dal nome di " + f;
      } else if (p->da.rfind("da --", 0) != 0 && *p->scelto != in_utf8(*v)) {
        p->altri.emplace_back(f, in_utf8(*v));
      }
    }
  }
  err << "scenario grafico: titolo:";
  for (parte* p : {&linea, &treno}) {
    if (!p->scelto) {
      p->scelto = cp1252_in_utf8(d.voci[p == &linea ? 85 : 86].nome);
      p->da = "dal file delle voci (nessun nome di file lo dice)";
    }
    err << (p == &linea ? " " : "; ") << p->cosa << " \"" << *p->scelto << "\" " << p->da;
  }
  err << '\n';
  for (parte* p : {&linea, &treno}) {
    for (const auto& [f, altro] : p->altri) {
      err << "scenario grafico: attenzione: " << f << " dice " << p->cosa << " \"" << altro << "\"; "
          << p->opzione << " sceglie quello del titolo\n";
    }
  }
  d.nome_linea = linea.scelto;
  d.numero_treno = treno.scelto;
}

// The command line of grafico or vista.
struct riga_grafico {
  std::string comando;  // as the messages name it
  argomenti arg;        // --line-name and --train, which the title and the compile read
  opzioni_grafico o;
  std::vector<std::string> binari, testi;
  std::optional<std::string> pagina;  // --out, unless the standard output
  bool html = false;
};

// Nothing, after saying why on `err`, when the command line cannot be run.
std::optional<riga_grafico> grafico_da_riga(const std::vector<std::string>& a, bool vista, std::ostream& err) {
  riga_grafico c;
  c.comando = vista ? "vista" : "grafico";
  auto rifiuta = [&](const std::string& perche) {
    inservibile(err, c.comando, perche);
    return std::nullopt;
  };
  try {
    c.arg = leggi_argomenti(a, {{{"--out", "-o"}, true},
                                {{"--from"}, true},
                                {{"--to"}, true},
                                {{"--line-name"}, true},
                                {{"--train"}, true},
                                {{"--html"}, false}});
    c.o.da = c.arg.metri("--from");
    c.o.a = c.arg.metri("--to");
  } catch (const errore_argomenti& e) {
    return rifiuta(e.what());
  }
  if (c.o.da && c.o.a && *c.o.da >= *c.o.a) return rifiuta("--from non è prima di --to");
  for (const std::string& f : c.arg.posizionali) (tipo_da_nome(f) ? c.binari : c.testi).push_back(f);
  if (!c.binari.empty() && !c.testi.empty()) {
    return rifiuta("file binari e descrizioni insieme: " + c.testi.front());
  }
  if (!c.testi.empty() && c.testi.size() != 2) {
    return rifiuta("servono due descrizioni, LINEA.txt e TRENO.txt; date: " + std::to_string(c.testi.size()));
  }
  if (auto f = c.arg.valore("--out"); f && *f != "-") c.pagina = *f;
  c.html = vista || c.arg.ha("--html");
  return c;
}

// What is drawn: the tables and, for descriptions, the compile they come
// from and its exit status.
struct da_disegnare {
  dati_grafico d;
  esito_compilazione e;
  nomi_sorgenti nomi;
  int stato = kStatoPulito;
};

// The tables from the binary files or from a compile; the exit status of a
// failure, said on `err`, or nothing when `x` can be drawn.
std::optional<int> carica(piattaforma& sistema, const riga_grafico& c, da_disegnare& x, std::ostream& err) {
  if (!c.binari.empty()) {
    for (const std::string& a : avvisi_insiemi_incompleti(sistema, c.binari)) {
      err << "scenario " << c.comando << ": attenzione: " << a << '\n';
    }
    if (auto fallito = dati_dai_binari(sistema, c.binari, x.d, err)) return fallito;
    titolo_dai_binari(c.binari, c.arg, x.d, err);
    return std::nullopt;
  }
  x.stato = compila_per_grafico(sistema, c.arg, c.testi, x.e, x.nomi, err);
  if (x.stato > kStatoGuasti) return x.stato;
  x.d = dati_dal_modello(x.e.m);
  return std::nullopt;
}

// The page, a chart or a view, in `g`; the exit status of a failure, said
// on `err`, or nothing.
std::optional<int> disegna(const riga_grafico& c, const da_disegnare& x, grafico& g, std::ostream& err) {
  try {
    if (c.html) {
      opzioni_vista v;
      v.da = c.o.da;
      v.a = c.o.a;
      if (c.binari.empty()) {
        v.diagnostica = diagnosi_del_modello(x.e.m, x.nomi);
        v.file_linea = x.nomi.linea;
        v.file_treno = x.nomi.treno;
      }
      g.svg = pagina_vista(x.d, v);
    } else {
      g = disegna_grafico(x.d, c.o);
    }
  } catch (const errore_grafico& e) {
    return inservibile(err, c.comando, e.what());
  } catch (const errore_sistema& e) {
    // The geometry file, read again while drawing, changed or went away.
    err << e.file() << ": errore: impossibile leggere: " << e.descrizione() << '\n';
    return kStatoArgomenti;
  } catch (const errore_decodifica& e) {
    err << "scenario " << c.comando << ": errore: file geometria malformato all'offset " << e.offset() << ": "
        << e.motivo() << '\n';
    return kStatoArgomenti;
  }
  return std::nullopt;
}

// The page into --out or on `out`; the exit status of a failure, said on
// `err`, or nothing.
std::optional<int> consegna(piattaforma& sistema, const riga_grafico& c, const std::string& pagina, std::ostream& out,
                            std::ostream& err) {
  if (!c.pagina) {
    out << pagina;
    return std::nullopt;
  }
  try {
    // Under the folder's hold, so that a run completing a killed set there
    // takes no temporary of this one for a leftover.
    const std::unique_ptr<blocco_cartella> tenuta = prendi_cartella(sistema, cartella_di(sistema, *c.pagina));
    sistema.scrivi(*c.pagina, pagina);
  } catch (const errore_cartella_occupata& e) {
    err << "scenario " << c.comando << ": " << e.file() << ": " << descrizione_cartella_occupata() << '\n';
    return kStatoArgomenti;
  } catch (const errore_sistema& e) {
    err << "scenario " << c.comando << ": impossibile scrivere " << *c.pagina << ": " << e.descrizione() << '\n';
    return kStatoArgomenti;
  }
  return std::nullopt;
}

}  // namespace

int comando_grafico(const std::vector<std::string>& a, std::ostream& out, std::ostream& err, bool vista) {
  if (chiede_aiuto(a)) {
    out << (vista ? kUsoVista : kUsoGrafico);
    return kStatoPulito;
  }
  const std::optional<riga_grafico> c = grafico_da_riga(a, vista, err);
  if (!c) return kStatoArgomenti;
  auto sistema = piattaforma_di_sistema(".");
  // The page never replaces one of the files it is drawn from.
  if (c->pagina) {
    if (std::string perche =
            ingresso_tra_le_uscite(*sistema, c->arg.posizionali, {*c->pagina}, "uno dei file disegnati");
        !perche.empty()) {
      return inservibile(err, c->comando, perche);
    }
  }
  da_disegnare x;
  if (const std::optional<int> fallito = carica(*sistema, *c, x, err)) return *fallito;
  grafico g;
  if (const std::optional<int> fallito = disegna(*c, x, g, err)) return *fallito;
  if (const std::optional<int> fallito = consegna(*sistema, *c, g.svg, out, err)) return *fallito;
  for (const auto& [tipo, n] : g.omesse) {
    err << "scenario " << c->comando << ": " << n << " etichette omesse (" << tipo << ")\n";
  }
  return x.stato;
}

}  // namespace scenario
