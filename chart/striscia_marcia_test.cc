// The least running time's strip, on the pair worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "chart/grafico.h"
#include "chart/vista.h"
#include "common/identita.h"
#include "compiler/compila_testi.h"
#include "compiler/orario_treno.h"
#include "platform/piattaforma_memoria.h"
#include "tests/coppia_orario.h"
#include "tests/svg_prova.h"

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

// Each section's margin stands over the middle of its section, on one row
// 42 px under the strip's top: below the strip's name and unit lines, as
// the interactive view writes it too.
TEST(StrisciaMarcia, MarginiSottoLaRigaDelleUnita) {
  piattaforma_memoria p;
  const esito_compilazione e = compila_testi(p, identita_incorporata(), prova::testo_crlf(prova::kLineaOrario),
                                             prova::testo_crlf(prova::kTrenoOrario), true);
  const std::vector<prova::elemento> el = prova::elementi(disegna_grafico(dati_dal_modello(e.m), {}).svg);
  // The strip's top: its background, the last drawn before its name.
  double fondo = -1, alto = -1, unita = -1;
  std::vector<const prova::elemento*> margini;
  for (const prova::elemento& x : el) {
    if (x.nome == "rect" && x["class"] == "fondo") fondo = x.numero("y");
    if (x.nome == "text" && x.testo == "Marcia più veloce") alto = fondo;
    if (x.nome == "text" && x["class"] == "unita" && alto >= 0 && unita < 0) unita = x.numero("y");
    if (x.nome == "text" && (x["class"] == "margine" || x["class"] == "margine-negativo")) margini.push_back(&x);
  }
  ASSERT_GE(alto, 0);
  EXPECT_EQ(unita, alto + 27);
  ASSERT_EQ(margini.size(), 2u);
  for (const prova::elemento* m : margini) EXPECT_EQ(m->numero("y"), alto + 42) << m->testo;
}

// The view's data of the same run: at most 4000 points, the least of each
// stretch, and the two sections with their margins.
TEST(StrisciaMarcia, DatiDellaVista) {
  piattaforma_memoria p;
  const esito_compilazione e = compila_testi(p, identita_incorporata(), prova::testo_crlf(prova::kLineaOrario),
                                             prova::testo_crlf(prova::kTrenoOrario), true);
  const std::string pagina = dati_vista(dati_dal_modello(e.m), {});
  const auto j = nlohmann::json::parse(pagina);
  const auto& punti = j.at("marcia").at("punti");
  ASSERT_FALSE(punti.empty());
  EXPECT_LE(punti.size(), 4000u);
  // 9000 m in steps of 3 m: the origin stands at its time.
  EXPECT_EQ(punti.size(), 3001u);
  EXPECT_EQ(punti[0], nlohmann::json::parse("[0, 90.0, 0.0, 27000]"));
  // Over the slowdown, 60 km/h both ways.
  EXPECT_EQ(punti[2400][0], 7200);
  EXPECT_DOUBLE_EQ(punti[2400][1].get<double>(), 60.0);
  EXPECT_DOUBLE_EQ(punti[2400][2].get<double>(), 60.0);
  const auto& sezioni = j.at("marcia").at("sezioni");
  ASSERT_EQ(sezioni.size(), 2u);
  EXPECT_EQ(sezioni[0][0], 2500);
  EXPECT_EQ(sezioni[0][1], "-1:31");
  EXPECT_EQ(sezioni[0][2], 1);
  EXPECT_EQ(sezioni[1][1], "+3:23");
  EXPECT_NE(sezioni[1][3].get<std::string>().find("COLLE 07:33:00 – MONTE 07:40:00"), std::string::npos);
}

// The view's points are gathered in one walk of the run, which is not held:
// each must be the least limit and speed of its 3-metre stretch, as the run
// held whole gives them, to the tenth written.
TEST(StrisciaMarcia, PuntiDellaVistaComeLaCorsaIntera) {
  piattaforma_memoria p;
  const esito_compilazione e = compila_testi(p, identita_incorporata(), prova::testo_crlf(prova::kLineaOrario),
                                             prova::testo_crlf(prova::kTrenoOrario), true);
  // The compile's own run: the strip's must be the same, each slowdown held
  // until the train is past its end.
  const dati_grafico d = dati_dal_modello(e.m);
  const analisi_orario o = analizza_orario(e.m);
  ASSERT_GE(o.stazioni.size(), 2u);
  const corsa_minima c = corsa_piu_breve(o.dati, o.stazioni.front().posizione, o.stazioni.back().posizione, o.fermate);
  const auto punti = nlohmann::json::parse(dati_vista(d, {})).at("marcia").at("punti");
  ASSERT_EQ(punti.size(), (c.velocita.size() + 2) / 3);
  const auto decimo = [](double ms) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", ms * 3.6);
    return std::stod(b);
  };
  int frenate = 0;
  for (std::size_t k = 0; k < punti.size(); ++k) {
    const std::size_t i = 3 * k, fine = std::min(c.velocita.size(), i + 3);
    double vl = std::numeric_limits<double>::infinity(), vm = vl;
    for (std::size_t m = i; m < fine; ++m) {
      vl = std::min(vl, c.limite[m]);
      vm = std::min(vm, c.velocita[m]);
    }
    frenate += c.velocita[fine - 1] < c.velocita[i];
    ASSERT_EQ(punti[k][0].get<int64_t>(), c.da + static_cast<int64_t>(i)) << k;
    ASSERT_EQ(punti[k][1].get<double>(), decimo(vl)) << k;
    ASSERT_EQ(punti[k][2].get<double>(), decimo(vm)) << k;
  }
  EXPECT_GT(frenate, 100);  // the stretches where the least is not the first metre
}

}  // namespace
}  // namespace scenario
