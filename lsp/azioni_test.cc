// The fixes, hints and folds of a description, without the protocol.
#include "lsp/azioni.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace scenario::lsp {
namespace {

// The text after applying an action's edits (one line each, as they are).
std::string applica(const std::string& testo, const azione& a) {
  // Splits at CR LF only. A text that ends with a line end therefore gets an empty last line,
  // which is where the [fine] fix writes.
  std::vector<std::string> righe;
  std::size_t inizio = 0;
  while (true) {
    const auto fine = testo.find("\r\n", inizio);
    righe.push_back(testo.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio));
    if (fine == std::string::npos) break;
    inizio = fine + 2;
  }
  // Each edit is applied in its own line, in the order given, and riga_fine is ignored. This
  // suffices for the fixes of the first test, each one edit on one line.
  for (const sostituzione& m : a.modifiche) {
    righe.at(static_cast<std::size_t>(m.riga)).replace(m.da, m.a - m.da, m.testo);
  }
  std::string r;
  for (std::size_t i = 0; i < righe.size(); ++i) r += (i ? "\r\n" : "") + righe[i];
  return r;
}

TEST(azioni, OgniCorrezioneDaIlTestoGiusto) {
  const std::string treno =
      "[generale]\r\nnumero vetture, 5\r\n[stazioni]\r\nstazone, 3250, 4, 600, 1, 0, 0, 4, 1, 0, 2, 1, 1, 30, 6, 44, 0, Z\r\n"
      "stazione, 5020, 4, 600, 1, 0, 0, 4, 1, 0, 2, 1, 1, 30, 6, 44, 0, Y\r\n[segnali]\r\nsegnale\t6000,\t2, 3\t 1\r\n";
  const documento d = analizza(treno, descrizione::treno);
  // The second diagnostic has another code, so it yields no fix.
  const std::vector<diagnostica_ricevuta> diag = {
      {3, 0, 7, "parola", "[parola] \"stazone\": né una parola chiave di record né un'intestazione di sezione, forse «stazione»?"},
      {4, 0, 8, "16", "codice 16"}};
  const std::vector<azione> a = azioni(d, 0, 100, diag);
  struct atteso {
    std::string titolo;
    std::string riga;  // the changed line, or the last line for [fine]
    int numero;
  };
  const atteso attesi[] = {
      {"sostituisci con «stazione»", "stazione, 3250, 4, 600, 1, 0, 0, 4, 1, 0, 2, 1, 1, 30, 6, 44, 0, Z", 3},
      {"posizione sulla griglia di 50 m: 5000", "stazione, 5000, 4, 600, 1, 0, 0, 4, 1, 0, 2, 1, 1, 30, 6, 44, 0, Y", 4},
      {"tabulazioni in virgole", "segnale, 6000,\t2, 3, 1", 6},
      {"aggiungi [fine]", "[fine]", 7},
  };
  ASSERT_EQ(a.size(), std::size(attesi));
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].titolo, attesi[i].titolo);
    const std::string dopo = applica(treno, a[i]);
    std::vector<std::string> righe;
    std::size_t inizio = 0;
    for (std::size_t f; (f = dopo.find("\r\n", inizio)) != std::string::npos; inizio = f + 2) righe.push_back(dopo.substr(inizio, f - inizio));
    righe.push_back(dopo.substr(inizio));
    ASSERT_GT(righe.size(), static_cast<std::size_t>(attesi[i].numero)) << a[i].titolo;
    EXPECT_EQ(righe[static_cast<std::size_t>(attesi[i].numero)], attesi[i].riga) << a[i].titolo;
  }
  // The keyword fix is the preferred one and refers to diagnostic 0, its index in diag.
  EXPECT_TRUE(a[0].preferita);
  EXPECT_EQ(a[0].diagnostica, 0);
  // Only the lines asked for, apart from the diagnostics' own fixes.
  EXPECT_EQ(azioni(d, 0, 3, diag).size(), 2u);
  // A description with its end wants none of them.
  const std::string pulito = "[generale]\r\nnumero vetture, 5\r\n[fine]\r\n";
  EXPECT_TRUE(azioni(analizza(pulito, descrizione::treno), 0, 100, {}).empty());
}

// The text after an action's edits, each from (line, byte) to (line,
// byte) of the original text (CR LF line ends), applied from the last.
std::string applica_tutto(const std::string& testo, const azione& a) {
  // inizi holds each line's start in the original text, so every edit is placed before any is
  // applied.
  std::vector<std::size_t> inizi = {0};
  for (std::size_t i = testo.find("\r\n"); i != std::string::npos; i = testo.find("\r\n", i + 2)) inizi.push_back(i + 2);
  std::vector<sostituzione> m = a.modifiche;
  // Edits are applied from the highest line down, so none shifts the offsets of those still to
  // come. A move inserts at line k and deletes at line n or n-1, both at or below k.
  std::sort(m.begin(), m.end(), [](const auto& x, const auto& y) { return x.riga > y.riga; });
  std::string r = testo;
  for (const sostituzione& x : m) {
    const std::size_t da = inizi.at(static_cast<std::size_t>(x.riga)) + x.da;
    // When riga_fine is not -1, the end byte is counted from that line, so one edit may span a
    // line end.
    const std::size_t a = inizi.at(static_cast<std::size_t>(x.riga_fine < 0 ? x.riga : x.riga_fine)) + x.a;
    r.replace(da, a - da, x.testo);
  }
  return r;
}

TEST(azioni, UnRecordFuoriOrdineVaAlSuoPosto) {
  struct caso {
    std::string prima, dopo;
  };
  const caso casi[] = {
      {"[generale]\r\n[vel_limite]\r\nvelocita, 3000, 80\r\nvelocita, 2000, 60\r\nvelocita, 4000, 90\r\n[fine]\r\n",
       "[generale]\r\n[vel_limite]\r\nvelocita, 2000, 60\r\nvelocita, 3000, 80\r\nvelocita, 4000, 90\r\n[fine]\r\n"},
      // The last line, without its line end.
      {"[generale]\r\n[vel_limite]\r\nvelocita, 1000, 80\r\nvelocita, 3000, 80\r\n[fine]\r\nvelocita, 2000, 60",
       "[generale]\r\n[vel_limite]\r\nvelocita, 1000, 80\r\nvelocita, 2000, 60\r\nvelocita, 3000, 80\r\n[fine]"},
  };
  for (const caso& c : casi) {
    std::vector<azione> a = azioni(analizza(c.prima, descrizione::treno), 0, 100, {});
    // Only the move is checked here; other actions the text may draw are ignored.
    const auto sposta = std::find_if(a.begin(), a.end(), [](const azione& x) { return x.titolo.starts_with("sposta"); });
    ASSERT_NE(sposta, a.end()) << c.prima;
    EXPECT_EQ(applica_tutto(c.prima, *sposta), c.dopo);
  }
  // In order: nothing to move.
  const std::string in_ordine = "[generale]\r\nvelocita, 1000, 80\r\nvelocita, 2000, 60\r\n[fine]\r\n";
  // In order and closed by [fine], the text draws no action at all.
  EXPECT_TRUE(azioni(analizza(in_ordine, descrizione::treno), 0, 100, {}).empty());
}

TEST(azioni, SuggerimentiCelleEProgressivaDopoOgniPosizione) {
  // The expected chainages are 100800 minus the position: 2150 gives 98+650, and 6075 gives
  // 94+725.
  const std::string linea = "[generale]\r\nlunghezza percorso, 30000\r\nprogressiva chilometrica uno, 0, 100800, 1\r\n[fine]\r\n";
  const std::string treno = "[generale]\r\n[vel_limite]\r\nvelocita, 2150, 120\r\n[segnali]\r\nsegnale, 6075, 2, 3, 1\r\n";
  const documento l = analizza(linea, descrizione::linea);
  const documento t = analizza(treno, descrizione::treno);
  const std::vector<suggerimento> s = suggerimenti(t, 0, 10, &l);
  // One hint per record line: of each line's values, only the position gets text.
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].riga, 2);
  // The hint sits where the value ends, just after "2150".
  EXPECT_EQ(s[0].byte, std::string("velocita, 2150").size());
  EXPECT_EQ(s[0].testo, "cella 43, km 98+650");
  EXPECT_EQ(s[1].testo, "cella 122, km 94+725");
  EXPECT_TRUE(suggerimenti(t, 0, 1, &l).empty());
}

TEST(azioni, UnaPiegaPerSezione) {
  const std::string t = "[generale]\r\nnumero vetture, 5\r\n\r\n[stazioni]\r\n[segnali]\r\nsegnale, 6000\r\nsegnale, 7000\r\n[fine]\r\n";
  const std::vector<piega> p = pieghe(analizza(t, descrizione::treno));
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].prima, 0);
  EXPECT_EQ(p[0].ultima, 1);  // the blank line before the next header left out
  EXPECT_EQ(p[1].prima, 4);
  EXPECT_EQ(p[1].ultima, 6);
}

}  // namespace
}  // namespace scenario::lsp
