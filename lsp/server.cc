/*
 * Runs the language server. The main thread reads framed messages, answers requests at once from
 * the open drafts, and records changes. A worker thread compiles the pairs of changed documents
 * after a pause and publishes their diagnostics. Each change updates the drafts under the mutex
 * and queues the URI through in_attesa, which also bumps a generation counter and pushes back the
 * deadline. The worker compiles a copy without the lock and drops its results if the generation
 * moved meanwhile. "initialize" must precede other requests, and "shutdown" must precede "exit"
 * for a zero status.
 */
#include "lsp/server.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/versione.h"
#include "lsp/analisi.h"
#include "lsp/bozze.h"
#include "lsp/coppia.h"
#include "lsp/navigazione.h"
#include "lsp/risposte.h"
#include "lsp/trasporto.h"

namespace scenario::lsp {
namespace {

// JSON-RPC and protocol error codes.
enum : int {
  // The first four are the JSON-RPC 2.0 codes for a parse error, an invalid request, an unknown
  // method and invalid parameters; -32002 is the protocol's code for a request before
  // "initialize".
  kErroreSintassi = -32700,
  kRichiestaNonValida = -32600,
  kMetodoSconosciuto = -32601,
  kParametriNonValidi = -32602,
  kNonInizializzato = -32002,
};

using orologio = std::chrono::steady_clock;

// The partner of an open document read from disk at its last compile, and
// the file's time then.
struct partner_su_disco {
  // Left empty when the partner is open, absent or pathless, and then partner_cambiato never looks
  // at the disk for it.
  std::string percorso;
  // Read with an error code, so a file that cannot be read gives file_time_type's minimum instead
  // of throwing.
  std::filesystem::file_time_type ora{};
};

// The last part of a path, as messages name a file.
std::string nome_del_file(const std::string& percorso) {
  // Both separators are tried, so "C:\a\b.txt" and "/a/b.txt" both give "b.txt".
  const auto barra = percorso.find_last_of("/\\");
  return barra == std::string::npos ? percorso : percorso.substr(barra + 1);
}

// Holds the connection and the state shared by the reading thread and the worker; esegui_server
// builds and runs it once.
class server {
 public:
  // ritardo_ starts from the command options and may be replaced by the client's settings.
  server(std::istream& in, std::ostream& out, const opzioni_server& o) : filo_(in, out), ritardo_(o.ritardo_ms) {}

  // Returns 0 only when "exit" follows "shutdown". An "exit" without it, or the end of the input,
  // gives 1.
  int esegui() {
    std::thread lavoratore([this] { lavora(); });
    int stato = 1;
    while (true) {
      std::optional<messaggio_letto> m = filo_.leggi();
      if (!m) break;
      // A malformed or oversized frame has no readable id, so the error goes out with a null id
      // and reading goes on.
      if (m->t == messaggio_letto::tipo::intestazione_errata) {
        errore(nullptr, kRichiestaNonValida, "intestazione senza Content-Length valido");
        continue;
      }
      if (m->t == messaggio_letto::tipo::troppo_grande) {
        errore(nullptr, kRichiestaNonValida, "messaggio oltre " + std::to_string(kMassimoMessaggio) + " byte");
        continue;
      }
      // Parsing without exceptions yields a discarded value on bad JSON. The raw body is released
      // right after, since only the parsed value is used.
      json j = json::parse(m->corpo, nullptr, false);
      m.reset();
      if (j.is_discarded()) {
        errore(nullptr, kErroreSintassi, "JSON non valido");
        continue;
      }
      if (tratta(j)) {
        stato = chiuso_ ? 0 : 1;
        break;
      }
    }
    {
      // The worker is told to stop under the mutex, then woken and joined, so no compile outlives
      // the server's state.
      std::lock_guard<std::mutex> l(mutex_);
      fine_ = true;
    }
    cv_.notify_all();
    lavoratore.join();
    return stato;
  }

 private:
  // Each message is dumped compact, with invalid UTF-8 in strings replaced, so text taken from a
  // document never makes the dump throw.
  void rispondi(const json& id, json risultato) {
    filo_.scrivi(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(risultato)}}.dump(-1, ' ', false,
                                                                                               json::error_handler_t::replace));
  }
  void errore(const json& id, int codice, const std::string& testo) {
    filo_.scrivi(json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", codice}, {"message", testo}}}}.dump(
        -1, ' ', false, json::error_handler_t::replace));
  }
  void notifica(const std::string& metodo, json parametri) {
    filo_.scrivi(json{{"jsonrpc", "2.0"}, {"method", metodo}, {"params", std::move(parametri)}}.dump(
        -1, ' ', false, json::error_handler_t::replace));
  }

  // True on "exit".
  bool tratta(json& j) {
    // A message with any "id" is a request. An id that is neither an integer nor a string is kept
    // as null for the error reply.
    const bool richiesta = j.is_object() && j.contains("id");
    const json id = richiesta && (j["id"].is_number_integer() || j["id"].is_string()) ? j["id"] : json(nullptr);
    if (!j.is_object() || !j.contains("method") || !j["method"].is_string()) {
      // A response to a request of ours (the server sends none) is ignored.
      if (j.is_object() && j.contains("id") && (j.contains("result") || j.contains("error"))) return false;
      errore(id, kRichiestaNonValida, "manca \"method\"");
      return false;
    }
    // A request whose id has the wrong type is refused with a null id.
    if (richiesta && id.is_null()) {
      errore(nullptr, kRichiestaNonValida, "\"id\" né numero né stringa");
      return false;
    }
    const std::string metodo = j["method"];
    json vuoto = json::object();
    // Missing params read as an empty object, so features that need none still run. Those that
    // need a key throw at at() and are reported as invalid parameters.
    json& parametri = j.contains("params") ? j["params"] : vuoto;
    // "exit" ends the loop whether it comes as a notification or a request, even before
    // "initialize".
    if (metodo == "exit") return true;
    try {
      // Notifications are handled even before "initialize" or after "shutdown". They get no reply,
      // so a malformed one is dropped silently by the catch below.
      if (!richiesta) {
        notifica_ricevuta(metodo, parametri);
        return false;
      }
      if (chiuso_) {
        errore(id, kRichiestaNonValida, "il server è in chiusura");
      } else if (!inizializzato_ && metodo != "initialize") {
        errore(id, kNonInizializzato, "il server non è inizializzato");
      } else {
        richiesta_ricevuta(id, metodo, parametri);
      }
    } catch (const json::exception& e) {
      // Any missing or mistyped field read through at() or get throws a json exception, which
      // becomes an invalid-parameters error for requests.
      if (richiesta) errore(id, kParametriNonValidi, std::string("parametri non validi: ") + e.what());
    }
    return false;
  }

  // A request on a document: the result for the open document `b`, and
  // what answers it when the document is not open.
  struct su_documento {
    // The member function that answers for an open document.
    json (server::*risposta)(const bozza& b, const json& p);
    bool nullo_se_chiuso;  // null, else an empty array
  };

  void richiesta_ricevuta(const json& id, const std::string& metodo, const json& p) {
    // "shutdown" only marks the server as closing; tratta then refuses every later request.
    if (metodo == "initialize") return rispondi(id, inizializza(p));
    if (metodo == "shutdown") {
      chiuso_ = true;
      return rispondi(id, nullptr);
    }
    // The only request not tied to one document: it searches every open document and its partners.
    if (metodo == "workspace/symbol") return rispondi(id, simboli_area(p.value("query", "")));
    // A request naming a document first checks whether that document's partner changed on disk,
    // queuing a compile if so, even when the method then turns out unknown.
    if (p.contains("textDocument") && p["textDocument"].is_object() && p["textDocument"].contains("uri") &&
        p["textDocument"]["uri"].is_string()) {
      partner_cambiato(p["textDocument"]["uri"].get<std::string>());
    }
    // Maps each method to its answering member and to the answer for a document that is not open:
    // null for hover and signature help, an empty array for the rest.
    static const std::map<std::string, su_documento> kSuDocumento = {
        {"textDocument/hover", {&server::spiegazione_al, true}},
        {"textDocument/completion", {&server::proposte_al, false}},
        {"textDocument/signatureHelp", {&server::firma_alla_posizione, true}},
        {"textDocument/documentSymbol", {&server::simboli_del_documento, false}},
        {"textDocument/formatting", {&server::formattazione, false}},
        {"textDocument/codeAction", {&server::azioni_nel_tratto, false}},
        {"textDocument/inlayHint", {&server::suggerimenti_nel_tratto, false}},
        {"textDocument/foldingRange", {&server::pieghe_del_documento, false}},
        {"textDocument/definition", {&server::definizioni, false}},
        {"textDocument/references", {&server::riferimenti, false}}};
    const auto g = kSuDocumento.find(metodo);
    if (g == kSuDocumento.end()) return errore(id, kMetodoSconosciuto, "metodo sconosciuto: " + metodo);
    // The URI is read with at(), so a request without it is reported as invalid parameters.
    const bozza* b = bozze_.trova(p.at("textDocument").at("uri").get<std::string>());
    if (!b) return rispondi(id, g->second.nullo_se_chiuso ? json(nullptr) : json::array());
    return rispondi(id, (this->*g->second.risposta)(*b, p));
  }

  // The answers on an open document, one a method of the table above.

  // The explanation of the record at the position; a train's with its line's.
  json spiegazione_al(const bozza& b, const json& p) {
    const righe_client r = righe_della(b.testo());
    int riga = 0;
    const std::size_t byte = r.byte_di(p.at("position"), riga);
    const documento d = analizza(b.testo(), tipo_della_bozza(b));
    std::optional<documento> linea;
    coppia c;
    if (d.tipo == descrizione::treno) {
      // `c` is declared outside the branch because the line's analysis points into the pair's
      // text, which must live until spiega returns. A line description serves as its own line.
      c = trova_coppia(b, bozze_);
      if (c.linea.presente) linea = analizza(*c.linea.contenuto, descrizione::linea);
    }
    const std::optional<spiegazione> s = spiega(d, riga, byte, d.tipo == descrizione::linea ? &d : linea ? &*linea : nullptr);
    return s ? spiegazione_json(*s, r) : json(nullptr);
  }

  // What may be written at the position.
  json proposte_al(const bozza& b, const json& p) {
    const righe_client r = righe_della(b.testo());
    int riga = 0;
    const std::size_t byte = r.byte_di(p.at("position"), riga);
    return proposte_json(proponi(analizza(b.testo(), tipo_della_bozza(b)), riga, byte, snippet_), riga, r);
  }

  // The fields of the record being written at the position.
  json firma_alla_posizione(const bozza& b, const json& p) {
    const righe_client r = righe_della(b.testo());
    int riga = 0;
    const std::size_t byte = r.byte_di(p.at("position"), riga);
    const std::optional<firma> f = firma_al(analizza(b.testo(), tipo_della_bozza(b)), riga, byte);
    return f ? firma_json(*f) : json(nullptr);
  }

  json simboli_del_documento(const bozza& b, const json&) {
    return simboli_json(simboli(analizza(b.testo(), tipo_della_bozza(b))), righe_della(b.testo()));
  }

  // The fixes on the lines of the range for the diagnostics the client sends.
  json azioni_nel_tratto(const bozza& b, const json& p) {
    const righe_client r = righe_della(b.testo());
    // Each diagnostic the client sends is turned back into a line and byte span of this document.
    // The end line is read only to convert the end column. A numeric code becomes its decimal
    // text, so 12 arrives as "12".
    const json& diagnostiche = p.at("context").at("diagnostics");
    std::vector<diagnostica_ricevuta> ricevute;
    for (const json& x : diagnostiche) {
      diagnostica_ricevuta y;
      int fine = 0;
      y.da = r.byte_di(x.at("range").at("start"), y.riga);
      y.a = r.byte_di(x.at("range").at("end"), fine);
      if (x.contains("code")) y.codice = x["code"].is_string() ? x["code"].get<std::string>() : x["code"].dump();
      y.messaggio = x.value("message", "");
      ricevute.push_back(std::move(y));
    }
    // Only the lines of the requested range count, not its columns.
    const int prima = p.at("range").at("start").at("line");
    const int ultima = p.at("range").at("end").at("line");
    // The client's diagnostics are passed on unchanged, so each action can name the one it fixes
    // by its index there.
    return azioni_json(azioni(analizza(b.testo(), tipo_della_bozza(b)), prima, ultima, ricevute), b.uri, r,
                       diagnostiche);
  }

  // The hints shown inline on the lines of the range.
  json suggerimenti_nel_tratto(const bozza& b, const json& p) {
    const documento d = analizza(b.testo(), tipo_della_bozza(b));
    // The pair outlives the analysis of its line, which points into its text.
    coppia c;
    std::optional<documento> linea;
    if (d.tipo == descrizione::treno) {
      c = trova_coppia(b, bozze_);
      if (c.linea.presente) linea = analizza(*c.linea.contenuto, descrizione::linea);
    }
    const int prima = p.at("range").at("start").at("line");
    const int ultima = p.at("range").at("end").at("line");
    return suggerimenti_json(suggerimenti(d, prima, ultima, d.tipo == descrizione::linea ? &d : linea ? &*linea : nullptr),
                             righe_della(b.testo()));
  }

  json definizioni(const bozza& b, const json& p) { return luoghi_vicini(b, p, false); }
  json riferimenti(const bozza& b, const json& p) { return luoghi_vicini(b, p, true); }

  // The places of the objects near the line of the position, in the
  // document and its partner; with `riferimenti` those of the station there.
  json luoghi_vicini(const bozza& b, const json& p, bool riferimenti) {
    const righe_client r = righe_della(b.testo());
    int riga = 0;
    // Only the line matters; the byte is converted and dropped.
    r.byte_di(p.at("position"), riga);
    const documento d = analizza(b.testo(), tipo_della_bozza(b));
    const coppia c = trova_coppia(b, bozze_);
    // The partner is the train for a line description and the line for a train.
    const membro_coppia& altro = d.tipo == descrizione::linea ? c.treno : c.linea;
    std::optional<documento> a;
    if (altro.presente) a = analizza(*altro.contenuto, d.tipo == descrizione::linea ? descrizione::treno : descrizione::linea);
    // The partner's own lines convert the places found in it, those that come back with documento
    // 1.
    const righe_client ra = righe_della(*altro.contenuto);
    json luoghi = json::array();
    const documento* partner = a ? &*a : nullptr;
    std::vector<luogo_vicino> trovati = riferimenti ? riferimenti_stazione(d, riga, partner) : oggetti_vicini(d, riga, partner);
    // The station itself only when the client asks for the declaration.
    if (riferimenti && !trovati.empty() && !p.value("context", json::object()).value("includeDeclaration", true)) {
      // riferimenti_stazione puts the station first, so erasing the first element drops it.
      // includeDeclaration counts as true when the client leaves it out.
      trovati.erase(trovati.begin());
    }
    for (const luogo_vicino& x : trovati) {
      luoghi.push_back({{"uri", x.documento == 0 ? b.uri : altro.uri},
                        {"range", (x.documento == 0 ? r : ra).intervallo_json(x.riga, x.da, x.a)}});
    }
    return luoghi;
  }

  json pieghe_del_documento(const bozza& b, const json&) {
    return pieghe_json(pieghe(analizza(b.testo(), tipo_della_bozza(b))));
  }

  // The edits that format the whole document.
  json formattazione(const bozza& b, const json&) {
    return sostituzioni_json(formatta(analizza(b.testo(), tipo_della_bozza(b))), righe_della(b.testo()));
  }

  // The stations and the signs of the open documents and of their
  // partners whose name holds the query, in any letter case.
  json simboli_area(const std::string& domanda) {
    // Only ASCII letters are lowered; other bytes compare as they are. An empty query matches
    // every name.
    const auto basso = [](std::string x) {
      for (char& c : x) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      return x;
    };
    const std::string cercato = basso(domanda);
    // Keyed by URI, so a description that is the partner of several open documents is searched
    // once; emplace keeps the first entry.
    std::map<std::string, std::pair<std::shared_ptr<const std::string>, descrizione>> testi;
    for (const auto& [uri, b] : bozze_.tutte()) {
      const coppia c = trova_coppia(b, bozze_);
      if (c.linea.presente) testi.emplace(c.linea.uri, std::make_pair(c.linea.contenuto, descrizione::linea));
      if (c.treno.presente) testi.emplace(c.treno.uri, std::make_pair(c.treno.contenuto, descrizione::treno));
    }
    json r = json::array();
    for (const auto& [uri, t] : testi) {
      const righe_client righe = righe_della(*t.first);
      for (const simbolo& sezione : simboli(analizza(*t.first, t.second))) {
        // Symbols are taken one level down, under their section, whose name is sent as the
        // container.
        for (const simbolo& x : sezione.figli) {
          if (x.tipo != tipo_simbolo::stazione && x.tipo != tipo_simbolo::cartello) continue;
          if (basso(x.nome).find(cercato) == std::string::npos) continue;
          r.push_back({{"name", x.nome},
                       {"kind", static_cast<int>(x.tipo)},
                       {"containerName", sezione.nome},
                       {"location", {{"uri", uri}, {"range", righe.intervallo_json(x.riga_nome, x.nome_da, x.nome_a)}}}});
        }
      }
    }
    return r;
  }

  json inizializza(const json& p) {
    inizializzato_ = true;
    // UTF-16 is the protocol's default. UTF-8 is chosen only when the client lists it, and unita_
    // then counts bytes directly.
    std::string codifica = "utf-16";
    if (p.contains("capabilities") && p["capabilities"].contains("general") &&
        p["capabilities"]["general"].contains("positionEncodings")) {
      for (const json& e : p["capabilities"]["general"]["positionEncodings"]) {
        if (e == "utf-8") codifica = "utf-8";
      }
    }
    unita_ = codifica == "utf-8" ? unita_colonne::utf8 : unita_colonne::utf16;
    // Snippets only to a client that says it expands them: another inserts
    // their place holders as they are.
    const json* voce = &p;
    // Walks the nested capability keys, ending at null as soon as a key is missing or a level is
    // not an object.
    for (const char* k : {"capabilities", "textDocument", "completion", "completionItem", "snippetSupport"}) {
      voce = voce->is_object() && voce->contains(k) ? &(*voce)[k] : nullptr;
      if (!voce) break;
    }
    snippet_ = voce && voce->is_boolean() && voce->get<bool>();
    voce = &p;
    for (const char* k : {"capabilities", "workspace", "didChangeWatchedFiles", "dynamicRegistration"}) {
      voce = voce->is_object() && voce->contains(k) ? &(*voce)[k] : nullptr;
      if (!voce) break;
    }
    osserva_file_ = voce && voce->is_boolean() && voce->get<bool>();
    // initializationOptions take the same form as the "scenario" settings.
    if (p.contains("initializationOptions")) impostazioni(p["initializationOptions"]);
    // change 2 asks for incremental edits, which notifica_ricevuta passes to bozze_ by range; '['
    // triggers completion and ',' triggers signature help.
    return {{"capabilities",
             {{"positionEncoding", codifica},
              {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
              {"hoverProvider", true},
              {"completionProvider", {{"triggerCharacters", {"["}}}},
              {"signatureHelpProvider", {{"triggerCharacters", {","}}, {"retriggerCharacters", {" "}}}},
              {"documentSymbolProvider", true},
              {"documentFormattingProvider", true},
              {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
              {"inlayHintProvider", true},
              {"foldingRangeProvider", true},
              {"definitionProvider", true},
              {"referencesProvider", true},
              {"workspaceSymbolProvider", true}}},
            {"serverInfo", {{"name", "scenario"}, {"version", kVersione}}}};
  }

  // {"severo": true, "ritardo": 30}, as initializationOptions or as the
  // "scenario" section of the workspace settings.
  void impostazioni(const json& s) {
    // The mutex is taken because the worker reads opzioni_ under it. A negative delay is clamped
    // to 0, and a field of the wrong type is ignored.
    if (!s.is_object()) return;
    std::lock_guard<std::mutex> l(mutex_);
    if (s.contains("severo") && s["severo"].is_boolean()) opzioni_.severo = s["severo"];
    if (s.contains("ritardo") && s["ritardo"].is_number_integer()) ritardo_ = std::max(0, s["ritardo"].get<int>());
  }

  // The texts are moved out of the message, never copied: they may be large.
  void notifica_ricevuta(const std::string& metodo, json& p) {
    if (metodo == "textDocument/didOpen") {
      json& d = p.at("textDocument");
      std::lock_guard<std::mutex> l(mutex_);
      // The text is moved out of the parsed message. A "text" that is not a string makes get_ref
      // throw, and the notification is dropped.
      bozze_.apri(d.at("uri"), std::move(d.at("text").get_ref<std::string&>()), d.value("version", 0));
      in_attesa(d.at("uri"));
    } else if (metodo == "textDocument/didChange") {
      const std::string uri = p.at("textDocument").at("uri");
      std::vector<modifica> m;
      // The edits are parsed before the lock is taken, so the worker waits less.
      for (json& c : p.at("contentChanges")) {
        modifica x;
        x.testo = std::move(c.at("text").get_ref<std::string&>());
        if (c.contains("range")) {
          const json& r = c["range"];
          x.dove = intervallo{{r.at("start").at("line"), r.at("start").at("character")},
                              {r.at("end").at("line"), r.at("end").at("character")}};
        }
        m.push_back(std::move(x));
      }
      std::lock_guard<std::mutex> l(mutex_);
      // Only a change that bozze_.cambia accepts queues a compile.
      if (bozze_.cambia(uri, m, p.at("textDocument").value("version", 0), unita_)) in_attesa(uri);
    } else if (metodo == "textDocument/didClose") {
      const std::string uri = p.at("textDocument").at("uri");
      std::lock_guard<std::mutex> l(mutex_);
      bozze_.chiudi(uri);
      // Bumping the generation makes a round running now stale, so it publishes nothing for the
      // closed document. The empty list clears what the client shows for it.
      ++generazione_;
      in_attesa_.erase(uri);
      notifica("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", json::array()}});
      // A partner closed falls back to its file on disk: the pairs of the
      // documents still open are compiled again.
      for (const auto& [altro, b] : bozze_.tutte()) in_attesa(altro);
    } else if (metodo == "textDocument/didSave" || metodo == "workspace/didChangeWatchedFiles") {
      // A file on disk changed: the pairs of every open document may too.
      std::lock_guard<std::mutex> l(mutex_);
      // Every open document is queued, because any of their partners may be the file that changed.
      for (const auto& [uri, b] : bozze_.tutte()) in_attesa(uri);
    } else if (metodo == "workspace/didChangeConfiguration") {
      const json s = p.value("settings", json::object());
      // Settings may come wrapped in a "scenario" section or bare.
      impostazioni(s.contains("scenario") ? s["scenario"] : s);
      std::lock_guard<std::mutex> l(mutex_);
      for (const auto& [uri, b] : bozze_.tutte()) in_attesa(uri);
    } else if (metodo == "initialized" && osserva_file_) {
      // The partners on disk: the client tells when a description changes
      // there, and the open documents' pairs are compiled again.
      filo_.scrivi(json{{"jsonrpc", "2.0"},
                        {"id", "scenario-osserva"},
                        {"method", "client/registerCapability"},
                        {"params",
                         {{"registrations",
                           {{{"id", "scenario-file"},
                             {"method", "workspace/didChangeWatchedFiles"},
                             {"registerOptions", {{"watchers", {{{"globPattern", "**/*.{txt,TXT}"}}}}}}}}}}}}
                       .dump());
    }
    // Other notifications ("$/cancelRequest", ...) ask nothing.
  }

  // Called with the mutex held.
  void in_attesa(const std::string& uri) {
    // Each call bumps the generation and resets the deadline to ritardo_ milliseconds from now.
    // With a 30 ms delay, changes at 0 and 20 ms are compiled together, no earlier than 50 ms.
    ++generazione_;
    in_attesa_.insert(uri);
    scadenza_ = orologio::now() + std::chrono::milliseconds(ritardo_);
    cv_.notify_all();
  }

  // A request on a document whose partner on disk has changed since its
  // last compile (an editor that watches no files tells nothing) compiles
  // the pair again.
  void partner_cambiato(const std::string& uri) {
    // Checks only the records the worker left: none exists for a document never compiled, and the
    // path is empty when the partner is open or missing. A document already waiting is not queued
    // twice.
    std::lock_guard<std::mutex> l(mutex_);
    const auto x = dal_disco_.find(uri);
    if (x == dal_disco_.end() || x->second.percorso.empty() || in_attesa_.count(uri)) return;
    std::error_code ec;
    const auto ora = std::filesystem::last_write_time(x->second.percorso, ec);
    // An unchanged time means nothing to do. Otherwise the new time is stored, so the same change
    // queues only one compile.
    if (ora == x->second.ora) return;
    x->second.ora = ora;
    in_attesa(uri);
  }

  // Reads unita_ without the lock, which holds because only the main thread changes it.
  righe_client righe_della(const std::string& testo) const { return {righe_di(testo), unita_}; }

  // The worker: compiles the pairs of the documents waiting, once the
  // pause after the last change has passed, and publishes their diagnostics
  // unless a change came in meanwhile.
  void lavora() {
    std::unique_lock<std::mutex> l(mutex_);
    while (true) {
      // Sleeps until something is waiting or the server ends.
      cv_.wait(l, [this] { return fine_ || !in_attesa_.empty(); });
      if (fine_) return;
      // Waits out the pause, then checks again from the top, since a change meanwhile may have
      // moved the deadline.
      if (orologio::now() < scadenza_) {
        cv_.wait_until(l, scadenza_);
        continue;
      }
      // The set is cleared after the move because a moved-from set's contents are unspecified.
      const std::set<std::string> uri = std::move(in_attesa_);
      in_attesa_.clear();
      const uint64_t generazione = generazione_;
      // The drafts, options and units are copied so the compile runs unlocked while the main
      // thread keeps handling messages.
      const bozze copia = bozze_;
      const opzioni_diagnostica o = opzioni_;
      const unita_colonne u = unita_;
      l.unlock();
      std::map<std::string, partner_su_disco> dal_disco;
      std::vector<json> pubblicazioni = diagnostica_aperti(uri, copia, o, u, dal_disco);
      l.lock();
      // The partner records are merged even from a stale round, since their times were read from
      // disk either way.
      for (auto& [x, d] : dal_disco) dal_disco_[x] = std::move(d);
      if (generazione != generazione_) {
        // Stale: a change came in; its own round compiles these again.
        if (!fine_) in_attesa_.insert(uri.begin(), uri.end());
        continue;
      }
      // Published under the mutex right after the generation check, so no change can come in
      // between the check and the send.
      for (json& x : pubblicazioni) notifica("textDocument/publishDiagnostics", std::move(x));
    }
  }

  // For each waiting document still open in the copy, finds its pair and records where its partner
  // lives on disk. Each pair is compiled once, even when both of its members were waiting.
  static std::vector<json> diagnostica_aperti(const std::set<std::string>& uri, const bozze& aperte,
                                              const opzioni_diagnostica& o, unita_colonne u,
                                              std::map<std::string, partner_su_disco>& dal_disco) {
    std::vector<json> r;
    std::set<std::pair<std::string, std::string>> fatte;
    for (const std::string& x : uri) {
      const bozza* b = aperte.trova(x);
      if (!b) continue;
      const coppia c = trova_coppia(*b, aperte);
      const membro_coppia& altro = tipo_della_bozza(*b) == descrizione::linea ? c.treno : c.linea;
      // An entry is created for every document, so a partner that is now open or gone leaves an
      // empty path and partner_cambiato stops checking it.
      partner_su_disco& disco = dal_disco[x];
      if (altro.presente && !altro.aperto && !altro.percorso.empty()) {
        disco.percorso = altro.percorso;
        std::error_code ec;
        disco.ora = std::filesystem::last_write_time(altro.percorso, ec);
      }
      // The disk record is made before this check, so the second member of an already compiled
      // pair still gets its own.
      if (!fatte.insert({c.linea.uri, c.treno.uri}).second) continue;
      const testo_coppia linea{*c.linea.contenuto, c.linea.presente, nome_del_file(c.linea.percorso)};
      const testo_coppia treno{*c.treno.contenuto, c.treno.presente, nome_del_file(c.treno.percorso)};
      // d[0] holds the line's diagnostics and d[1] the train's, the same order as membri, uri_file
      // and righe.
      std::array<std::vector<diagnostica>, 2> d = diagnostica_coppia(linea, treno, o);
      const membro_coppia* membri[2] = {&c.linea, &c.treno};
      for (int f = 0; f < 2; ++f) {
        // Only when exactly one member is present does that member get the explanation. f is the
        // missing member and 1 - f the one that receives it, first in its list.
        if (membri[f]->presente || !membri[1 - f]->presente) continue;
        // The one found alone is told why its pair is missing.
        diagnostica m;
        m.g = gravita::informazione;
        m.codice = "coppia";
        m.messaggio = f == 0 ? "nessuna descrizione della linea nella cartella: il treno non si compila senza la sua linea"
                             : "nessuna descrizione del treno nella cartella: la linea è compilata con un treno vuoto";
        if (!c.errore.empty()) m.messaggio += " (" + c.errore + ")";
        d[static_cast<std::size_t>(1 - f)].insert(d[static_cast<std::size_t>(1 - f)].begin(), std::move(m));
      }
      // A note about the pair goes first in both lists.
      if (!c.nota.empty()) {
        for (int f = 0; f < 2; ++f) {
          diagnostica m;
          m.g = gravita::informazione;
          m.codice = "coppia";
          m.messaggio = c.nota;
          d[static_cast<std::size_t>(f)].insert(d[static_cast<std::size_t>(f)].begin(), std::move(m));
        }
      }
      const std::vector<std::string> uri_file = {c.linea.uri, c.treno.uri};
      // Both files' lines go with each publication, so related places in either file get proper
      // ranges.
      const std::vector<righe_client> righe = {{righe_di(*c.linea.contenuto), u}, {righe_di(*c.treno.contenuto), u}};
      for (int f = 0; f < 2; ++f) {
        // An absent member has no document to publish to.
        if (!membri[f]->presente) continue;
        json p = {{"uri", membri[f]->uri},
                  {"diagnostics", diagnostiche_json(d[static_cast<std::size_t>(f)], righe[static_cast<std::size_t>(f)],
                                                    uri_file, righe)}};
        // The version comes from the worker's copy, so it names the text these diagnostics were
        // computed on.
        if (const bozza* aperta = aperte.trova(membri[f]->uri)) p["version"] = aperta->versione;
        r.push_back(std::move(p));
      }
    }
    return r;
  }

  trasporto filo_;
  // Pause in milliseconds after the last change before a compile.
  int ritardo_;
  bool inizializzato_ = false;
  bool chiuso_ = false;
  bool snippet_ = false;
  bool osserva_file_ = false;  // the client registers file watchers when asked

  // Shared with the worker, under the mutex; the main thread alone changes
  // them, so it reads them without it.
  std::mutex mutex_;
  std::condition_variable cv_;
  bozze bozze_;
  // URIs of open documents waiting for a compile.
  std::set<std::string> in_attesa_;
  // Raised by every change. A round whose snapshot no longer matches when it finishes is stale.
  uint64_t generazione_ = 0;
  // The earliest time the worker may start compiling.
  orologio::time_point scadenza_{};
  // Set once, at the end. The worker returns when it sees it.
  bool fine_ = false;
  opzioni_diagnostica opzioni_;
  std::map<std::string, partner_su_disco> dal_disco_;  // by the open document's URI
  unita_colonne unita_ = unita_colonne::utf16;
};

}  // namespace

// Runs the server until "exit" or the end of the input and returns the exit status.
int esegui_server(std::istream& in, std::ostream& out, const opzioni_server& o) {
  server s(in, out, o);
  return s.esegui();
}

}  // namespace scenario::lsp
