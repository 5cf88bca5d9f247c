#include "compiler/treni_su_linea.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/identita.h"
#include "common/nomi.h"
#include "compiler/compila_testi.h"
#include "compiler/formato_celle.h"
#include "platform/piattaforma_memoria.h"
#include "tests/descrizioni_casuali.h"

namespace scenario {
namespace {

// The track file that the whole compile writes, or nullopt when it writes
// none.
std::optional<std::string> scritta(const identita& id, const std::string& linea, const std::string& treno) {
  piattaforma_memoria m;
  const esito_compilazione e = compila_testi(m, id, linea, treno, false);
  if (e.fine == conclusione::rapporto || e.fine == conclusione::sistema) return std::nullopt;
  return m.leggi(nome_file(m, id.nome_linea, id.numero_treno, file_scenario::celle));
}

std::optional<std::string> provata(const treni_su_linea& t, const std::string& treno) {
  const std::optional<std::vector<cella>> c = t.celle(treno);
  if (!c) return std::nullopt;
  return immagine_celle(*c);
}

// `testo` with a few of its bytes replaced: records refused, readings
// stopped, values out of range.
std::string guastato(std::string testo, const prova::scelta_casuale& caso) {
  static const std::string kScelte = "0123456789,-[] x\r\n";
  const uint32_t quanti = 1 + caso(4);
  for (uint32_t k = 0; k < quanti && !testo.empty(); ++k) {
    testo[caso(static_cast<uint32_t>(testo.size()))] = kScelte[caso(static_cast<uint32_t>(kScelte.size()))];
  }
  return testo;
}

// One line read once must give, train after train, the track that the
// whole compile of the pair writes: clean trains, trains with faults that
// stop their reading, the other pair's train, an empty one, the line given
// as the train; on clean lines and on lines whose reading stops.
TEST(TreniSuLinea, DannoLaTracciaDellaCompilazioneIntera) {
  const identita id = identita_incorporata();
  int confronti = 0, senza_file = 0;
  for (uint64_t seme = 1; seme <= 40; ++seme) {
    const prova::scelta_casuale caso = prova::caso_da_seme(seme * 7919);
    const prova::descrizioni_casuali d = prova::genera_descrizioni(caso);
    const prova::descrizioni_casuali altra = prova::genera_descrizioni(caso);
    const std::string linea = seme % 4 == 0 ? guastato(d.linea, caso) : d.linea;
    const treni_su_linea treni(id, linea);
    const std::vector<std::string> treni_provati = {d.treno, guastato(d.treno, caso), guastato(d.treno, caso),
                                                    altra.treno, "", linea, d.treno};
    for (std::size_t k = 0; k < treni_provati.size(); ++k) {
      SCOPED_TRACE("seme " + std::to_string(seme) + ", treno " + std::to_string(k));
      const std::optional<std::string> attesa = scritta(id, linea, treni_provati[k]);
      EXPECT_EQ(provata(treni, treni_provati[k]), attesa);
      ++confronti;
      senza_file += !attesa;
    }
  }
  // Both outcomes were met, not only one.
  EXPECT_GT(senza_file, 0);
  EXPECT_LT(senza_file, confronti);
}

// Where the whole compile refuses before reading: an identity that cannot
// name the files, descriptions given in the wrong order.
TEST(TreniSuLinea, NessunFileDoveLaCompilazioneRifiuta) {
  const prova::descrizioni_casuali d = prova::genera_descrizioni(prova::caso_da_seme(3));
  const identita inservibile{"linea/x", "1"};
  ASSERT_NE(scritta(identita_incorporata(), d.linea, d.treno), std::nullopt);
  ASSERT_EQ(scritta(inservibile, d.linea, d.treno), std::nullopt);
  EXPECT_EQ(treni_su_linea(inservibile, d.linea).celle(d.treno), std::nullopt);
  ASSERT_EQ(scritta(identita_incorporata(), d.treno, d.linea), std::nullopt);
  EXPECT_EQ(treni_su_linea(identita_incorporata(), d.treno).celle(d.linea), std::nullopt);
}

}  // namespace
}  // namespace scenario
