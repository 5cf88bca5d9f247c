/*
 * Tests the SVG chart drawn from a compiled model. The built-in line and train texts are compiled
 * once and turned into chart data, and the chart is drawn whole or over a stretch of metres. The
 * SVG is parsed into elements, picked by class and checked against values derived from the model's
 * cells, where cell k stands at k·50 m. Further tests cover rejected stretches, hostile names and
 * non-finite geometry. The last test checks the label texts and written positions that single
 * cells produce.
 */
#include "chart/grafico.h"
#include "chart/etichette.h"
#include "reader/posizioni_scritte.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/tracciato.h"
#include "platform/cp1252.h"
#include "platform/piattaforma_memoria.h"
#include "common/identita.h"
#include "common/nomi.h"
#include "common/righe.h"
#include "tests/prova.h"
#include "tests/svg_prova.h"
#include "texts/testi.h"
#include "compiler/compila_testi.h"
#include "reader/curve.h"
#include "chart/svg.h"

namespace scenario {
namespace {

using namespace prova;

// ---------------------------------------------------------------------------

using prova::fixture_autori;
std::string fixture(const std::string& nome) { return fixture_autori(nome); }

// Each compilation gets a fresh in-memory platform. The check is non-fatal, so callers still
// receive the result and can assert on how it ended.
esito_compilazione compila(const std::string& linea, const std::string& treno) {
  piattaforma_memoria p;
  esito_compilazione e = compila_testi(p, identita_incorporata(), linea, treno, true);
  EXPECT_NE(e.fine, conclusione::rapporto);
  return e;
}

const esito_compilazione& incorporato() {
  // The static local is built on first use and shared by every test in the process, so tests read
  // it only through a const reference. A test that edits the data first takes its own copy from
  // dati_dal_modello.
  static const esito_compilazione e = [] {
    piattaforma_memoria p;
    // The line and train texts come from the built-in rows that a fresh platform holds.
    return compila(testo_righe(righe_linea(p)), testo_righe(righe_treno(p)));
  }();
  return e;
}


// Minimum x gap between neighbouring labels. It also serves as the slack past the right edge and
// as the radius within which an omitted sign must have a written neighbour.
constexpr double kCorpo = 10;

// Rotated labels of one row are drawn only a glyph's height apart.
void distanziate(const std::vector<elemento>& etichette, const std::string& cosa) {
  // Labels are compared with their predecessor in the order given, so the caller must pass them
  // already in x order. The sign labels at the end of CartelliSegnaliCurveEGalleria are sorted
  // first for this reason.
  for (std::size_t i = 1; i < etichette.size(); ++i) {
    EXPECT_GE(etichette[i].numero("x") - etichette[i - 1].numero("x"), kCorpo)
        << cosa << ": " << etichette[i - 1].testo << " / " << etichette[i].testo;
  }
}

// ---------------------------------------------------------------------------

TEST(GraficoIncorporato, UnaEtichettaPerStazioneConNomeEOrario) {
  const modello& m = incorporato().m;
  const dati_grafico d = dati_dal_modello(m);
  const std::vector<int> stazioni = voci_stazioni(d);
  // The chart data lists entries 1 to 10 as stations, in that order.
  ASSERT_EQ(stazioni, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  const auto v = elementi(disegna_grafico(d, {}).svg);
  const auto etichette = con_classe(v, "etichetta-stazione");
  ASSERT_EQ(etichette.size(), 10u);
  // The expected stations are listed in drawing order, with their time and metre. FENARDO has no
  // time.
  const struct {
    const char* nome;
    const char* ora;
    int32_t m;
  } attese[] = {{"VELMO", "06:40:00", 0},        {"ZELMORIO PAESE", "06:44:00", 3250}, {"TASCAVIA", "06:50:00", 8250},
                {"ORBENTE", "06:54:00", 11100},  {"VASCOLINO", "06:59:00", 15650},     {"PRIMELLA", "07:03:00", 19200},
                {"CORVAGNO", "07:07:30", 22700}, {"P.M. LUSTRIGO", "07:12:00", 23950}, {"FENARDO", "", 32550},
                {"VERDAL", "07:23:00", 35800}};
  for (std::size_t i = 0; i < etichette.size(); ++i) {
    // For example, "VELMO 06:40:00". An empty time gives just "FENARDO", with no trailing space.
    const std::string atteso = std::string(attese[i].nome) + (*attese[i].ora ? std::string(" ") + attese[i].ora : "");
    EXPECT_EQ(etichette[i].testo, atteso);
    // Ids number the labels from 1 in drawing order, not by entry number.
    EXPECT_EQ(etichette[i]["id"], "stazione-" + std::to_string(i + 1));
    // data-m carries the station's metre as an integer string.
    EXPECT_EQ(etichette[i]["data-m"], std::to_string(attese[i].m));
  }
  distanziate(etichette, "stazioni");
  // Each station also has its zone, its mark on the strip and its dot on the
  // plan, with a name there too.
  EXPECT_EQ(con_classe(v, "zona-stazione").size(), 10u);
  EXPECT_EQ(con_classe(v, "stazione").size(), 10u);
  EXPECT_EQ(con_classe(v, "stazione-pianta").size(), 10u);
  EXPECT_EQ(con_classe(v, "etichetta-pianta").size(), 10u);
}

// Each profile has a step exactly where the cells change value, with the new
// value, and nowhere else.
TEST(GraficoIncorporato, GradiniDoveCambianoLeCelle) {
  const modello& m = incorporato().m;
  const auto v = elementi(disegna_grafico(dati_dal_modello(m), {}).svg);
  const struct {
    const char* classe;
    double (*valore)(const cella&);
    std::size_t celle;  // cells with a value
  } profili[] = {
      {"gradino-velocita", [](const cella& c) { return c.velocita_max * 5.0; }, m.celle.size()},
      {"gradino-aderenza", [](const cella& c) { return static_cast<double>(c.aderenza); }, m.celle.size()},
      // The compiler leaves the gradient of the last three cells unset.
      {"gradino-pendenza", [](const cella& c) { return c.pendenza - 100.0; }, m.celle.size() - 3},
  };
  for (const auto& p : profili) {
    SCOPED_TRACE(p.classe);
    std::map<int64_t, double> attesi;
    // Cell 0 never yields a step. Cell k yields one at k·50 m when its value differs from cell
    // k−1's. For example, values 110, 110, 130 give a single step at 100 m, valued 130.
    for (std::size_t k = 1; k < p.celle; ++k) {
      if (p.valore(m.celle[k]) != p.valore(m.celle[k - 1])) attesi[static_cast<int64_t>(k) * 50] = p.valore(m.celle[k]);
    }
    std::map<int64_t, double> disegnati;
    // Keying both maps by metre means the comparison catches a wrong place, a wrong value and any
    // extra step at once.
    for (const elemento& e : con_classe(v, p.classe)) disegnati[std::stoll(e["data-m"])] = e.numero("data-valore");
    EXPECT_EQ(disegnati, attesi);
  }
  // The speed profile of the train description, as the cells hold it.
  std::vector<double> velocita;
  for (const elemento& e : con_classe(v, "gradino-velocita")) velocita.push_back(e.numero("data-valore"));
  ASSERT_GE(velocita.size(), 14u);
  // The first fourteen drawn speeds pin down the built-in train's profile.
  EXPECT_EQ(std::vector<double>(velocita.begin(), velocita.begin() + 14),
            (std::vector<double>{110, 130, 30, 135, 120, 60, 30, 130, 30, 130, 30, 110, 60, 135}));
}

TEST(GraficoIncorporato, CartelliSegnaliCurveEGalleria) {
  const modello& m = incorporato().m;
  const auto v = elementi(disegna_grafico(dati_dal_modello(m), {}).svg);
  std::map<uint8_t, std::set<std::string>> posizioni;
  // Cell metres are grouped by cell type as strings, so they compare directly with the drawn
  // data-m sets.
  for (std::size_t k = 0; k < m.celle.size(); ++k) posizioni[m.celle[k].tipo].insert(std::to_string(k * 50));
  auto metri = [](const std::vector<elemento>& x) {
    std::set<std::string> r;
    for (const elemento& e : x) r.insert(e["data-m"]);
    return r;
  };
  EXPECT_EQ(metri(con_classe(v, "cartello-vmax")), posizioni[cella_indicatore_v_max]);
  // The counts pin the built-in data, so an empty set on both sides cannot pass the equality above
  // it.
  EXPECT_EQ(posizioni[cella_indicatore_v_max].size(), 12u);
  EXPECT_EQ(metri(con_classe(v, "segnale")), posizioni[cella_segnale]);
  EXPECT_EQ(posizioni[cella_segnale].size(), 11u);
  EXPECT_EQ(metri(con_classe(v, "segnale-pianta")), posizioni[cella_segnale]);
  EXPECT_EQ(metri(con_classe(v, "cartello")), posizioni[cella_cartello]);
  EXPECT_EQ(posizioni[cella_cartello].size(), 56u);

  // The first speed sign, "90, 110, 110" at 700 m; the first signals: at
  // 6000 m aspects 3, 1, 0 of the "s" group and sx 1 (its time is not kept),
  // at 7200 m aspects 2, 3, 0, sx 2 and time 230.
  const auto vmax = con_classe(v, "etichetta-vmax");
  ASSERT_FALSE(vmax.empty());
  EXPECT_EQ(vmax.front().testo, "90/110/110");
  const auto segnali = con_classe(v, "etichetta-segnale");
  ASSERT_GE(segnali.size(), 2u);
  // Labelled with the values written: sx s1 s2 s3 / dx d1 d2 d3, the time.
  EXPECT_EQ(segnali[0].testo, "1 3 1 0 / 0 0 0 0");
  EXPECT_EQ(segnali[1].testo, "2 2 3 0 / 0 0 0 0 · 230");
  distanziate(segnali, "segnali");

  const auto curve = con_classe(v, "curva");
  EXPECT_EQ(curve.size(), 39u);
  ASSERT_FALSE(curve.empty());
  // The first reconstructed curve is to the right, class 5, and runs from 650 m to 1250 m.
  EXPECT_EQ(curve.front()["data-inizio"], "650");
  EXPECT_EQ(curve.front()["data-lunghezza"], "600");
  EXPECT_EQ(curve.front()["data-classe"], "5");
  EXPECT_EQ(curve.front()["data-verso"], "d");

  const auto gallerie = con_classe(v, "galleria");
  ASSERT_EQ(gallerie.size(), 1u);
  EXPECT_EQ(gallerie[0]["data-inizio"], "91050");
  EXPECT_EQ(gallerie[0]["data-fine"], "93400");
  EXPECT_TRUE(con_classe(v, "montagna").empty());
  EXPECT_EQ(con_classe(v, "galleria-pianta").size(), 1u);

  // The sign texts: a place name gives way only to another place name.
  std::map<std::string, std::string> testo_a;  // by metre
  for (std::size_t k = 0; k < m.celle.size(); ++k) {
    if (m.celle[k].tipo == cella_cartello) {
      // dato1 indexes the entry whose name is the sign's text. The name is stored in CP1252 and
      // converted to UTF-8, as the drawn text is.
      testo_a[std::to_string(k * 50)] = cp1252_in_utf8(m.voci[static_cast<std::size_t>(m.celle[k].dato1)].nome);
    }
  }
  std::map<std::string, double> x_di;  // metre to x, of every sign
  // substr(1) drops the path's leading command letter, and stod then reads the first coordinate,
  // the sign's x.
  for (const elemento& e : con_classe(v, "cartello")) x_di[e["data-m"]] = std::stod(e["d"].substr(1));
  std::vector<double> x_posti_scritti;
  std::set<std::string> scritti;
  const auto cartelli = con_classe(v, "etichetta-cartello");
  for (const elemento& e : cartelli) {
    // Whole, or cut short with "…" to fit the strip.
    const std::string& intero = testo_a[e["data-m"]];
    if (e.testo != intero) {
      // The ellipsis is stripped by its UTF-8 byte length. What remains must be a prefix of the
      // full name, at least 30 bytes long.
      const std::string troncato = e.testo.substr(0, e.testo.size() - std::string("…").size());
      EXPECT_EQ(troncato + "…", e.testo);
      EXPECT_EQ(intero.rfind(troncato, 0), 0u) << e.testo;
      EXPECT_GE(troncato.size(), 30u);
    }
    scritti.insert(e["data-m"]);
    // Texts starting with "(PL" are not place names, so only the others record their x as a
    // written place name.
    if (e.testo.rfind("(PL", 0) != 0) x_posti_scritti.push_back(x_di[e["data-m"]]);
  }
  std::vector<double> x;
  for (const elemento& e : cartelli) x.push_back(e.numero("x"));
  std::sort(x.begin(), x.end());
  // Once sorted by x, every written sign label is at least kCorpo from the next.
  for (std::size_t i = 1; i < x.size(); ++i) EXPECT_GE(x[i] - x[i - 1], kCorpo);
  for (const auto& [metro, testo] : testo_a) {
    // Every place-name sign that was left out must have a written place-name sign within kCorpo +
    // 1 in x. Signs starting with "(PL" and signs already written are skipped.
    if (testo.rfind("(PL", 0) == 0 || scritti.count(metro)) continue;
    bool vicino = false;
    for (double xp : x_posti_scritti) vicino |= std::fabs(xp - x_di[metro]) < kCorpo + 1;
    EXPECT_TRUE(vicino) << testo << " a " << metro << " m omesso senza un altro nome accanto";
  }
}

TEST(GraficoIncorporato, LaLegendaDiceLeEtichetteOmesse) {
  const grafico g = disegna_grafico(dati_dal_modello(incorporato().m), {});
  const auto v = elementi(g.svg);
  std::string nota;
  for (const elemento& e : v) {
    // The legend note is the element with id "nota-etichette".
    if (e["id"] == "nota-etichette") nota = e.testo;
  }
  int omesse = 0;
  for (const auto& [tipo, n] : g.omesse) {
    omesse += n;
    // For each kind of omitted label, the note must contain "<count> <kind>".
    EXPECT_NE(nota.find(std::to_string(n) + " " + tipo), std::string::npos) << nota;
  }
  const int cartelli = static_cast<int>(con_classe(v, "etichetta-cartello").size());
  EXPECT_GT(omesse, 0);
  EXPECT_LT(cartelli, 56);
  for (const auto& [tipo, n] : g.omesse) {
    if (tipo == "cartelli") {
      // Written and omitted sign labels together account for all 56 signs.
      EXPECT_EQ(n + cartelli, 56);
    }
  }
  // A shorter stretch has room for every label.
  const grafico corto = disegna_grafico(dati_dal_modello(incorporato().m), {20000, 30000});
  EXPECT_TRUE(corto.omesse.empty());
  EXPECT_NE(corto.svg.find("Tutte le etichette sono mostrate."), std::string::npos);
}

TEST(GraficoIncorporato, UnTrattoMostraSoloCioCheStaDentro) {
  const modello& m = incorporato().m;
  const grafico g = disegna_grafico(dati_dal_modello(m), {20000, 40000});
  // The stretch's ends come back unchanged when both lie inside the track.
  EXPECT_EQ(g.da, 20000);
  EXPECT_EQ(g.a, 40000);
  const auto v = elementi(g.svg);
  std::vector<std::string> stazioni;
  for (const elemento& e : con_classe(v, "etichetta-stazione")) stazioni.push_back(e["data-m"]);
  // Only the four stations whose metre falls in the stretch are labelled.
  EXPECT_EQ(stazioni, (std::vector<std::string>{"22700", "23950", "32550", "35800"}));
  const elemento* fondo = nullptr;
  for (const elemento& e : v) {
    // The first element of class "fondo" is the plot area. Its x and width give the horizontal
    // range.
    if (e["class"] == "fondo" && !fondo) fondo = &e;
  }
  ASSERT_NE(fondo, nullptr);
  const double x0 = fondo->numero("x"), x1 = x0 + fondo->numero("width");
  for (const char* classe : {"gradino-velocita", "gradino-pendenza", "segnale", "cartello-vmax", "cartello",
                             "etichetta-stazione", "curva"}) {
    const auto x = con_classe(v, classe);
    EXPECT_FALSE(x.empty()) << classe;
    for (const elemento& e : x) {
      if (!e["data-m"].empty()) {
        const double metro = e.numero("data-m");
        // Every object carrying a metre lies in the stretch, ends included.
        EXPECT_TRUE(metro >= 20000 && metro <= 40000) << classe << " " << metro;
      }
      for (const char* a : {"x", "x1"}) {
        if (!e[a].empty()) {
          // Allows one unit before the left edge and kCorpo past the right.
          EXPECT_TRUE(e.numero(a) >= x0 - 1 && e.numero(a) <= x1 + kCorpo) << classe << " " << e[a];
        }
      }
    }
  }
  // The first step inside the stretch is the record "23650 30", and its x
  // is where 23650 falls between the ends.
  const auto gradini = con_classe(v, "gradino-velocita");
  ASSERT_FALSE(gradini.empty());
  EXPECT_EQ(gradini.front()["data-m"], "23650");
  EXPECT_EQ(gradini.front()["data-valore"], "30");
  // x is linear in the metre: x0 + (23650 − 20000) / 20000 · width, that is, 18.25% of the width.
  // The tolerance covers svg::num's rounding to one decimal.
  EXPECT_NEAR(gradini.front().numero("x1"), x0 + (23650.0 - 20000) / 20000 * (x1 - x0), 0.06);
}

// A slowdown with its warning, its four pre-warnings and the markers the
// track completion puts through it.
TEST(Grafico, RallentamentoConAvvisoEPreavvisi) {
  // The fixture pair must compile cleanly, not merely without a report.
  const esito_compilazione e = compila(leggi_file(fixture("linea.txt")), leggi_file(fixture("treno.txt")));
  ASSERT_EQ(e.fine, conclusione::pulita);
  const grafico g = disegna_grafico(dati_dal_modello(e.m), {4000, 7000});
  EXPECT_TRUE(g.omesse.empty());
  const auto v = elementi(g.svg);
  const auto tratti = con_classe(v, "rallentamento");
  ASSERT_EQ(tratti.size(), 1u);
  // One slowdown from 6050 m to 6550 m at 60 km/h.
  EXPECT_EQ(tratti[0]["data-inizio"], "6050");
  EXPECT_EQ(tratti[0]["data-fine"], "6550");
  EXPECT_EQ(tratti[0]["data-kmh"], "60");
  const auto avvisi = con_classe(v, "avviso");
  ASSERT_EQ(avvisi.size(), 1u);
  EXPECT_EQ(avvisi[0]["data-m"], "4850");
  std::vector<std::pair<std::string, std::string>> preavvisi;
  for (const elemento& x : con_classe(v, "preavviso")) preavvisi.emplace_back(x["data-m"], x["data-n"]);
  // Pre-warnings 4 to 1 stand on consecutive 50 m cells just before the warning at 4850 m.
  EXPECT_EQ(preavvisi, (std::vector<std::pair<std::string, std::string>>{
                           {"4650", "4"}, {"4700", "3"}, {"4750", "2"}, {"4800", "1"}}));
  std::vector<std::string> scritte;
  for (const elemento& x : con_classe(v, "etichetta-avviso")) scritte.push_back(x.testo);
  // Labels follow metre order: P4 to P1, then the warning with its speed.
  EXPECT_EQ(scritte, (std::vector<std::string>{"P4", "P3", "P2", "P1", "A 60"}));
  std::vector<std::string> abbattimenti;
  for (const elemento& x : con_classe(v, "abbattimento")) abbattimenti.push_back(x["data-m"]);
  EXPECT_EQ(abbattimenti, (std::vector<std::string>{"5150", "5500", "5800", "6450"}));
}

TEST(Grafico, TrattiInservibili) {
  const dati_grafico d = dati_dal_modello(incorporato().m);
  const int64_t fine = fine_tracciato(d);
  EXPECT_EQ(fine, 111300);
  const struct {
    std::optional<int64_t> da, a;
  } casi[] = {{-1, {}}, {fine, {}}, {fine + 50, {}}, {5000, 5000}, {6000, 5000}, {{}, 0}, {{}, -10}};
  for (const auto& c : casi) {
    EXPECT_THROW(disegna_grafico(d, {c.da, c.a}), errore_grafico)
        << (c.da ? *c.da : -999) << " " << (c.a ? *c.a : -999);
  }
  // An end past the track is the end of the track.
  EXPECT_EQ(disegna_grafico(d, {fine - 100, int64_t{1} << 40}).a, fine);
  // Chart data with no cells cannot be drawn.
  EXPECT_THROW(disegna_grafico(dati_grafico{}, {}), errore_grafico);
}

// Texts that XML would take as markup, control bytes, and a geometry with
// holes and values that are not finite: the page stays well formed and
// every number in it is finite.
TEST(Grafico, TestiEValoriOstili) {
  // The test edits its own copy, so the shared compilation stays untouched.
  dati_grafico d = dati_dal_modello(incorporato().m);
  // Entries 1, 80 and 85 get names holding XML metacharacters, control bytes and text that looks
  // like escaped markup.
  d.voci[1].nome = "A&B <C> \"D\" 'E' \x01\x1F\xE8";
  d.voci[80].nome = "(</text>)(&amp;)";
  d.voci[85].nome = "<linea>";
  geometria g = tabella_piano(incorporato().m.piano);
  // Default-constructed values leave a 100-row hole in the plan's x column.
  for (std::size_t j = 5000; j < 5100; ++j) g.x[j] = numero_etichettato{};
  g.y[7000] = numero_etichettato::da_reale(std::numeric_limits<double>::quiet_NaN());
  g.x[8000] = numero_etichettato::da_reale(std::numeric_limits<double>::infinity());
  g.x[9000] = numero_etichettato::da_reale(1e300);
  d.piano = piano_da_geometria(std::move(g));
  for (std::size_t k = 100; k < 110; ++k) {
    d.celle[k].tipo = cella_cartello;
    // Sign cells point at entries outside the table, both below zero and above it.
    d.celle[k].dato1 = static_cast<int16_t>(k < 105 ? -3 : 500);  // no such entry
  }
  const std::string svg = disegna_grafico(d, {}).svg;
  // No non-finite value and no exponent-form number reaches the page, even from 1e300.
  for (const char* vietato : {"nan", "inf", "e+"}) EXPECT_EQ(svg.find(vietato), std::string::npos) << vietato;
  const auto v = elementi(svg);
  const auto stazioni = con_classe(v, "etichetta-stazione");
  ASSERT_FALSE(stazioni.empty());
  // After parsing undoes the escaping, the station label begins with the hostile name and is still
  // followed by its time.
  EXPECT_EQ(stazioni[0].testo.rfind("A&B <C> \"D\" 'E' ??è 06:", 0), 0u) << stazioni[0].testo;
  bool testo_cartello = false;
  // A name that looks like escaped markup must come back literally, not unescaped a second time.
  for (const elemento& e : con_classe(v, "etichetta-cartello")) testo_cartello |= e.testo == "(</text>)(&amp;)";
  EXPECT_TRUE(testo_cartello);
  // svg::num writes NaN and values that round to zero as "0". It keeps one decimal (12.25 gives
  // "12.2") and drops the point from whole numbers.
  EXPECT_EQ(svg::num(std::numeric_limits<double>::quiet_NaN()), "0");
  EXPECT_EQ(svg::num(-0.04), "0");
  EXPECT_EQ(svg::num(12.25), "12.2");
  EXPECT_EQ(svg::num(3), "3");
}

// ---------------------------------------------------------------------------
// The command.

}  // namespace
}  // namespace scenario

namespace scenario {
namespace {

// The texts of the chart in the author's terms, for any view of its data.
TEST(Etichette, SegnaleConIValoriScrittiEPosizioneScritta) {
  cella c;
  c.tipo = cella_segnale;
  // segnale, 6000, sx 2, s 2 3 1, rapp 0, dx 1, d 4 0 5, tempo 230
  c.dato1 = 24;
  c.dato2 = 30;
  c.dato3 = 15;
  c.dato4 = 7;
  c.tempo_segnale = 230;
  // The label lists the written sx group and dx group, then the time.
  EXPECT_EQ(etichetta_segnale(c), "2 2 3 1 / 1 4 0 5 · 230");
  // Cell 121 lies at 121·50 = 6050 m, while the title also reports the 6000 m position written in
  // the source.
  EXPECT_EQ(titolo_oggetto(c, 121).rfind("cella 121 (6050 m), scritto: segnale, posizione = 6000 m: 2 2 3 1 / 1 4 0 5", 0), 0u)
      << titolo_oggetto(c, 121);
  c.dato4 = 13;  // rapp 1
  // A nonzero rapp is shown between the groups and the time.
  EXPECT_EQ(etichetta_segnale(c), "1 2 3 1 / 0 4 0 5 · rapp 1 · 230");
  c.dato1 = 130;  // no plain split: the packed codes
  // When dato1 has no plain split, the label falls back to the packed codes dato1/dato2/dato3,
  // then dato4, then the time.
  EXPECT_EQ(etichetta_segnale(c), "130/30/15 · 13 · 230");

  // A slowdown at 9000 m: start on cell 181, its warning 1200 m before on
  // cell 157, its pre-warnings on cells 156 to 153.
  cella r;
  r.tipo = cella_inizio_rallentamento;
  // Cell 181 lies at 9050 m, and the written position is recovered as 9000 m.
  EXPECT_EQ(posizione_scritta_di(r, 181)->metri, 9000);
  r.tipo = cella_avviso_rallentamento;
  EXPECT_EQ(posizione_scritta_di(r, 157)->metri, 9000);
  r.tipo = cella_preavviso;
  for (int16_t n = 1; n <= 4; ++n) {
    r.dato1 = n;
    // Pre-warning n sits on cell 156 − (n − 1): n = 1 on 156, n = 4 on 153. Each maps back to the
    // slowdown's 9000 m.
    EXPECT_EQ(posizione_scritta_di(r, static_cast<std::size_t>(156 - (n - 1)))->metri, 9000) << n;
  }
  r.tipo = cella_stazione;  // a zone ending at 8300 m: the marker on cell 165
  // The marker on cell 165 (8250 m) maps back to the zone's end at 8300 m.
  EXPECT_EQ(posizione_scritta_di(r, 165)->metri, 8300);
  r.tipo = cella_libera;
  // A free cell has no written position, so the optional is empty.
  EXPECT_FALSE(posizione_scritta_di(r, 165));
}

}  // namespace
}  // namespace scenario
