// The objects beside a record, without the protocol.
#include "lsp/navigazione.h"

#include <gtest/gtest.h>

#include <string>

namespace scenario::lsp {
namespace {

TEST(navigazione, GliOggettiSullaStessaCellaOAccantoNonIProfiliNeILontani) {
  const std::string treno =
      "[generale]\r\n[vel_limite]\r\nvelocita, 6000, 100\r\n[segnali]\r\n"
      "segnale, 6000, 2, 3, 1\r\nsegnale, 6050, 2, 3, 1\r\nsegnale, 6100, 2, 3, 1\r\nsegnale, 6150, 2, 3, 1\r\n"
      "[rallentamenti]\r\nrallentamento, 8000, 60, 1000, 0, 0, 0\r\n";
  const std::string linea = "[generale]\r\nlunghezza percorso, 30000\r\n[indicazioni]\r\ncartello_indicatore, 6020, (X)\r\n"
                            "cartello_indicatore, 6900, (Y)\r\n";
  const documento t = analizza(treno, descrizione::treno);
  const documento l = analizza(linea, descrizione::linea);
  // The signal at 6050 (cell 122): those on 121 and 123, and the sign on 121.
  std::vector<std::pair<int, int>> visti;
  for (const luogo_vicino& x : oggetti_vicini(t, 5, &l)) visti.emplace_back(x.documento, x.riga);
  EXPECT_EQ(visti, (std::vector<std::pair<int, int>>{{0, 4}, {0, 6}, {1, 3}}));
  // The slowdown's cells (161, 181, its warning on 137) are two or more
  // away from anything: nothing.
  visti.clear();
  for (const luogo_vicino& x : oggetti_vicini(t, 9, &l)) visti.emplace_back(x.documento, x.riga);
  EXPECT_TRUE(visti.empty());
  // A line that puts nothing on a cell has no neighbours.
  EXPECT_TRUE(oggetti_vicini(t, 1, &l).empty());
}

}  // namespace
}  // namespace scenario::lsp
