#include "tool/comandi.h"

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "common/mostra.h"
#include "common/uscite.h"
#include "common/versione.h"
#include "platform/cp1252.h"
#include "platform/piattaforma.h"
#include "tool/argomenti.h"
#include "tool/autori.h"
#include "tool/come_scritto.h"
#include "compiler/compila_testi.h"
#include "tool/compila_file.h"
#include "tool/diagnostica_json.h"
#include "reader/decodifica.h"
#include "tool/decompila.h"
#include "tool/documenti.h"
#include "tool/servizio.h"
#include "compiler/diagnostica.h"
#include "tool/grafico_comando.h"
#include "reader/identita_dai_nomi.h"
#include "common/json.h"
#include "reader/piano_a_pezzi.h"
#include "reader/stampa.h"
#include "platform/piattaforma_memoria.h"
#include "common/limiti.h"
#include "common/righe.h"
#include "texts/testi.h"
#include "tool/stati.h"

namespace scenario {
namespace {

constexpr const char* kUso =
    "uso: scenario COMANDO [OPZIONI] ...\n"
    "\n"
    "Compila le descrizioni di una linea e di un treno nei tre file binari del\n"
    "simulatore, con la diagnostica completa, e mostra che cosa contengono i file.\n"
    "\n"
    "comandi:\n"
    "  compila, compile       compila LINEA.txt e TRENO.txt nei tre file binari\n"
    "  decodifica, decode     mostra il contenuto di file binari compilati\n"
    "  grafico, chart         disegna lo scenario compilato in una pagina SVG\n"
    "  vista, view            la vista interattiva dello scenario, una pagina HTML\n"
    "  formato, format        descrive i record delle descrizioni (docs/formato.md)\n"
    "  nuovo, new             scrive una coppia di descrizioni da cui partire\n"
    "  decompila, decompile   ricava dai file binari le due descrizioni, provate\n"
    "                         ricompilandole\n"
    "  documenti, documents   scrive la scheda treno e l'ordine di rallentamento\n"
    "                         della coppia di descrizioni\n"
    "  lsp                    server per gli editor (Language Server Protocol)\n"
    "\n"
    "\"scenario COMANDO --help\" descrive ciascun comando; \"scenario --version\" dice la\n"
    "versione.\n"
    "Stato d'uscita: 0 compilazione pulita, 1 guasti o file che non tengono ciò che è\n"
    "scritto (file scritti),\n"
    "2 rapporto d'errore (nessun file scritto), 3 argomenti inservibili o file\n"
    "che non si possono leggere o scrivere.\n";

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

// The compile that the command line asks for, and how its outcome is shown.
struct riga_compila {
  richiesta_compilazione r;
  bool in_json = false;
};

// Nothing, after saying why on `err`, when the command line cannot be run.
std::optional<riga_compila> richiesta_da_riga(const std::vector<std::string>& a, std::ostream& err) {
  const std::string comando = "compila";
  argomenti arg;
  try {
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
  if (auto c = arg.valore("--codifica"); c && *c != "utf-8" && *c != "UTF-8" && *c != "utf8" && *c != "windows-1252") {
    inservibile(err, comando, "--codifica: \"" + *c + "\" non è utf-8 né windows-1252");
    return std::nullopt;
  }
  if (arg.posizionali.size() != 2) {
    inservibile(err, comando, "servono due file, LINEA.txt e TRENO.txt; dati: " +
                                  std::to_string(arg.posizionali.size()));
    return std::nullopt;
  }
  riga_compila c;
  richiesta_compilazione& r = c.r;
  c.in_json = arg.ha("--json");
  if (auto v = arg.valore("--accetta")) {
    std::string perche;
    std::optional<std::set<int32_t>> accettati = avvisi_accettati(*v, perche);
    if (!accettati) {
      inservibile(err, comando, "--accetta: " + perche);
      return std::nullopt;
    }
    r.accettati = std::move(*accettati);
  }
  r.linea = arg.posizionali[0];
  r.treno = arg.posizionali[1];
  if (auto v = arg.valore("--out")) r.cartella = *v;
  if (auto v = arg.valore("--line-name")) r.id.nome_linea = *v;
  if (auto v = arg.valore("--train")) r.id.numero_treno = *v;
  r.geometria = !arg.ha("--no-geometry");
  if (auto c = arg.valore("--codifica")) r.utf8 = *c != "windows-1252";
  r.severo = arg.ha("--severo");
  r.sostituisci_con_guasti = arg.ha("--sostituisci-con-guasti");
  return c;
}

// What a compile told, counted as its summary line says it.
struct conti_diagnosi {
  std::size_t errori = 0;
  std::size_t avvisi = 0;
  std::size_t errori_persi = 0;  // in the records past a stopped reading
  std::size_t avvisi_persi = 0;
};

// Every diagnosis, the notes of stopped readings and the outcome on `err`,
// then the summary line; returns the counts of that line.
conti_diagnosi stampa_diagnosi(const esito_compilazione& e, const richiesta_compilazione& r,
                               const std::vector<diagnosi>& d, std::ostream& err) {
  conti_diagnosi n;
  std::size_t gravi = 0;
  for (const diagnosi& x : d) {
    err << riga_diagnosi(x) << '\n';
    if (!x.compilato) ++(x.errore ? n.errori_persi : n.avvisi_persi);
    if (x.compilato && x.avviso && x.errore) ++gravi;
  }
  for (const std::string& s : righe_arresti(e.m, {r.linea, r.treno})) err << s << '\n';
  if (e.fine == conclusione::rapporto && !e.rapporto.empty()) {
    err << "scenario: errore: \"" << e.rapporto << "\": " << significato_rapporto(e.codice_rapporto) << '\n';
  }
  if (e.fine == conclusione::sistema) err << "scenario compila: " << e.errore << '\n';
  if (e.trattenuti) {
    err << "scenario compila: la compilazione ha guasti: nessun file scritto, i file già in " << r.cartella
        << " restano com'erano (--sostituisci-con-guasti per sostituirli)\n";
  }
  for (const std::string& s : righe_omesse(e.m)) err << s << '\n';
  n.errori = static_cast<std::size_t>(errori_totali(e.m)) + gravi;
  n.avvisi = static_cast<std::size_t>(avvisi_totali(e.m)) - gravi;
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
  int stato = stato_uscita(e.fine);
  if (const std::string s = riga_non_come_scritto(persi); !s.empty() && e.fine != conclusione::sistema) {
    err << "scenario: " << s << '\n';
    if (stato == kStatoPulito) stato = kStatoGuasti;
  }
  std::size_t accettati_visti = 0;
  for (int32_t tipo : r.accettati) {
    if (auto it = e.m.avvisi_contati.find(tipo); it != e.m.avvisi_contati.end()) {
      accettati_visti += static_cast<std::size_t>(it->second);
    }
  }
  if (r.severo && stato == kStatoPulito && avvisi > accettati_visti) {
    stato = kStatoGuasti;
    err << "scenario: --severo: gli avvisi contano come guasti\n";
  }
  return stato;
}

json json_compilazione(const esito_compilazione& e, const richiesta_compilazione& r, int stato,
                       const conti_diagnosi& n, const std::map<std::string, int64_t>& persi,
                       const std::vector<diagnosi>& d) {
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

int comando_compila(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  if (chiede_aiuto(a)) {
    out << kUsoCompila;
    return kStatoPulito;
  }
  const std::optional<riga_compila> c = richiesta_da_riga(a, err);
  if (!c) return kStatoArgomenti;
  const richiesta_compilazione* r = &c->r;

  const esito_compilazione e = compila_file(*r);
  if (!e.ripristino.empty()) err << "scenario compila: " << e.ripristino << '\n';
  const std::vector<diagnosi> d = diagnosi_del_modello(e.m, {r->linea, r->treno});
  const conti_diagnosi n = stampa_diagnosi(e, *r, d, err);
  // A compile whose files do not hold what was written is not clean.
  const std::map<std::string, int64_t> persi = non_come_scritto(e.m, r->accettati);
  const int stato = stato_compilazione(e, *r, persi, n.avvisi, err);
  if (c->in_json) {
    scrivi_json(out, json_compilazione(e, *r, stato, n, persi, d));
    out << '\n';
  } else {
    for (const std::string& s : e.scritti) out << "scritto: " << s << '\n';
  }
  return stato;
}

// The files that the command line asks to show, and how.
struct riga_decodifica {
  std::vector<std::string> file;
  scelta s;
  std::optional<tipo_file> tipo_imposto;  // --kind, for every file
  formato_uscita formato = formato_uscita::testo;
};

// Nothing, after saying why on `err`, when the command line cannot be run.
std::optional<riga_decodifica> decodifica_da_riga(const std::vector<std::string>& a, std::ostream& err) {
  const std::string comando = "decodifica";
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
    c.s.da = arg.metri("--from");
    c.s.a = arg.metri("--to");
  } catch (const errore_argomenti& e) {
    return rifiuta(e.what());
  }
  c.s.tutte = arg.ha("--all");
  c.s.oggetti = arg.ha("--oggetti");
  if (c.s.tutte && c.s.oggetti) return rifiuta("--all e --oggetti insieme");
  if (auto k = arg.valore("--kind")) {
    c.tipo_imposto = tipo_da_parola(*k);
    if (!c.tipo_imposto) return rifiuta("tipo sconosciuto: " + *k);
  }
  if (arg.ha("--json") && arg.ha("--csv")) return rifiuta("--json e --csv insieme");
  if (arg.ha("--json")) c.formato = formato_uscita::json;
  if (arg.ha("--csv")) c.formato = formato_uscita::csv;
  if (arg.posizionali.empty()) return rifiuta("nessun file");
  if (c.formato == formato_uscita::csv && arg.posizionali.size() != 1) return rifiuta("--csv vuole un solo file");
  if (c.s.da && c.s.a && *c.s.da > *c.s.a) return rifiuta("--from oltre --to");
  c.file = std::move(arg.posizionali);
  return c;
}

// Why a file could not be shown; an empty `errore` when it was.
struct file_non_mostrato {
  std::string errore;
  std::optional<std::size_t> offset;  // where a malformed file goes wrong
};

// One file on `out`, after the separator of the JSON array; `primo` is
// cleared once something is printed.
file_non_mostrato stampa_file(piattaforma& sistema, const std::string& nome, const riga_decodifica& c, bool& primo,
                              std::ostream& out) {
  file_non_mostrato r;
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
      if (c.formato == formato_uscita::json) out << (primo ? "\n" : ",\n");
      stampa_geometria(out, nome, *g, c.formato, c.s);
    } else {
      const file_decodificato f = decodifica(*t, leggi_binario(sistema, nome, *t));
      if (c.formato == formato_uscita::json) out << (primo ? "\n" : ",\n");
      stampa_decodificato(out, nome, f, c.formato, c.s);
    }
    primo = false;
  } catch (const errore_sistema& e) {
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
  json j;
  j["file"] = nome;
  j["errore"]["offset"] = r.offset ? json(*r.offset) : json(nullptr);
  j["errore"]["messaggio"] = r.errore;
  return j;
}

int comando_decodifica(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
  if (chiede_aiuto(a)) {
    out << kUsoDecodifica;
    return kStatoPulito;
  }
  const std::optional<riga_decodifica> c = decodifica_da_riga(a, err);
  if (!c) return kStatoArgomenti;
  const bool in_json = c->formato == formato_uscita::json;

  auto sistema = piattaforma_di_sistema(".");
  for (const std::string& x : avvisi_insiemi_incompleti(*sistema, c->file)) {
    err << "scenario decodifica: attenzione: " << x << '\n';
  }
  int stato = kStatoPulito;
  if (in_json) out << "[";
  bool primo = true;
  for (const std::string& nome : c->file) {
    const file_non_mostrato r = stampa_file(*sistema, nome, *c, primo, out);
    if (r.errore.empty()) continue;
    stato = kStatoArgomenti;
    err << nome << ": errore: " << r.errore << '\n';
    if (in_json) {
      out << (primo ? "\n" : ",\n");
      scrivi_json(out, json_non_mostrato(nome, r));
      primo = false;
    }
  }
  if (in_json) out << "\n]\n";
  return stato;
}

}  // namespace

namespace {

int esegui_comando(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err) {
  if (argomenti.empty()) {
    err << kUso;
    return kStatoArgomenti;
  }
  const std::string& comando = argomenti.front();
  const std::vector<std::string> resto(argomenti.begin() + 1, argomenti.end());
  try {
    if (comando == "--help" || comando == "-h" || comando == "aiuto" || comando == "help") {
      out << kUso;
      return kStatoPulito;
    }
    if (comando == "--version") {
      out << "scenario " << kVersione << '\n';
      return kStatoPulito;
    }
    if (comando == "compila" || comando == "compile") return comando_compila(resto, out, err);
    if (comando == "decodifica" || comando == "decode") return comando_decodifica(resto, out, err);
    if (comando == "grafico" || comando == "chart") return comando_grafico(resto, out, err);
    if (comando == "vista" || comando == "view") return comando_grafico(resto, out, err, true);
    if (comando == "formato" || comando == "format") return comando_formato(resto, out, err);
    if (comando == "nuovo" || comando == "new") return comando_nuovo(resto, out, err);
    if (comando == "decompila" || comando == "decompile") return comando_decompila(resto, out, err);
    if (comando == "documenti" || comando == "documents") return comando_documenti(resto, out, err);
    if (comando == "lsp") return comando_lsp(resto, out, err);
  } catch (const std::exception& e) {
    err << "scenario: errore: " << e.what() << '\n';
    return kStatoArgomenti;
  }
  err << "scenario: comando sconosciuto: " << comando << "\n\n" << kUso;
  return kStatoArgomenti;
}

}  // namespace

int strumento_scenario(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err_grezzo) {
  // Whatever a file holds, the standard error shows no control character.
  flusso_mostrabile err(err_grezzo);
  const int stato = esegui_comando(argomenti, out, err);
  // A page cut short on a full disk, or text that went nowhere, is a
  // failure, whatever the command made of its work.
  out.flush();
  if (!out) {
    err << "scenario: errore: impossibile scrivere l'uscita standard\n";
    return kStatoArgomenti;
  }
  return stato;
}

}  // namespace scenario
