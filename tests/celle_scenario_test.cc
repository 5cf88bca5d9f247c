// The built-in scenario must compile without a fault and without losing an
// object: every record that places an object leaves one on the track, each
// on a cell of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "compiler/compilazione.h"
#include "compiler/modello.h"
#include "platform/piattaforma_memoria.h"
#include "common/identita.h"
#include "common/nomi.h"
#include "tests/righe_prova.h"

namespace scenario {
namespace {

const modello& compilato() {
  static const risultato_compilazione r = [] {
    piattaforma_memoria p;
    prova::scrivi_testi(p);
    return compila(p, identita_incorporata(), true);
  }();
  EXPECT_FALSE(r.rapporto.has_value());
  return r.m;
}

// A record beyond the track, a station past the sign texts' entries or two
// objects on one cell are each recorded as a fault or stop the reading.
TEST(CelleScenario, LaCompilazioneNonRegistraGuastiENonPerdeOggetti) {
  const modello& m = compilato();
  EXPECT_EQ(m.codice_errore, 0);
  for (const guasto& g : m.guasti) ADD_FAILURE() << "codice " << g.codice << " a " << g.posizione;
  EXPECT_TRUE(m.arresti.empty());

  // One cell of its kind for each record: none was written over.
  const std::vector<std::string> linea = prova::righe_scritte(file_scenario::descrizione_linea);
  const std::vector<std::string> treno = prova::righe_scritte(file_scenario::descrizione_treno);
  std::map<int, std::size_t> per_tipo;
  for (const cella& c : m.celle) ++per_tipo[c.tipo];
  EXPECT_EQ(per_tipo[cella_cartello], prova::record(linea, "cartello_indicatore").size());
  EXPECT_EQ(per_tipo[cella_indicatore_v_max], prova::record(linea, "indicatori_vmax").size());
  EXPECT_EQ(per_tipo[cella_segnale], prova::record(treno, "segnale").size());
  EXPECT_EQ(per_tipo[cella_cartello], 56u);
  EXPECT_EQ(per_tipo[cella_indicatore_v_max], 12u);
  EXPECT_EQ(per_tipo[cella_segnale], 11u);
}

// The cells worked out by hand from the descriptions: a point object at p
// stands on p/50 + 1; a station marker on (end of its zone)/50 - 1; the
// markers of the one mountain span of a kind above 10 on every fourth cell
// of it; the track ends 7000 m past the line's length.
TEST(CelleScenario, LeCelleSonoQuelleAttese) {
  const modello& m = compilato();
  EXPECT_EQ(m.ultima_cella, 2226);
  std::map<uint8_t, std::vector<int64_t>> celle;
  for (std::size_t k = 0; k < m.celle.size(); ++k) celle[m.celle[k].tipo].push_back(static_cast<int64_t>(k));
  EXPECT_EQ(celle[cella_stazione], (std::vector<int64_t>{5, 386, 482, 721}));
  EXPECT_EQ(celle[cella_segnale], (std::vector<int64_t>{121, 145, 170, 339, 364, 434, 458, 609, 633, 657, 692}));
  std::vector<int64_t> montagna;
  for (int64_t k = 1824; k <= 1864; k += 4) montagna.push_back(k);
  EXPECT_EQ(celle[cella_montagna], montagna);
  // Cells 0 and 1 are reserved, and the last three lie beyond the profiles.
  for (const auto& [tipo, k] : celle) {
    if (tipo == 0) continue;
    EXPECT_GE(k.front(), 2) << int{tipo};
    EXPECT_LE(k.back(), m.ultima_cella - 3) << int{tipo};
  }
}

}  // namespace
}  // namespace scenario
