// The language server's output under fast typing on the dense 1,000 km
// pair, with its streams set as a process's are: every edit sent as soon as
// the diagnostics of the one before come out, a request between them, and
// every message read back must be whole. The suite's ThreadSanitizer build
// runs it too (docs/sviluppo.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bench/linea_densa.h"
#include "lsp/protocollo.h"
#include "tests/cliente_lsp.h"
#include "tests/prova.h"

namespace scenario {
namespace {

using prova::json;

TEST(server_lsp_messaggi, OgniMessaggioEInteroSottoModificheRapideSullaCoppiaDa1000km) {
  prova::cartella_temporanea cartella;
  prova::scrivi_file(cartella.file("linea.txt"), linea_densa(1000000));
  const std::string uri =
      lsp::uri_da_percorso(std::filesystem::absolute(cartella.file("treno.txt")).generic_string());

  prova::cliente_lsp c(lsp::opzioni_server{0}, prova::flussi::come_processo);
  c.inizializza();
  c.notifica("textDocument/didOpen",
             {{"textDocument", {{"uri", uri}, {"languageId", "scenario"}, {"version", 1}, {"text", treno_denso(1000000)}}}});
  for (int versione = 1; versione <= 30; ++versione) {
    const std::optional<json> d = c.attendi([&](const json& m) {
      return m.value("method", "") == "textDocument/publishDiagnostics" && m["params"]["uri"] == uri &&
             m["params"].value("version", 0) == versione;
    });
    ASSERT_TRUE(c.rotti().empty()) << "broken message after version " << versione << ": " << c.rotti().front();
    ASSERT_TRUE(d.has_value()) << "no diagnostics for version " << versione;
    // A space typed and taken away again, on a line in the middle.
    const int riga = 20000;
    const bool togli = versione % 2 == 0;
    json modifica = {{"range", {{"start", {{"line", riga}, {"character", 0}}}, {"end", {{"line", riga}, {"character", togli ? 1 : 0}}}}},
                     {"text", togli ? "" : " "}};
    c.notifica("textDocument/didChange",
               {{"textDocument", {{"uri", uri}, {"version", versione + 1}}}, {"contentChanges", {modifica}}});
    c.richiedi("textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}});
  }
  EXPECT_EQ(c.chiudi(), 0);
  EXPECT_TRUE(c.rotti().empty()) << c.rotti().front();
}

}  // namespace
}  // namespace scenario
