// The least running time's strip, on the pair worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "chart/grafico.h"
#include "common/identita.h"
#include "compiler/compila_testi.h"
#include "platform/piattaforma_memoria.h"
#include "tests/coppia_orario.h"

namespace scenario {
namespace {

std::string striscia_di(const std::string& svg) {
  const auto a = svg.find("<g id=\"striscia-marcia\">");
  if (a == std::string::npos) return "";
  return svg.substr(a, svg.find("</g>", a) - a);
}

TEST(StrisciaMarcia, MarginiEOrariAlPassaggio) {
  piattaforma_memoria p;
  const esito_compilazione e = compila_testi(p, identita_incorporata(), prova::testo_crlf(prova::kLineaOrario),
                                             prova::testo_crlf(prova::kTrenoOrario), true);
  const std::string s = striscia_di(disegna_grafico(dati_dal_modello(e.m), {}).svg);
  ASSERT_FALSE(s.empty());
  // COLLE 90.6 s short, MONTE 202.9 s to spare (docs/marcia.md).
  EXPECT_NE(s.find("class=\"margine-negativo\""), std::string::npos);
  EXPECT_NE(s.find(">-1:31<title>"), std::string::npos) << s.substr(0, 2000);
  EXPECT_NE(s.find(">+3:23<title>"), std::string::npos);
  EXPECT_NE(s.find("tempo minimo 4:31"), std::string::npos);
  // At the origin the train stands, at its time.
  EXPECT_NE(s.find("<title>0 m: 0 km/h, alle 07:30:00 al più presto (da PIANURA)</title>"), std::string::npos)
      << s.substr(0, 3000);
  EXPECT_NE(s.find("class=\"marcia\""), std::string::npos);
  EXPECT_NE(s.find("class=\"limite-marcia\""), std::string::npos);

  // One station: no run to draw, and the strip says so.
  std::vector<std::string> treno = prova::kTrenoOrario;
  treno.erase(treno.begin() + 9, treno.begin() + 11);
  treno.erase(treno.begin() + 9);  // the slowdown too
  const esito_compilazione sola = compila_testi(p, identita_incorporata(), prova::testo_crlf(prova::kLineaOrario),
                                                prova::testo_crlf(treno), true);
  EXPECT_NE(striscia_di(disegna_grafico(dati_dal_modello(sola.m), {}).svg).find("servono due stazioni"),
            std::string::npos);
}

}  // namespace
}  // namespace scenario
