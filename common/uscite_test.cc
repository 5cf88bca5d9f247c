#include "common/uscite.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/piattaforma_memoria.h"

namespace scenario {
namespace {

// The end of a process: what is on the disk stays as it was at that moment,
// whatever the unwinding does.
struct uccisione {};

// Kills the run at its `colpo`-th change of the folder: takes the files as
// they are then and refuses every call after it.
class piattaforma_uccisa : public piattaforma_inoltro {
 public:
  piattaforma_uccisa(piattaforma_memoria& m, int colpo) : piattaforma_inoltro(m), m_(m), colpo_(colpo) {}
  std::string scrivi_temporaneo(const std::string& nome, const std::function<std::string_view()>& prossimo) override {
    passo();
    return piattaforma_inoltro::scrivi_temporaneo(nome, prossimo);
  }
  void sostituisci(const std::string& t, const std::string& nome) override {
    passo();
    piattaforma_inoltro::sostituisci(t, nome);
  }
  void metti_da_parte(const std::string& nome, const std::string& copia) override {
    passo();
    piattaforma_inoltro::metti_da_parte(nome, copia);
  }
  void elimina(const std::string& nome) override {
    passo();
    piattaforma_inoltro::elimina(nome);
  }
  void sincronizza_cartella(const std::string& c) override {
    passo();
    piattaforma_inoltro::sincronizza_cartella(c);
  }
  std::optional<std::map<std::string, std::string>> disco;

 private:
  void passo() {
    if (disco) throw uccisione{};
    if (colpo_-- == 0) {
      disco = m_.file;
      throw uccisione{};
    }
  }
  piattaforma_memoria& m_;
  int colpo_;
};

const std::vector<std::string> kNomi = {"mem/L_linea.dat", "mem/L_1.sim", "mem/L_1.dat"};

// The earlier set: two of the three files (the geometry is new).
std::map<std::string, std::string> set_vecchio() {
  return {{"mem/L_1.sim", "voci vecchie"}, {"mem/L_1.dat", "celle vecchie"}, {"mem/altro.txt", "altro"}};
}

std::map<std::string, std::string> set_nuovo() {
  return {{"mem/L_linea.dat", "geometria nuova"},
          {"mem/L_1.sim", "voci nuove"},
          {"mem/L_1.dat", "celle nuove, piu' lunghe"},
          {"mem/altro.txt", "altro"}};
}

void scrivi_set(piattaforma& p) {
  insieme_uscite u(p);
  for (const std::string& n : kNomi) u.aggiungi(n, set_nuovo().at(n));
  u.conferma();
}

TEST(InsiemeUscite, UnaCorsaUccisaInOgniPassoLasciaUnInsiemeIntero) {
  for (bool sposta : {false, true}) {
    SCOPED_TRACE(sposta ? "spostati da parte" : "collegati da parte");
    int completati = 0, annullati = 0;
    for (int colpo = 0;; ++colpo) {
      SCOPED_TRACE("ucciso al passo " + std::to_string(colpo));
      piattaforma_memoria m;
      m.sposta_da_parte = sposta;
      m.file = set_vecchio();
      piattaforma_uccisa p(m, colpo);
      try {
        scrivi_set(p);
      } catch (const uccisione&) {
      }
      if (!p.disco) {
        EXPECT_EQ(m.file, set_nuovo());
        break;
      }
      // The next run in the folder.
      piattaforma_memoria dopo;
      dopo.sposta_da_parte = sposta;
      dopo.file = *p.disco;
      const std::string riga = ripristina_cartella(dopo, "mem");
      if (dopo.file == set_nuovo()) {
        ++completati;
      } else {
        EXPECT_EQ(dopo.file, set_vecchio());
        ++annullati;
      }
      // Every leftover went, and the run said so when there was one.
      EXPECT_EQ(riga.empty(), *p.disco == set_vecchio() || *p.disco == set_nuovo()) << riga;
      EXPECT_EQ(avviso_insieme_incompleto(dopo, "mem/L_1.sim"), "");
      ASSERT_LT(colpo, 100);
    }
    // Kills before the journal are undone, kills after it completed.
    EXPECT_GT(completati, 3);
    EXPECT_GT(annullati, 3);
  }
}

TEST(InsiemeUscite, UnAvvisoPerIlLettoreFinchéIlGiornaleResta) {
  piattaforma_memoria m;
  m.file = set_vecchio();
  // Killed at its first rename into place: journal whole, old copies aside.
  for (int colpo = 0;; ++colpo) {
    piattaforma_memoria prova;
    prova.file = set_vecchio();
    piattaforma_uccisa p(prova, colpo);
    try {
      scrivi_set(p);
    } catch (const uccisione&) {
    }
    ASSERT_TRUE(p.disco);
    if (p.disco->count("mem/.scenario-insieme") == 0) continue;
    m.file = *p.disco;
    break;
  }
  EXPECT_NE(avviso_insieme_incompleto(m, "mem/L_1.sim").find("incompleto"), std::string::npos);
  EXPECT_EQ(avviso_insieme_incompleto(m, "altrove/L_1.sim"), "");
  EXPECT_NE(ripristina_cartella(m, "mem").find("completato"), std::string::npos);
  EXPECT_EQ(m.file, set_nuovo());
}

// A file that cannot be replaced (held open, or a rename that fails) leaves
// the earlier set whole and names the file.
class rinomina_rifiutata : public piattaforma_inoltro {
 public:
  rinomina_rifiutata(piattaforma& b, std::string nome) : piattaforma_inoltro(b), nome_(std::move(nome)) {}
  // Only the new file is refused: the earlier one can go back.
  void sostituisci(const std::string& t, const std::string& nome) override {
    if (nome == nome_ && t.size() > 4 && t.substr(t.size() - 4) == ".tmp") {
      throw errore_sistema(nome, 13, "Permission denied");
    }
    piattaforma_inoltro::sostituisci(t, nome);
  }

 private:
  std::string nome_;
};

TEST(InsiemeUscite, UnFileCheNonSiSostituisceLasciaIlSetPrecedente) {
  for (bool sposta : {false, true}) {
    for (bool aperto : {false, true}) {
      for (const std::string& rifiutato : kNomi) {
        SCOPED_TRACE(rifiutato + (aperto ? " aperto" : " rinomina rifiutata") + (sposta ? ", spostati" : ""));
        piattaforma_memoria m;
        m.sposta_da_parte = sposta;
        m.file = set_vecchio();
        if (aperto) m.aperti.insert(rifiutato);
        rinomina_rifiutata p(m, aperto ? "" : rifiutato);
        try {
          scrivi_set(p);
          ADD_FAILURE() << "sostituito";
        } catch (const errore_sistema& e) {
          EXPECT_EQ(e.file(), rifiutato);
          // The platform's likely cause: a file held open, here.
          EXPECT_EQ(e.descrizione().find("come il simulatore") != std::string::npos, aperto) << e.descrizione();
          EXPECT_NE(e.descrizione().find("nessun file dell'insieme"), std::string::npos) << e.descrizione();
        }
        EXPECT_EQ(m.file, set_vecchio());
      }
    }
  }
}

// A name that refuses every rename, the earlier file's return included,
// on a system that moves the earlier files aside: the journal stays, and
// the next run loses no file.
TEST(InsiemeUscite, UnRipristinoImpossibileLasciaIlGiornaleENessunaPerdita) {
  struct rifiuta_tutto : piattaforma_inoltro {
    using piattaforma_inoltro::piattaforma_inoltro;
    void sostituisci(const std::string& t, const std::string& nome) override {
      if (nome == "mem/L_1.dat") throw errore_sistema(nome, 13, "Permission denied");
      piattaforma_inoltro::sostituisci(t, nome);
    }
  };
  piattaforma_memoria m;
  m.sposta_da_parte = true;
  m.file = set_vecchio();
  rifiuta_tutto p(m);
  EXPECT_THROW(scrivi_set(p), errore_sistema);
  EXPECT_EQ(m.file.count("mem/.scenario-insieme"), 1u);
  EXPECT_NE(ripristina_cartella(m, "mem"), "");
  EXPECT_EQ(m.file, set_nuovo());
}

// A failure of the system at each call that writing the set makes, in
// turn: the run either reports it, or ends with the new set and nothing
// else; after the next run the folder holds one set whole and no leftover,
// and that run calls it interrupted only when it put files in place.
TEST(InsiemeUscite, UnGuastoInOgniChiamataÈDettoONonLasciaNulla) {
  class guasta : public piattaforma_inoltro {
   public:
    guasta(piattaforma& b, int colpo) : piattaforma_inoltro(b), colpo_(colpo) {}
    std::string scrivi_temporaneo(const std::string& n, const std::function<std::string_view()>& p) override {
      passo(n);
      return piattaforma_inoltro::scrivi_temporaneo(n, p);
    }
    void sostituisci(const std::string& t, const std::string& n) override {
      passo(n);
      piattaforma_inoltro::sostituisci(t, n);
    }
    void metti_da_parte(const std::string& n, const std::string& c) override {
      passo(n);
      piattaforma_inoltro::metti_da_parte(n, c);
    }
    void elimina(const std::string& n) override {
      passo(n);
      piattaforma_inoltro::elimina(n);
    }
    void sincronizza_cartella(const std::string& c) override {
      passo(c);
      piattaforma_inoltro::sincronizza_cartella(c);
    }
    bool colpito = false;

   private:
    void passo(const std::string& n) {
      if (colpo_-- == 0) {
        colpito = true;
        throw errore_sistema(n, 5, "Input/output error");
      }
    }
    int colpo_;
  };
  for (bool sposta : {false, true}) {
    SCOPED_TRACE(sposta ? "spostati da parte" : "collegati da parte");
    int dopo_la_sostituzione = 0;
    for (int colpo = 0;; ++colpo) {
      SCOPED_TRACE("guasto alla chiamata " + std::to_string(colpo));
      ASSERT_LT(colpo, 100);
      piattaforma_memoria m;
      m.sposta_da_parte = sposta;
      m.file = set_vecchio();
      guasta p(m, colpo);
      bool detto = false;
      try {
        scrivi_set(p);
      } catch (const errore_sistema& e) {
        detto = true;
        EXPECT_NE(e.descrizione().find("Input/output error"), std::string::npos);
        if (m.file.count("mem/L_1.sim") && m.file.at("mem/L_1.sim") == "voci nuove") {
          ++dopo_la_sostituzione;
          EXPECT_NE(e.descrizione().find("i file nuovi sono al loro posto"), std::string::npos) << e.descrizione();
          EXPECT_EQ(e.descrizione().find("simulatore"), std::string::npos) << e.descrizione();
        }
      }
      if (!p.colpito) break;
      if (!detto) {
        EXPECT_EQ(m.file, set_nuovo());
      }
      piattaforma_memoria dopo;
      dopo.sposta_da_parte = sposta;
      dopo.file = m.file;
      const std::string riga = ripristina_cartella(dopo, "mem");
      EXPECT_TRUE(dopo.file == set_nuovo() || dopo.file == set_vecchio()) << riga;
      if (m.file.count("mem/.scenario-insieme") && dopo.file == set_nuovo() && m.file.at("mem/L_1.sim") == "voci nuove") {
        EXPECT_EQ(riga.find("interrotta"), std::string::npos) << riga;
        EXPECT_NE(riga.find("già intero"), std::string::npos) << riga;
      }
    }
    // The flush of the folder, two old copies and the journal.
    EXPECT_EQ(dopo_la_sostituzione, 4);
  }
}

TEST(InsiemeUscite, TemporaneiVecchiRimossi) {
  piattaforma_memoria m;
  m.file = set_vecchio();
  m.file["mem/.scenario-9-1.tmp"] = "mezzo";
  m.file["mem/.scenario-12-7.vecchio"] = "copia";
  m.file["mem/.scenario-x.tmp"] = "non nostro";
  m.file["mem/sotto/.scenario-1-1.tmp"] = "altra cartella";
  const std::string riga = ripristina_cartella(m, "mem");
  EXPECT_NE(riga.find("rimossi 2 file temporanei"), std::string::npos) << riga;
  auto atteso = set_vecchio();
  atteso["mem/.scenario-x.tmp"] = "non nostro";
  atteso["mem/sotto/.scenario-1-1.tmp"] = "altra cartella";
  EXPECT_EQ(m.file, atteso);
  // Nothing left: nothing said.
  EXPECT_EQ(ripristina_cartella(m, "mem"), "");
}

// A journal that names anything but a set's own names and one run's
// temporaries, or that cannot be read, is set aside: nothing it names is
// renamed, no temporary is removed while it is there, and the line says
// what to look at.
TEST(InsiemeUscite, UnGiornaleEstraneoÈMessoDaParteELaCartellaLasciata) {
  const std::string testa = "scenario: insieme di file\n";
  struct caso {
    const char* come;
    std::string giornale;
    bool accettato;
  };
  const caso casi[] = {
      {"la descrizione dell'autore da sola", testa + ".scenario-1-1.tmp\tlinea.txt\t.scenario-1-1.vecchio\nfine\n",
       false},
      {"il programma", testa + ".scenario-1-1.tmp\tgenera_scenario\t\n.scenario-1-2.tmp\tL_1.sim\t\nfine\n", false},
      {"i file di due identità",
       testa + ".scenario-1-1.tmp\tL_1.sim\t\n.scenario-1-2.tmp\tM_1.dat\t\nfine\n", false},
      {"la geometria di un'altra linea",
       testa + ".scenario-1-1.tmp\tM_linea.dat\t\n.scenario-1-2.tmp\tL_1.sim\t\n.scenario-1-3.tmp\tL_1.dat\t\nfine\n",
       false},
      {"temporanei di due processi",
       testa + ".scenario-1-1.tmp\tL_1.sim\t\n.scenario-2-2.tmp\tL_1.dat\t\nfine\n", false},
      {"una copia che non viene dal temporaneo",
       testa + ".scenario-1-1.tmp\tL_1.sim\t.scenario-1-9.vecchio\n.scenario-1-2.tmp\tL_1.dat\t\nfine\n", false},
      {"il giornale stesso",
       testa + ".scenario-1-1.tmp\t.scenario-insieme\t\n.scenario-1-2.tmp\tL_1.sim\t\nfine\n", false},
      {"tagliato", testa + ".scenario-1-1.tmp\tL_1.sim", false},
      {"le due descrizioni",
       testa + ".scenario-1-1.tmp\tlinea.txt\t.scenario-1-1.vecchio\n.scenario-1-2.tmp\ttreno.txt\t\nfine\n", true},
      {"treno e celle", testa + ".scenario-1-1.tmp\tL_1.sim\t\n.scenario-1-2.tmp\tL_1.dat\t\nfine\n", true},
      {"l'insieme intero",
       testa + ".scenario-1-1.tmp\tL_linea.dat\t\n.scenario-1-2.tmp\tL_1.sim\t\n.scenario-1-3.tmp\tL_1.dat\t\nfine\n",
       true},
  };
  for (const caso& k : casi) {
    SCOPED_TRACE(k.come);
    piattaforma_memoria m;
    m.file = {{"mem/linea.txt", "dell'autore"}, {"mem/genera_scenario", "programma"}};
    for (const char* t : {".scenario-1-1.tmp", ".scenario-1-2.tmp", ".scenario-1-3.tmp", ".scenario-2-2.tmp",
                          ".scenario-1-1.vecchio", ".scenario-1-9.vecchio"}) {
      m.file["mem/" + std::string(t)] = t;
    }
    m.file["mem/.scenario-insieme"] = k.giornale;
    const auto prima = m.file;
    const std::string riga = ripristina_cartella(m, "mem");
    if (k.accettato) {
      EXPECT_NE(riga.find("completato"), std::string::npos) << riga;
      EXPECT_EQ(m.file.count("mem/.scenario-insieme"), 0u);
      continue;
    }
    auto atteso = prima;
    atteso.erase("mem/.scenario-insieme");
    atteso["mem/.scenario-insieme-danneggiato"] = k.giornale;
    EXPECT_EQ(m.file, atteso) << riga;
    EXPECT_NE(riga.find("messo da parte come .scenario-insieme-danneggiato"), std::string::npos) << riga;
    EXPECT_NE(riga.find("rimuoverli insieme al giornale danneggiato"), std::string::npos) << riga;
    // The next run still leaves the temporaries, and says why.
    EXPECT_NE(ripristina_cartella(m, "mem").find("giornale danneggiato"), std::string::npos);
    EXPECT_EQ(m.file, atteso);
  }
}

// A folder, a FIFO or a link at the journal's name is no journal: the run
// stops naming it, with the folder as it was, instead of waiting on it or
// failing with the bare system error.
TEST(InsiemeUscite, UnaCartellaOUnaFifoAlPostoDelGiornaleFermaLaCorsa) {
  for (genere_voce g : {genere_voce::cartella, genere_voce::altro, genere_voce::collegamento}) {
    piattaforma_memoria m;
    m.file = set_vecchio();
    m.file["mem/.scenario-3-1.tmp"] = "di una corsa uccisa";
    m.altre["mem/.scenario-insieme"] = g;
    try {
      ripristina_cartella(m, "mem");
      ADD_FAILURE() << "accettato";
    } catch (const errore_sistema& e) {
      EXPECT_EQ(e.file(), "mem/.scenario-insieme");
      EXPECT_NE(e.descrizione().find("al posto del giornale dell'insieme c'è"), std::string::npos) << e.descrizione();
      EXPECT_NE(e.descrizione().find("va tolta di lì"), std::string::npos) << e.descrizione();
    }
    EXPECT_EQ(m.file.size(), set_vecchio().size() + 1);
  }
}

TEST(InsiemeUscite, NomiDeiTemporanei) {
  for (const char* n : {".scenario-1-2.tmp", ".scenario-123-45.vecchio"}) EXPECT_TRUE(e_temporaneo(n)) << n;
  for (const char* n : {".scenario-insieme", ".scenario-blocco", ".scenario--2.tmp", ".scenario-1-.tmp",
                        ".scenario-1-2.txt", "scenario-1-2.tmp", ".scenario-a-2.tmp", ".scenario-12.tmp"}) {
    EXPECT_FALSE(e_temporaneo(n)) << n;
  }
}

TEST(InsiemeUscite, LaCartellaTenutaRifiutaUnAltro) {
  piattaforma_memoria m;
  {
    auto primo = prendi_cartella(m, "mem");
    EXPECT_THROW(prendi_cartella(m, "mem"), errore_cartella_occupata);
    EXPECT_NO_THROW(prendi_cartella(m, "altra"));
  }
  EXPECT_NO_THROW(prendi_cartella(m, "mem"));
}

}  // namespace
}  // namespace scenario
