// The server driven as an editor drives it, through its streams: the pair's
// diagnostics as the author types, hover, completion, signature help,
// outline and formatting, and a server that survives what a client may get
// wrong.
#include "lsp/server.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/limiti.h"
#include "lsp/protocollo.h"
#include "platform/cp1252.h"
#include "tests/cliente_lsp.h"
#include "tests/coppia_incorporata.h"
#include "tests/prova.h"

namespace scenario {
namespace {

using prova::json;

json documento(const std::string& uri) { return {{"textDocument", {{"uri", uri}}}}; }

json a_posizione(const std::string& uri, int riga, int colonna) {
  return {{"textDocument", {{"uri", uri}}}, {"position", {{"line", riga}, {"character", colonna}}}};
}

void apri(prova::cliente_lsp& c, const std::string& uri, const std::string& testo, int versione = 1) {
  c.notifica("textDocument/didOpen",
             {{"textDocument", {{"uri", uri}, {"languageId", "scenario"}, {"version", versione}, {"text", testo}}}});
}

void sostituisci_tutto(prova::cliente_lsp& c, const std::string& uri, const std::string& testo, int versione) {
  c.notifica("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", versione}}},
                                        {"contentChanges", {{{"text", testo}}}}});
}

// Diagnostics published for a document at a version.
json diagnostiche_versione(prova::cliente_lsp& c, const std::string& uri, int versione) {
  std::optional<json> d = c.attendi([&](const json& m) {
    return m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri &&
           m["params"].value("version", -1) == versione;
  });
  EXPECT_TRUE(d.has_value()) << "no diagnostics for " << uri << " at version " << versione;
  return d ? (*d)["params"]["diagnostics"] : json::array();
}

class server_lsp : public ::testing::Test {
 protected:
  void SetUp() override {
    prova::scrivi_file(cartella.file("linea.txt"), utf8_in_cp1252(linea));
    prova::scrivi_file(cartella.file("treno.txt"), utf8_in_cp1252(treno));
    uri_linea = lsp::uri_da_percorso(std::filesystem::absolute(cartella.file("linea.txt")).generic_string());
    uri_treno = lsp::uri_da_percorso(std::filesystem::absolute(cartella.file("treno.txt")).generic_string());
  }

  // The line with a sign on the cell of the train's signal at 7200 m.
  std::string linea_con_cartello_sul_segnale() const {
    std::string l = linea;
    l.insert(l.find("[indicazioni]") + std::string("[indicazioni]\r\n").size(), "cartello_indicatore, 7200, (X)\r\n");
    return l;
  }

  // The train opened alone, compiled clean with the line on disk.
  void apri_il_treno_pulito(prova::cliente_lsp& c) {
    apri(c, uri_treno, treno);
    EXPECT_EQ(diagnostiche_versione(c, uri_treno, 1), json::array());
  }

  // The train's version 1 diagnosed again with the signal at 7200 m under a
  // sign of the line: fault 16, the train's.
  void il_segnale_coperto_e_del_treno(prova::cliente_lsp& c) {
    const json d = diagnostiche_versione(c, uri_treno, 1);
    EXPECT_NE(d.dump().find("\"code\":16"), std::string::npos) << d.dump(1);
  }

  prova::cartella_temporanea cartella;
  std::string linea = prova::linea_incorporata_utf8();
  std::string treno = prova::treno_incorporato_utf8();
  std::string uri_linea, uri_treno;
};

TEST_F(server_lsp, UnaParolaSbagliataHaLaSuaDiagnosticaCheSparisceQuandoSiCorregge) {
  prova::cliente_lsp c;
  c.inizializza();
  std::string sbagliato = treno;
  sbagliato.replace(sbagliato.find("stazione,    3250"), 8, "stazone");
  const int riga = prova::riga_con(sbagliato, "stazone");
  apri(c, uri_treno, sbagliato);

  const json d = diagnostiche_versione(c, uri_treno, 1);
  ASSERT_FALSE(d.empty());
  const auto slip = std::find_if(d.begin(), d.end(), [&](const json& x) {
    return x["message"].get<std::string>().find("stazone") != std::string::npos;
  });
  ASSERT_NE(slip, d.end()) << d.dump(1);
  EXPECT_EQ((*slip)["range"]["start"]["line"], riga);
  // The keyword, not the whole line; and one diagnostic for the slip, not
  // another for the fields it puts out of step.
  EXPECT_EQ((*slip)["range"]["start"]["character"], 0);
  EXPECT_EQ((*slip)["range"]["end"]["character"], 7);
  EXPECT_EQ(std::count_if(d.begin(), d.end(), [&](const json& x) { return x["range"]["start"]["line"] == riga; }), 1)
      << d.dump(1);
  EXPECT_EQ((*slip)["severity"], 2);
  EXPECT_EQ((*slip)["code"], "parola");
  EXPECT_EQ((*slip)["source"], "scenario");
  // The line description of the pair, found on disk, gets its own.
  EXPECT_EQ(c.diagnostiche(uri_linea).value()["params"]["diagnostics"], json::array());

  sostituisci_tutto(c, uri_treno, treno, 2);
  EXPECT_EQ(diagnostiche_versione(c, uri_treno, 2), json::array());
  EXPECT_EQ(c.chiudi(), 0);
}

// A value outside its range: the diagnostic covers the value, as the
// compiler's column and width give it, and the kind is the compiler's.
TEST_F(server_lsp, UnValoreFuoriIntervalloCopreIlSuoCampo) {
  prova::cliente_lsp c;
  c.inizializza();
  const std::string segnale = "segnale,    7200,   2, 2, 3,  0, 0,    0,  0,0,0, 230";
  std::string t = treno;
  const std::size_t dove = t.find(segnale);
  ASSERT_NE(dove, std::string::npos);
  t.replace(dove + segnale.size() - 3, 3, "300");
  const int riga = prova::riga_con(t, "segnale,    7200");
  apri(c, uri_treno, t);
  const json d = diagnostiche_versione(c, uri_treno, 1);
  const auto x = std::find_if(d.begin(), d.end(), [](const json& y) { return y["code"] == "intervallo"; });
  ASSERT_NE(x, d.end()) << d.dump(1);
  EXPECT_EQ((*x)["range"]["start"]["line"], riga);
  EXPECT_EQ((*x)["range"]["start"]["character"], segnale.size() - 3);
  EXPECT_EQ((*x)["range"]["end"]["character"], segnale.size());
  EXPECT_NE((*x)["message"].get<std::string>().find("nei file 44"), std::string::npos) << x->dump();
  EXPECT_EQ(c.chiudi(), 0);
}

TEST_F(server_lsp, LaCorrezioneRapidaISuggerimentiELePieghe) {
  prova::cliente_lsp c;
  c.inizializza();
  std::string sbagliato = treno;
  sbagliato.replace(sbagliato.find("stazione,    3250"), 8, "stazone");
  const int riga = prova::riga_con(sbagliato, "stazone");
  apri(c, uri_treno, sbagliato);
  const json d = diagnostiche_versione(c, uri_treno, 1);
  const json azioni = c.chiedi("textDocument/codeAction",
                               {{"textDocument", {{"uri", uri_treno}}},
                                {"range", {{"start", {{"line", riga}, {"character", 0}}}, {"end", {{"line", riga}, {"character", 0}}}}},
                                {"context", {{"diagnostics", d}}}})
                          .value()["result"];
  const auto fix = std::find_if(azioni.begin(), azioni.end(), [](const json& a) { return a.value("isPreferred", false); });
  ASSERT_NE(fix, azioni.end()) << azioni.dump(1);
  EXPECT_EQ((*fix)["kind"], "quickfix");
  const json modifica = (*fix)["edit"]["changes"][uri_treno][0];
  EXPECT_EQ(modifica["newText"], "stazione");
  EXPECT_EQ(modifica["range"]["start"], (json{{"line", riga}, {"character", 0}}));
  EXPECT_EQ(modifica["range"]["end"], (json{{"line", riga}, {"character", 7}}));
  EXPECT_EQ((*fix)["diagnostics"][0]["code"], "parola");

  const int riga_segnale = prova::riga_con(treno, "segnale,    7200");
  const json h = c.chiedi("textDocument/inlayHint",
                          {{"textDocument", {{"uri", uri_treno}}},
                           {"range", {{"start", {{"line", riga_segnale}, {"character", 0}}}, {"end", {{"line", riga_segnale + 1}, {"character", 0}}}}}})
                     .value()["result"];
  ASSERT_FALSE(h.empty()) << h.dump();
  EXPECT_EQ(h[0]["label"], "cella 145, km 93+600");
  EXPECT_EQ(h[0]["position"], (json{{"line", riga_segnale}, {"character", 16}}));

  const json p = c.chiedi("textDocument/foldingRange", documento(uri_treno)).value()["result"];
  const auto stazioni = std::find_if(p.begin(), p.end(), [&](const json& x) { return x["startLine"] == prova::riga_con(treno, "[stazioni]"); });
  ASSERT_NE(stazioni, p.end()) << p.dump();
  EXPECT_GT((*stazioni)["endLine"].get<int>(), prova::riga_con(treno, "ZELMORIO"));
  EXPECT_EQ(c.chiudi(), 0);
}

TEST_F(server_lsp, UnGuastoVaAllaRigaConIlSuoCodiceEDiventaErroreConSevero) {
  prova::cliente_lsp c;
  c.inizializza({{"severo", true}});
  // The first signal keeps a time its sx drops (a warning), and a second
  // signal on its cell is fault 16 at its own line.
  std::string t = treno;
  const std::string primo = "segnale,    6000,   1, 3, 1,  0, 0,    0,  0,0,0,   0";
  t.replace(t.find(primo), primo.size(), "segnale,    6000,   1, 3, 1,  0, 0,    0,  0,0,0, 230");
  const std::string secondo = "segnale,    7200,   2, 2, 3,  0, 0,    0,  0,0,0, 230";
  t.replace(t.find(secondo), secondo.size(), "segnale,    6000,   2, 2, 3,  0, 0,    0,  0,0,0, 230");
  apri(c, uri_treno, t);
  const json d = diagnostiche_versione(c, uri_treno, 1);
  ASSERT_EQ(d.size(), 3u) << d.dump(1);
  EXPECT_EQ(d[0]["code"], "scartato");
  EXPECT_EQ(d[0]["severity"], 1);  // a warning, counted as a fault
  EXPECT_EQ(d[0]["range"]["start"]["line"], prova::riga_con(t, "segnale,    6000,   1"));
  EXPECT_EQ(d[1]["code"], 16);
  EXPECT_EQ(d[1]["severity"], 1);
  EXPECT_EQ(d[1]["range"]["start"]["line"], prova::riga_con(t, "segnale,    6000,   2"));
  EXPECT_NE(d[1]["message"].get<std::string>().find("codice 16 a 6000 m"), std::string::npos);
  // The fault covers the value that holds its position, and points at the
  // record that holds its cell, as the whole of that record's line.
  const std::string riga_secondo = "segnale,    6000,   2";
  EXPECT_EQ(d[1]["range"]["start"]["character"], riga_secondo.find("6000"));
  EXPECT_EQ(d[1]["range"]["end"]["character"], riga_secondo.find("6000") + 4);
  ASSERT_EQ(d[1]["relatedInformation"].size(), 1u) << d[1].dump(1);
  const json& occupante = d[1]["relatedInformation"][0]["location"];
  EXPECT_EQ(occupante["uri"], uri_treno);
  EXPECT_EQ(occupante["range"]["start"], (json{{"line", prova::riga_con(t, "segnale,    6000,   1")}, {"character", 0}}));
  EXPECT_EQ(occupante["range"]["end"], (json{{"line", prova::riga_con(t, "segnale,    6000,   1")}, {"character", primo.size()}}));
  // The reading stopped there: a note, at the first record not compiled.
  EXPECT_EQ(d[2]["code"], "arresto");
  EXPECT_EQ(d[2]["severity"], 3);
  EXPECT_EQ(d[2]["range"]["start"]["line"], prova::riga_con(t, "segnale,    6000,   2") + 1);

  // Without --severo the warning is a warning.
  c.notifica("workspace/didChangeConfiguration", {{"settings", {{"scenario", {{"severo", false}}}}}});
  const json d2 = diagnostiche_versione(c, uri_treno, 1);
  ASSERT_EQ(d2.size(), 3u);
  EXPECT_EQ(d2[0]["severity"], 2);
}

TEST_F(server_lsp, LaLineaApertaContaSulFileEIGuastiDellaLineaVannoAllaLinea) {
  prova::cliente_lsp c;
  c.inizializza();
  apri_il_treno_pulito(c);
  // The line opened with a gradient out of range: its buffer, not the file,
  // is compiled with the train.
  std::string l = linea;
  const auto i = l.find("pendenza,");
  const auto fine = l.find('\r', i);
  l.replace(i, fine - i, "pendenza, 100, 300");
  apri(c, uri_linea, l, 7);
  const json d = diagnostiche_versione(c, uri_linea, 7);
  ASSERT_EQ(d.size(), 1u) << d.dump(1);
  EXPECT_EQ(d[0]["code"], "pendenza");
  EXPECT_EQ(d[0]["range"]["start"]["line"], prova::riga_con(l, "pendenza, 100, 300"));
}

TEST_F(server_lsp, UnaDescrizioneSenzaCoppiaLoDice) {
  prova::cartella_temporanea sola;
  const std::string uri = lsp::uri_da_percorso(std::filesystem::absolute(sola.file("treno.txt")).generic_string());
  prova::cliente_lsp c;
  c.inizializza();
  apri(c, uri, treno);
  const json d = diagnostiche_versione(c, uri, 1);
  ASSERT_EQ(d.size(), 1u) << d.dump(1);
  EXPECT_EQ(d[0]["code"], "coppia");
  EXPECT_EQ(d[0]["severity"], 3);
}

TEST_F(server_lsp, UnCarattereCheWindows1252NonContieneAllaSuaRiga) {
  prova::cliente_lsp c;
  c.inizializza();
  std::string t = treno;
  t.replace(t.find("ZELMORIO PAESE"), 14, "ZELMORIO → PAESE ő");
  t.replace(t.find("TASCAVIA"), 8, "TASCAVIA €");  // in Windows-1252
  apri(c, uri_treno, t);
  const json d = diagnostiche_versione(c, uri_treno, 1);
  // Each character that cannot be saved, not only the first of its line.
  ASSERT_EQ(d.size(), 2u) << d.dump(1);
  const std::string riga = t.substr(t.rfind('\n', t.find("ZELMORIO")) + 1);
  for (const json& x : d) {
    EXPECT_EQ(x["code"], "codifica");
    EXPECT_EQ(x["range"]["start"]["line"], prova::riga_con(t, "ZELMORIO"));
  }
  EXPECT_EQ(d[0]["range"]["start"]["character"], riga.find("→"));  // ASCII before it: bytes are UTF-16 units
  EXPECT_EQ(d[1]["range"]["start"]["character"], riga.find("→") + 8);  // "→" is one unit, 3 bytes
}

TEST_F(server_lsp, UnaDescrizioneOltre64MiBERifiutata) {
  prova::cliente_lsp c;
  c.inizializza();
  // The message written by hand: one copy of the text, not the several
  // that building it as JSON would take.
  const std::string testo = json(treno).dump();
  std::string corpo = R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" +
                      uri_treno + R"(","languageId":"scenario","version":1,"text":)";
  corpo.reserve(corpo.size() + kMassimoDescrizione + 100);
  corpo.append(testo, 0, testo.size() - 1);
  corpo.append(kMassimoDescrizione + 1 - treno.size(), ' ');
  corpo += "\"}}}";
  c.invia_grezzo("Content-Length: " + std::to_string(corpo.size()) + "\r\n\r\n");
  c.invia_grezzo(corpo);
  corpo = {};
  const json d = diagnostiche_versione(c, uri_treno, 1);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0]["code"], "dimensione");
  EXPECT_EQ(d[0]["message"], descrizione_troppo_grande(kMassimoDescrizione));
  EXPECT_EQ(c.chiudi(), 0);
}

json con_snippet() { return {{"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", true}}}}}}}}; }

TEST_F(server_lsp, HoverCompletamentoFirmaEStruttura) {
  prova::cliente_lsp c;
  c.inizializza(json::object(), con_snippet());
  apri(c, uri_treno, treno);
  apri(c, uri_linea, linea);
  const int riga_segnale = prova::riga_con(treno, "segnale,    7200");

  // The keyword: its reference, every value named.
  json h = c.chiedi("textDocument/hover", a_posizione(uri_treno, riga_segnale, 3)).value()["result"];
  const std::string testo = h["contents"]["value"];
  for (const char* v : {"`sx`", "`s1`", "`rapp`", "`tempo`", "dato4 = rapp × 10 + sx × 3 + dx", "Esempio"}) {
    EXPECT_NE(testo.find(v), std::string::npos) << v << " in " << testo;
  }
  EXPECT_EQ(h["range"]["start"]["character"], 0);
  EXPECT_EQ(h["range"]["end"]["character"], 7);
  // A value: its name and meaning.
  const int colonna_sx = static_cast<int>(std::string("segnale,    7200,   ").size());
  h = c.chiedi("textDocument/hover", a_posizione(uri_treno, riga_segnale, colonna_sx)).value()["result"];
  EXPECT_NE(h["contents"]["value"].get<std::string>().find("**sx** — valore 2 di `segnale`"), std::string::npos);
  // A position: its cell and its chainage, from the line of the pair.
  h = c.chiedi("textDocument/hover", a_posizione(uri_treno, riga_segnale, 13)).value()["result"];
  EXPECT_NE(h["contents"]["value"].get<std::string>().find("cella 145 (segnale)"), std::string::npos) << h.dump();
  EXPECT_NE(h["contents"]["value"].get<std::string>().find("km 93+600 (tratto uno)"), std::string::npos) << h.dump();
  // A change of speed holds from round(p / 50) on, not a signal's cell;
  // the chainage at 0 m is the one written.
  const int riga_velocita = prova::riga_con(treno, "velocita,    2150");
  h = c.chiedi("textDocument/hover", a_posizione(uri_treno, riga_velocita, 14)).value()["result"];
  EXPECT_NE(h["contents"]["value"].get<std::string>().find("cella 43 (velocità)"), std::string::npos) << h.dump();
  const int riga_km = prova::riga_con(linea, "progressiva chilometrica uno");
  h = c.chiedi("textDocument/hover", a_posizione(uri_linea, riga_km, 33)).value()["result"];
  EXPECT_NE(h["contents"]["value"].get<std::string>().find("0 m: progressiva km 100+800 (tratto uno)"), std::string::npos)
      << h.dump();

  // Completion at the start of a new line in [stazioni].
  const int riga_stazioni = prova::riga_con(treno, "[stazioni]");
  std::string t = treno;
  t.insert(t.find("[stazioni]") + std::string("[stazioni]\r\n").size(), "st\r\n");
  sostituisci_tutto(c, uri_treno, t, 2);
  json p = c.chiedi("textDocument/completion", a_posizione(uri_treno, riga_stazioni + 1, 2)).value()["result"];
  std::vector<std::string> etichette;
  for (const json& x : p["items"]) etichette.push_back(x["label"]);
  EXPECT_NE(std::find(etichette.begin(), etichette.end(), "stazione"), etichette.end());
  EXPECT_NE(std::find(etichette.begin(), etichette.end(), "[fine]"), etichette.end());
  EXPECT_EQ(std::find(etichette.begin(), etichette.end(), "segnale"), etichette.end());  // not in this section
  const auto stazione = std::find_if(p["items"].begin(), p["items"].end(), [](const json& x) { return x["label"] == "stazione"; });
  EXPECT_EQ((*stazione)["insertTextFormat"], 2);
  EXPECT_EQ((*stazione)["textEdit"]["newText"].get<std::string>().substr(0, 36), "stazione, ${1:posizione}, ${2:tipo},");
  EXPECT_EQ((*stazione)["textEdit"]["range"]["start"]["character"], 0);
  EXPECT_EQ((*stazione)["textEdit"]["range"]["end"]["character"], 2);

  // Signature help on the fourth value of a station.
  const int riga_velmo = prova::riga_con(t, "VELMO");
  json f = c.chiedi("textDocument/signatureHelp", a_posizione(uri_treno, riga_velmo, 30)).value()["result"];
  EXPECT_EQ(f["activeParameter"], 3);
  const json par = f["signatures"][0]["parameters"][3]["label"];
  EXPECT_EQ(f["signatures"][0]["label"].get<std::string>().substr(par[0].get<std::size_t>(),
                                                                  par[1].get<std::size_t>() - par[0].get<std::size_t>()),
            "attributo_1");

  // The outline: the stations by name under their section.
  json s = c.chiedi("textDocument/documentSymbol", documento(uri_treno)).value()["result"];
  const auto sezione = std::find_if(s.begin(), s.end(), [](const json& x) { return x["name"] == "[stazioni]"; });
  ASSERT_NE(sezione, s.end());
  std::vector<std::string> nomi;
  for (const json& x : (*sezione)["children"]) nomi.push_back(x["name"]);
  EXPECT_EQ(nomi, (std::vector<std::string>{"VELMO", "ZELMORIO PAESE", "TASCAVIA", "ORBENTE", "VASCOLINO", "PRIMELLA",
                                            "CORVAGNO", "P.M. LUSTRIGO", "FENARDO", "VERDAL"}));
  EXPECT_EQ((*sezione)["children"][1]["detail"], "stazione, 3250 m");
  const auto segnali = std::find_if(s.begin(), s.end(), [](const json& x) { return x["name"] == "[segnali]"; });
  ASSERT_NE(segnali, s.end());
  EXPECT_EQ((*segnali)["children"][0]["name"], "segnale 6000 m");
  EXPECT_EQ(c.chiudi(), 0);
}

// A client that does not say it expands snippets (Neovim 0.7 without a
// snippet plugin) would insert their place holders as text.
TEST_F(server_lsp, SenzaSupportoDegliSnippetIlCompletamentoETestoSemplice) {
  for (const json& capacita : {json::object(), json{{"textDocument", {{"completion", {{"completionItem", {{"snippetSupport", false}}}}}}}}}) {
    prova::cliente_lsp c;
    c.inizializza(json::object(), capacita);
    std::string t = treno;
    t.insert(t.find("[segnali]") + std::string("[segnali]\r\n").size(), "se\r\n");
    apri(c, uri_treno, t);
    const int riga = prova::riga_con(treno, "[segnali]") + 1;
    const json p = c.chiedi("textDocument/completion", a_posizione(uri_treno, riga, 2)).value()["result"];
    ASSERT_FALSE(p["items"].empty());
    for (const json& x : p["items"]) {
      EXPECT_EQ(x["insertTextFormat"], 1) << x.dump();
      EXPECT_EQ(x["textEdit"]["newText"].get<std::string>().find('$'), std::string::npos) << x.dump();
    }
    const auto segnale = std::find_if(p["items"].begin(), p["items"].end(), [](const json& x) { return x["label"] == "segnale"; });
    ASSERT_NE(segnale, p["items"].end());
    EXPECT_EQ((*segnale)["textEdit"]["newText"], "segnale, ");
    EXPECT_EQ(c.chiudi(), 0);
  }
}

TEST_F(server_lsp, LaFormattazioneAllineaSenzaCambiareCiòCheILettoriVedono) {
  prova::cliente_lsp c;
  c.inizializza();
  apri(c, uri_linea, "[generale]\r\nlunghezza percorso, 30000\r\n[pendenze]\r\npendenza,0,5\r\npendenza,  12000, -3\r\n[fine]\r\n");
  const json e = c.chiedi("textDocument/formatting", {{"textDocument", {{"uri", uri_linea}}},
                                                      {"options", {{"tabSize", 4}, {"insertSpaces", true}}}})
                     .value()["result"];
  ASSERT_EQ(e.size(), 2u) << e.dump();
  EXPECT_EQ(e[0]["newText"], "pendenza,     0,  5");
  EXPECT_EQ(e[1]["newText"], "pendenza, 12000, -3");
  EXPECT_EQ(e[0]["range"]["start"]["line"], 3);
}

TEST_F(server_lsp, UnMessaggioMalformatoOUnMetodoSconosciutoNonFermanoIlServer) {
  prova::cliente_lsp c;
  const json prima = c.chiedi("textDocument/hover", a_posizione(uri_treno, 0, 0)).value();
  EXPECT_EQ(prima["error"]["code"], -32002);  // not initialised yet
  c.inizializza();
  c.invia_grezzo("Content-Length: 9\r\n\r\n{not json");
  EXPECT_EQ(c.attendi([](const json& m) { return m.contains("error"); }).value()["error"]["code"], -32700);
  c.invia_grezzo("Content-Type: x\r\n\r\n");
  EXPECT_EQ(c.attendi([](const json& m) { return m.contains("error"); }).value()["error"]["code"], -32600);
  // A header that promises fewer bytes than its body holds: the frame is
  // refused and the next one served.
  c.invia_grezzo("Content-Length: 20\r\n\r\n" + json{{"jsonrpc", "2.0"}, {"id", 999}, {"method", "shutdown"}}.dump());
  EXPECT_EQ(c.attendi([](const json& m) { return m.contains("error"); }).value()["error"]["code"], -32700);
  EXPECT_EQ(c.chiedi("textDocument/nonEsiste", json::object()).value()["error"]["code"], -32601);
  c.invia({{"jsonrpc", "2.0"}, {"id", 1000}, {"params", {}}});
  EXPECT_EQ(c.risposta(1000).value()["error"]["code"], -32600);
  EXPECT_EQ(c.chiedi("textDocument/nonEsiste", json::object()).value()["error"]["code"], -32601);
  EXPECT_EQ(c.chiedi("textDocument/hover", {{"textDocument", 3}}).value()["error"]["code"], -32602);
  c.notifica("textDocument/didOpen", {{"textDocument", "rotto"}});  // a notification gets no answer
  c.notifica("$/qualcosa", json::object());
  // Still serving.
  apri_il_treno_pulito(c);
  const json s = c.chiedi("textDocument/documentSymbol", documento(uri_treno)).value();
  EXPECT_TRUE(s["result"].is_array());
  for (const json& m : c.non_presi()) EXPECT_FALSE(m.contains("error")) << m.dump();
  EXPECT_EQ(c.chiudi(), 0);
}

// The fixture pair whose diagnostics "scenario compila" shows in its test:
// the editor gets the same ones, track plan included, the stop as a note.
TEST_F(server_lsp, LaCompilazioneEQuellaDelComandoConLaPianta) {
  const std::string linea_guasti = cp1252_in_utf8(prova::leggi_file(prova::fixture_autori("guasti_linea.txt")));
  const std::string treno_guasti = cp1252_in_utf8(prova::leggi_file(prova::fixture_autori("guasti_treno.txt")));
  prova::scrivi_file(cartella.file("linea.txt"), utf8_in_cp1252(linea_guasti));
  prova::cliente_lsp c;
  c.inizializza();
  apri(c, uri_treno, treno_guasti);
  apri(c, uri_linea, linea_guasti);
  const json dl = diagnostiche_versione(c, uri_linea, 1);
  const json dt = diagnostiche_versione(c, uri_treno, 1);
  const auto riga_codice = [](const json& d) {
    std::vector<std::pair<int, std::string>> r;
    for (const json& x : d) r.emplace_back(x["range"]["start"]["line"].get<int>() + 1, x["code"].is_string() ? x["code"].get<std::string>() : std::to_string(x["code"].get<int>()));
    return r;
  };
  // Code 2 (no line of its own) at the chainage stretch off the grid, code
  // 12 at the slowdown whose marks find no cell.
  const std::vector<std::pair<int, std::string>> attese_linea = {
      {3, "2"}, {4, "parola"}, {7, "sovrapposizione"}, {10, "parola"}, {11, "pendenza"}, {15, "sostituzione"}, {15, "velocita"}};
  const std::vector<std::pair<int, std::string>> attese_treno = {
      {8, "velocita"}, {9, "ordine"}, {17, "sostituzione"}, {17, "12"}, {19, "15"}, {20, "arresto"}};
  std::vector<std::pair<int, std::string>> linea_vista = riga_codice(dl), treno_visto = riga_codice(dt);
  for (const auto& x : attese_linea) EXPECT_NE(std::find(linea_vista.begin(), linea_vista.end(), x), linea_vista.end()) << x.first << " " << x.second << dl.dump(1);
  for (const auto& x : attese_treno) EXPECT_NE(std::find(treno_visto.begin(), treno_visto.end(), x), treno_visto.end()) << x.first << " " << x.second << dt.dump(1);
  // The train's record that replaces a line's object points at that object
  // in the line description.
  const auto sostituzione = std::find_if(dt.begin(), dt.end(), [](const json& x) { return x["code"] == "sostituzione"; });
  ASSERT_NE(sostituzione, dt.end());
  ASSERT_EQ((*sostituzione)["relatedInformation"].size(), 1u) << sostituzione->dump(1);
  EXPECT_EQ((*sostituzione)["relatedInformation"][0]["location"]["uri"], uri_linea);
  EXPECT_EQ((*sostituzione)["relatedInformation"][0]["location"]["range"]["start"]["line"], 12);
  const auto arresto = std::find_if(dt.begin(), dt.end(), [](const json& x) { return x["code"] == "arresto"; });
  ASSERT_NE(arresto, dt.end());
  EXPECT_EQ((*arresto)["severity"], 3);
  EXPECT_NE((*arresto)["message"].get<std::string>().find("la lettura si è fermata alla riga 19"), std::string::npos);
  // Messages name the files by their names.
  const std::string tutto = dl.dump() + dt.dump();
  EXPECT_NE(tutto.find("linea.txt:13"), std::string::npos) << tutto;
  EXPECT_EQ(tutto.find("(1:"), std::string::npos) << tutto;

  // A curve keyword without its class digit stops both descriptions: code
  // 103 at its line.
  std::string l = linea_guasti;
  l.insert(l.find("[curve]") + std::string("[curve]\r\n").size(), "curvad, 100, 100\r\n");
  sostituisci_tutto(c, uri_linea, l, 2);
  const json d103 = diagnostiche_versione(c, uri_linea, 2);
  const auto c103 = std::find_if(d103.begin(), d103.end(), [](const json& x) { return x["code"] == 103; });
  ASSERT_NE(c103, d103.end()) << d103.dump(1);
  EXPECT_EQ((*c103)["range"]["start"]["line"], prova::riga_con(l, "curvad, 100"));
  EXPECT_EQ(c.chiudi(), 0);
}

TEST_F(server_lsp, ChiusaLaLineaSiRicompilaIlTrenoConQuellaSulDisco) {
  prova::cliente_lsp c;
  c.inizializza();
  apri_il_treno_pulito(c);
  // The line, unsaved, with a sign on the cell of a signal of the train:
  // the signal's fault 16 is the train's.
  const std::string con_cartello = linea_con_cartello_sul_segnale();
  apri(c, uri_linea, con_cartello);
  il_segnale_coperto_e_del_treno(c);
  c.notifica("textDocument/didClose", documento(uri_linea));
  EXPECT_EQ(diagnostiche_versione(c, uri_treno, 1), json::array());
  EXPECT_EQ(c.chiudi(), 0);
}

TEST_F(server_lsp, LaDefinizioneVaAgliOggettiSulleStesseCelleDelleDueDescrizioni) {
  prova::cliente_lsp c;
  c.inizializza();
  const std::string con_cartello = linea_con_cartello_sul_segnale();
  apri(c, uri_linea, con_cartello);
  apri(c, uri_treno, treno);
  const int riga_segnale = prova::riga_con(treno, "segnale,    7200");
  const json d = c.chiedi("textDocument/definition", a_posizione(uri_treno, riga_segnale, 2)).value()["result"];
  const json atteso = {{"uri", uri_linea},
                       {"range", {{"start", {{"line", prova::riga_con(con_cartello, "cartello_indicatore, 7200")}, {"character", 0}}},
                                  {"end", {{"line", prova::riga_con(con_cartello, "cartello_indicatore, 7200")}, {"character", 19}}}}}};
  EXPECT_NE(std::find(d.begin(), d.end(), atteso), d.end()) << d.dump(1);
  // And back, from the sign to the signal.
  const json indietro = c.chiedi("textDocument/definition",
                                 a_posizione(uri_linea, prova::riga_con(con_cartello, "cartello_indicatore, 7200"), 2))
                            .value()["result"];
  const auto segnale = std::find_if(indietro.begin(), indietro.end(), [&](const json& x) {
    return x["uri"] == uri_treno && x["range"]["start"]["line"] == riga_segnale;
  });
  EXPECT_NE(segnale, indietro.end()) << indietro.dump(1);
  EXPECT_EQ(c.chiudi(), 0);
}

TEST_F(server_lsp, RiferimentiDiUnaStazioneESimboliDellArea) {
  prova::cliente_lsp c;
  c.inizializza();
  // ZELMORIO PAESE, kind 27, 300 m: its zone runs from 3100 to 3400 m.
  std::string con_cartello = linea;
  con_cartello.insert(con_cartello.find("[indicazioni]") + std::string("[indicazioni]\r\n").size(),
                      "cartello_indicatore, 3200, (ZONA)\r\n");
  apri(c, uri_linea, con_cartello);
  apri(c, uri_treno, treno);
  const int riga_stazione = prova::riga_con(treno, "ZELMORIO PAESE");
  const json r = c.chiedi("textDocument/references", {{"textDocument", {{"uri", uri_treno}}},
                                                      {"position", {{"line", riga_stazione}, {"character", 2}}},
                                                      {"context", {{"includeDeclaration", true}}}})
                     .value()["result"];
  ASSERT_EQ(r.size(), 2u) << r.dump(1);
  EXPECT_EQ(r[0]["uri"], uri_treno);
  EXPECT_EQ(r[0]["range"]["start"]["line"], riga_stazione);
  EXPECT_EQ(r[1]["uri"], uri_linea);
  EXPECT_EQ(r[1]["range"]["start"]["line"], prova::riga_con(con_cartello, "cartello_indicatore, 3200"));

  const json w = c.chiedi("workspace/symbol", {{"query", "zelm"}}).value()["result"];
  ASSERT_EQ(w.size(), 1u) << w.dump(1);
  EXPECT_EQ(w[0]["name"], "ZELMORIO PAESE");
  EXPECT_EQ(w[0]["location"]["uri"], uri_treno);
  const json cartelli = c.chiedi("workspace/symbol", {{"query", "pla km)(98"}}).value()["result"];
  ASSERT_EQ(cartelli.size(), 1u) << cartelli.dump(1);
  EXPECT_EQ(cartelli[0]["name"], "(PLA km)(98+212)");
  EXPECT_EQ(cartelli[0]["location"]["uri"], uri_linea);
  EXPECT_EQ(c.chiudi(), 0);
}

TEST_F(server_lsp, UnaLineaCambiataSulDiscoSiRicompilaAllaRichiestaSeguente) {
  prova::cliente_lsp c;
  c.inizializza();
  apri_il_treno_pulito(c);
  // The line on disk gets a sign on the cell of a signal of the train; the
  // editor watches no files and the train is not edited.
  const std::string con_cartello = linea_con_cartello_sul_segnale();
  prova::scrivi_file(cartella.file("linea.txt"), utf8_in_cp1252(con_cartello));
  std::filesystem::last_write_time(cartella.file("linea.txt"),
                                   std::filesystem::last_write_time(cartella.file("linea.txt")) + std::chrono::seconds(2));
  c.chiedi("textDocument/documentSymbol", documento(uri_treno));
  il_segnale_coperto_e_del_treno(c);
  EXPECT_EQ(c.chiudi(), 0);
}

TEST_F(server_lsp, DueTreniNellaCartellaUnaNotaDiceQualeCoppiaSiCompila) {
  prova::scrivi_file(cartella.file("treno2.txt"), utf8_in_cp1252(treno));
  prova::cliente_lsp c;
  c.inizializza();
  apri(c, uri_treno, treno);
  const json d = diagnostiche_versione(c, uri_treno, 1);
  ASSERT_EQ(d.size(), 1u) << d.dump(1);
  EXPECT_EQ(d[0]["code"], "coppia");
  EXPECT_EQ(d[0]["severity"], 3);
  EXPECT_EQ(d[0]["message"], "la cartella ha più descrizioni del treno: si compilano insieme linea.txt e treno.txt");
  EXPECT_EQ(c.chiudi(), 0);
}

TEST_F(server_lsp, ChiedeDiOsservareIFileQuandoIlClientLoPermette) {
  for (const bool permette : {true, false}) {
    prova::cliente_lsp c;
    c.inizializza(json::object(), {{"workspace", {{"didChangeWatchedFiles", {{"dynamicRegistration", permette}}}}}});
    c.chiedi("shutdown", nullptr);
    const auto registra = std::find_if(c.non_presi().begin(), c.non_presi().end(), [](const json& m) {
      return m.value("method", "") == "client/registerCapability";
    });
    EXPECT_EQ(registra != c.non_presi().end(), permette);
    if (registra != c.non_presi().end()) {
      EXPECT_EQ((*registra)["params"]["registrations"][0]["method"], "workspace/didChangeWatchedFiles");
    }
    c.notifica("exit", nullptr);
    EXPECT_EQ(c.termina(), 0);
  }
}

TEST_F(server_lsp, SenzaShutdownLUscitaE1) {
  prova::cliente_lsp c;
  c.inizializza();
  c.notifica("exit", nullptr);
  EXPECT_EQ(c.termina(), 1);
}

TEST_F(server_lsp, DopoModificheRapideLUltimaVersioneEQuellaPubblicata) {
  prova::cliente_lsp c;
  c.inizializza();
  std::string sbagliato = treno;
  sbagliato.replace(sbagliato.find("stazione,    3250"), 8, "stazone");
  apri(c, uri_treno, sbagliato);
  for (int v = 2; v <= 20; ++v) sostituisci_tutto(c, uri_treno, v % 2 ? sbagliato : treno, v);
  // Publications come in order; version 20 is the clean text, and no older
  // compile is published after it.
  while (true) {
    const std::optional<json> d = c.diagnostiche(uri_treno);
    ASSERT_TRUE(d.has_value());
    const int v = (*d)["params"]["version"];
    const bool slip = (*d)["params"]["diagnostics"].dump().find("stazone") != std::string::npos;
    EXPECT_EQ(slip, v % 2 == 1) << "version " << v;
    if (v == 20) break;
  }
  EXPECT_EQ(c.chiudi(), 0);
  for (const json& m : c.non_presi()) {
    if (m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri_treno) {
      ADD_FAILURE() << "published after the last version: " << m.dump();
    }
  }
}

}  // namespace
}  // namespace scenario
