#include "tool/autori.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/parole.h"
#include "platform/piattaforma_memoria.h"
#include "common/nomi.h"
#include "common/righe.h"
#include "tests/coppia_prova.h"
#include "tests/esecuzione_strumento.h"
#include "tests/prova.h"
#include "texts/testi.h"
#include "tool/comandi.h"
#include "compiler/compila_testi.h"
#include "compiler/diagnostica.h"
#include "common/json.h"
#include "tool/stati.h"

namespace scenario {
namespace {

using prova::cartella_temporanea;
using prova::leggi_file;
using prova::scrivi_file;

using prova::esecuzione;
using prova::esegui;

std::string righe(const std::vector<std::string>& r) { return prova::testo_crlf(r); }

// A small clean pair; a slip replaces one of its lines.
const std::vector<std::string>& kLinea = prova::kLineaPiccola;
const std::vector<std::string>& kTreno = prova::kTrenoPiccolo;

std::vector<diagnosi> compila(const std::vector<std::string>& linea, const std::vector<std::string>& treno) {
  piattaforma_memoria p;
  const esito_compilazione e = compila_testi(p, identita_incorporata(), righe(linea), righe(treno), true);
  return diagnosi_del_modello(e.m, {"linea", "treno"});
}

TEST(Sviste, LaCoppiaPulitaNonHaDiagnosi) {
  const auto d = compila(kLinea, kTreno);
  EXPECT_TRUE(d.empty()) << riga_diagnosi(d.front());
}

// Each slip of an author, made on one line of the clean pair: the warning it
// gets and the line of the record at fault.
TEST(Sviste, OgniSvistaAllaRigaDelSuoRecord) {
  struct caso {
    const char* nome;
    bool nel_treno;
    std::size_t riga;      // the line replaced (from 1)
    std::string testo;     // what it becomes ("" removes nothing: replaces)
    int32_t tipo;
    const char* file;
    int riga_attesa;
  };
  const std::vector<caso> casi = {
      {"lunghezza di curva in km", false, 4, "curvad3, 2000, 0.6", avviso_numero, "linea", 4},
      {"velocita con unita", true, 5, "velocita, 1000, 120km/h", avviso_numero, "treno", 5},
      {"stazione senza un valore", true, 6, "stazione, 0, 4, 600, 1, 0, 0, 4,1,0, 2,1,1, 1, 8, 1, ALBA",
       avviso_valori, "treno", 6},
      {"segnale senza un valore", true, 8, "segnale, 3000, 1, 3, 1, 0, 0, 0, 0, 0, 0", avviso_valori, "treno", 8},
      {"intestazione con una parola chiave", false, 5, "[pendenza]", avviso_intestazione, "linea", 5},
      {"orologio con i due punti", true, 3, "orologio, 7:30", avviso_valori, "treno", 3},
      {"forma di curva non scritta", false, 4, "curvadx3, 2000, 800", avviso_forma, "linea", 4},
      {"nome in UTF-8", true, 7, "stazione, 8000, 4, 600, 1, 0, 0, 1,1,0, 2,1,1, 0, 8, 11, 0, CITT\xC3\x80",
       avviso_codifica, "treno", 7},
      {"curva di lunghezza zero", false, 4, "curvad3, 2000, 0", avviso_lunghezza, "linea", 4},
      {"rallentamento di lunghezza negativa", true, 9, "rallentamento, 6000, 60, -500, 0, 1, 0", avviso_lunghezza,
       "treno", 9},
      {"tempo di un segnale con sx 1", true, 8, "segnale, 3000, 1, 3, 1, 0, 0, 0, 0, 0, 0, 230", avviso_scartato,
       "treno", 8},
      {"treno senza velocita", true, 4, "numero vetture, 4", avviso_descrizione, "treno", 0},
  };
  for (const caso& c : casi) {
    SCOPED_TRACE(c.nome);
    std::vector<std::string> linea = kLinea, treno = kTreno;
    (c.nel_treno ? treno : linea)[c.riga - 1] = c.testo;
    if (std::string(c.nome) == "treno senza velocita") treno[4] = "numero vetture, 4";
    const auto d = compila(linea, treno);
    bool trovato = false;
    for (const diagnosi& x : d) {
      if (!x.errore && x.codice == c.tipo && x.file == c.file && x.riga == c.riga_attesa) trovato = true;
    }
    EXPECT_TRUE(trovato);
    // Nothing is told at a later line than the record's own, but the record
    // that a record short of values swallowed.
    for (const diagnosi& x : d) {
      if (x.avviso && x.codice == avviso_inghiottito) continue;
      EXPECT_LE(x.riga, c.riga_attesa == 0 ? 100 : c.riga_attesa) << riga_diagnosi(x);
    }
  }
}

// A value outside its range is told at its own line and column, with what
// the files hold instead of it.
TEST(Intervalli, OgniValoreFuoriDalSuoIntervalloAllaSuaColonna) {
  struct caso {
    const char* nome;
    bool nel_treno;
    std::size_t riga;  // the line replaced (from 1)
    std::string testo;
    int32_t tipo;
    int colonna;       // 0: the record's line only
    const char* dice;  // part of the text
  };
  const std::vector<caso> casi = {
      {"tempo oltre un byte", true, 8, "segnale, 3000, 2, 3, 1, 0, 0, 0, 0, 0, 0, 300", avviso_intervallo, 43,
       "tempo 300 fuori da 0-255: nei file 44"},
      {"tempo 256", true, 8, "segnale, 3000, 2, 3, 1, 0, 0, 0, 0, 0, 0, 256", avviso_intervallo, 43, "nei file 0"},
      {"cifra di un segnale", true, 8, "segnale, 3000, 1, 13, 1, 0, 0, 0, 0, 0, 0, 0", avviso_intervallo, 19,
       "s1 13 fuori da 0-9"},
      {"aderenza oltre un byte", true, 4, "aderenza, 0, 300", avviso_intervallo, 14, "nei file 44"},
      {"ora dell'orologio", true, 3, "orologio, 25 0 0", avviso_intervallo, 11, "ore 25 fuori da 0-23"},
      {"minuti di una stazione", true, 7, "stazione, 8000, 4, 600, 1, 0, 0, 1,1,0, 2,1,1, 0, 8, 75, 0, BORGO",
       avviso_intervallo, 54, "minuti 75 fuori da 0-59"},
      {"velocita di un rallentamento oltre 16 bit", true, 9, "rallentamento, 6000, 70000, 500, 0, 1, 0",
       avviso_intervallo, 22, "nei file 4464"},
      {"montagna che finisce prima di cominciare", false, 6, "montagna, 5000, 4000, 1", avviso_lunghezza, 0,
       "la fine non viene dopo l'inizio"},
      {"curva con due cifre di classe", false, 4, "curvas52, 2000, 800", avviso_classe, 0, "la curva è di classe 2"},
  };
  for (const caso& c : casi) {
    SCOPED_TRACE(c.nome);
    std::vector<std::string> linea = kLinea, treno = kTreno;
    (c.nel_treno ? treno : linea)[c.riga - 1] = c.testo;
    const auto d = compila(linea, treno);
    bool trovato = false;
    for (const diagnosi& x : d) {
      if (x.avviso && x.codice == c.tipo && x.riga == static_cast<int>(c.riga) &&
          x.file == (c.nel_treno ? "treno" : "linea")) {
        trovato = true;
        EXPECT_EQ(x.colonna, c.colonna) << riga_diagnosi(x);
        EXPECT_NE(x.testo.find(c.dice), std::string::npos) << x.testo;
        EXPECT_TRUE(avviso_perde_testo(x.codice));
      }
    }
    EXPECT_TRUE(trovato);
  }
  // In range, nothing is said.
  std::vector<std::string> treno = kTreno;
  treno[7] = "segnale, 3000, 2, 3, 1, 0, 0, 0, 0, 0, 0, 255";
  EXPECT_TRUE(compila(kLinea, treno).empty());
}

// A fault told at the record that caused it, in the author's terms.
TEST(Sviste, GuastiAllaRigaDelRecordCheLiCausa) {
  std::vector<std::string> treno = kTreno;
  // The speed fails when its cells are filled, at the next record: told at
  // its own line, with the limit, and nowhere else.
  treno[4] = "velocita, 1000, 1300";
  auto d = compila(kLinea, treno);
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d[0].codice, 25);
  EXPECT_EQ(d[0].riga, 5);
  EXPECT_NE(d[0].testo.find("velocita 1300 km/h: le celle tengono da 0 a 1275"), std::string::npos) << d[0].testo;
  EXPECT_EQ(d[0].testo.find("scartate"), std::string::npos) << d[0].testo;
  for (const diagnosi& x : d) EXPECT_TRUE(x.compilato || x.codice != 25) << riga_diagnosi(x);

  // Zones too near: the other station, its zone and its line.
  treno = kTreno;
  treno[6] = "stazione, 500, 4, 600, 1, 0, 0, 1,1,0, 2,1,1, 0, 8, 11, 0, BORGO";
  d = compila(kLinea, treno);
  bool vicine = false;
  for (const diagnosi& x : d) {
    if (x.avviso || x.codice != 22) continue;
    vicine = true;
    EXPECT_EQ(x.riga, 7);
    EXPECT_NE(x.testo.find("quella della stazione ALBA (treno:6, zona -300-300 m)"), std::string::npos) << x.testo;
    ASSERT_EQ(x.correlati.size(), 1u);
    EXPECT_EQ(x.correlati[0].riga, 6);
  }
  EXPECT_TRUE(vicine);

  // Out of order: the station before it, by name and line.
  treno = kTreno;
  treno[6] = "stazione, 0, 4, 600, 1, 0, 0, 1,1,0, 2,1,1, 0, 8, 11, 0, BORGO";
  d = compila(kLinea, treno);
  bool ordine = false;
  for (const diagnosi& x : d) {
    if (!x.avviso || x.codice != avviso_ordine) continue;
    ordine = true;
    EXPECT_NE(x.testo.find("dopo la stazione ALBA a 0 m"), std::string::npos) << x.testo;
    ASSERT_EQ(x.correlati.size(), 1u);
    EXPECT_EQ(x.correlati[0].riga, 6);
  }
  EXPECT_TRUE(ordine);

  // A value too large for the field it is read into names itself and the
  // field's range; on a line of tabs the fault says the tabs are the cause.
  for (const auto& [testo, dice] :
       {std::pair<std::string, std::string>{"stazione, 8000, 300, 600, 1, 0, 0, 1,1,0, 2,1,1, 0, 8, 11, 0, BORGO",
                                            "[300 fuori da 0-255: non sta nel suo campo di un byte]"},
        std::pair<std::string, std::string>{"stazione\t8000\t4\t600\t1\t0\t0\t1\t1\t0\t2\t1\t1\t0\t8\t11\t0\tBORGO",
                                            "separati da tabulazioni"}}) {
    SCOPED_TRACE(testo);
    treno = kTreno;
    treno[6] = testo;
    d = compila(kLinea, treno);
    bool venticinque = false;
    for (const diagnosi& x : d) {
      if (x.avviso || x.codice != 25) continue;
      venticinque = true;
      EXPECT_EQ(x.riga, 7);
      EXPECT_NE(x.testo.find(dice), std::string::npos) << x.testo;
    }
    EXPECT_TRUE(venticinque);
  }

  // A misspelt keyword is one slip: its station's name is not told again.
  treno = kTreno;
  treno[6] = "stazoine, 8000, 4, 600, 1, 0, 0, 1,1,0, 2,1,1, 0, 8, 11, 0, BORGO";
  d = compila(kLinea, treno);
  ASSERT_EQ(d.size(), 1u) << riga_diagnosi(d.back());
  EXPECT_EQ(d[0].codice, avviso_parola);
}

// An empty or blank description is told as such, and nothing about the
// read that fails on it.
TEST(Sviste, DescrizioneDellaLineaVuota) {
  for (const std::string& linea : {std::string(), std::string(" \r\n\t\r\n")}) {
    piattaforma_memoria p;
    const esito_compilazione e = compila_testi(p, identita_incorporata(), linea, righe(kTreno), true);
    EXPECT_EQ(e.fine, conclusione::rapporto);
    const auto d = diagnosi_del_modello(e.m, {"linea", "treno"});
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].testo, "la descrizione della linea è vuota: nessun file compilato");
    EXPECT_EQ(d[0].file, "linea");
    EXPECT_TRUE(e.scritti.empty());
  }
}

TEST(Sviste, DescrizioneDelTrenoVuota) {
  for (const std::vector<std::string>& treno :
       {std::vector<std::string>{}, std::vector<std::string>{"[generale]", "[fine]"}}) {
    const auto d = compila(kLinea, treno);
    ASSERT_EQ(d.size(), 1u);
    // No record at all is an error for the tool.
    EXPECT_EQ(d[0].codice, avviso_vuota);
    EXPECT_TRUE(d[0].errore);
    EXPECT_EQ(d[0].file, "treno");
  }
}

// The starting pair compiles, without a word, into the very files the
// program compiles from its own descriptions.
TEST(Nuovo, CompilaNeiFileDelProgramma) {
  cartella_temporanea c;
  const std::string dir = c.file("inizio");
  ASSERT_EQ(esegui({"nuovo", dir}).stato, kStatoPulito);
  const esecuzione e = esegui({"compila", dir + "/linea.txt", dir + "/treno.txt", "--out", dir, "--severo"});
  EXPECT_EQ(e.stato, kStatoPulito) << e.err;
  EXPECT_EQ(e.err, "");

  piattaforma_memoria p;
  const esito_compilazione proprio = compila_testi(p, identita_incorporata(), testo_righe(righe_linea(p)),
                                                   testo_righe(righe_treno(p)), true);
  ASSERT_EQ(proprio.scritti.size(), 3u);
  for (const std::string& nome : proprio.scritti) {
    const std::string semplice = std::filesystem::path(nome).filename().string();
    EXPECT_EQ(leggi_file(dir + "/" + semplice), p.file.at(nome)) << semplice;
  }

  // A second run refuses to replace the author's files, unless told to.
  scrivi_file(dir + "/linea.txt", "mia");
  EXPECT_EQ(esegui({"nuovo", dir}).stato, kStatoArgomenti);
  EXPECT_EQ(leggi_file(dir + "/linea.txt"), "mia");
  EXPECT_EQ(esegui({"new", dir, "--force"}).stato, kStatoPulito);
  EXPECT_EQ(leggi_file(dir + "/linea.txt"), linea_di_partenza());
}

// A warning whose slip loses nothing (a record past the line's length)
// fails only a strict compile.
TEST(Severo, UnAvvisoDiventaStato1) {
  cartella_temporanea c;
  std::vector<std::string> treno = kTreno;
  treno[4] = "velocita, 10200, 120";
  scrivi_file(c.file("l.txt"), righe(kLinea));
  scrivi_file(c.file("t.txt"), righe(treno));
  const esecuzione d = esegui({"compila", c.file("l.txt"), c.file("t.txt"), "--out", c.file("")});
  EXPECT_EQ(d.stato, kStatoPulito) << d.err;
  EXPECT_NE(d.err.find("[oltre_linea]"), std::string::npos) << d.err;
  const esecuzione e = esegui({"compila", c.file("l.txt"), c.file("t.txt"), "--out", c.file(""), "--strict"});
  EXPECT_EQ(e.stato, kStatoGuasti);
  scrivi_file(c.file("t.txt"), righe(kTreno));
  EXPECT_EQ(esegui({"compila", c.file("l.txt"), c.file("t.txt"), "--out", c.file(""), "--severo"}).stato,
            kStatoPulito);
}

// Exit 0 means the files hold what was written: a slip that drops,
// swallows or changes text fails the compile, counted by kind, unless the
// author accepts its kind by name.
TEST(ComeScritto, UnaSvistaCheToglieTestoDiventaStato1) {
  struct caso {
    const char* nome;
    int riga;             // of kTreno, replaced
    const char* testo;
    const char* genere;   // of the slips counted
  };
  for (const caso& k : {caso{"parola", 5, "stazoine, 0, 4, 600, 1, 0, 0, 4,1,0, 2,1,1, 1, 8, 1, 0, ALBA", "parola"},
                        caso{"inghiottito", 3, "velocita, 0", "inghiottito"},
                        caso{"numero", 2, "orologio, 7:30:00", "numero"},
                        caso{"ordine", 4, "velocita, 0, 120", "ordine"}}) {
    SCOPED_TRACE(k.nome);
    cartella_temporanea c;
    std::vector<std::string> treno = kTreno;
    treno[static_cast<std::size_t>(k.riga)] = k.testo;
    scrivi_file(c.file("l.txt"), righe(kLinea));
    scrivi_file(c.file("t.txt"), righe(treno));
    const esecuzione e = esegui({"compila", c.file("l.txt"), c.file("t.txt"), "--out", c.file("")});
    EXPECT_EQ(e.stato, kStatoGuasti) << e.err;
    const std::size_t riassunto = e.err.find("scenario: non compilato come scritto: ");
    ASSERT_NE(riassunto, std::string::npos) << e.err;
    EXPECT_NE(e.err.find(std::string(" ") + k.genere, riassunto), std::string::npos) << e.err;
    // The files are written all the same.
    EXPECT_EQ(c.elenco().size(), 5u);
    const esecuzione a = esegui({"compila", c.file("l.txt"), c.file("t.txt"), "--out", c.file(""), "--accetta",
                                 std::string("forma,") + "parola,inghiottito,valori,numero,ordine"});
    EXPECT_EQ(a.stato, kStatoArgomenti) << "forma loses nothing: it is no kind to accept";
    const esecuzione b = esegui({"compila", c.file("l.txt"), c.file("t.txt"), "--out", c.file(""), "--accetta",
                                 "parola,inghiottito,valori,numero,ordine"});
    EXPECT_EQ(b.stato, kStatoPulito) << b.err;
    EXPECT_EQ(b.err.find("non compilato come scritto"), std::string::npos) << b.err;
  }
}

TEST(Codifica, Utf8ConvertitoORifiutatoConLaRiga) {
  cartella_temporanea c;
  std::vector<std::string> treno = kTreno;
  treno[6] = "stazione, 8000, 4, 600, 1, 0, 0, 1,1,0, 2,1,1, 0, 8, 11, 0, CITT\xC3\x80";
  scrivi_file(c.file("l.txt"), "\xEF\xBB\xBF" + righe(kLinea));
  scrivi_file(c.file("t.txt"), righe(treno));
  const esecuzione e = esegui({"compila", c.file("l.txt"), c.file("t.txt"), "--out", c.file(""), "--codifica",
                               "utf-8", "--severo"});
  EXPECT_EQ(e.stato, kStatoPulito) << e.err;
  const std::string voci = leggi_file(c.file("Velmo - Montegrieve_24817.sim"));
  EXPECT_NE(voci.find("CITT\xC0"), std::string::npos);

  treno[6] = "stazione, 8000, 4, 600, 1, 0, 0, 1,1,0, 2,1,1, 0, 8, 11, 0, \xE2\x82\xAC\xE2\x88\x9E";  // "€∞"
  scrivi_file(c.file("t.txt"), righe(treno));
  const esecuzione r = esegui({"compila", c.file("l.txt"), c.file("t.txt"), "--out", c.file(""), "--encoding",
                               "utf-8"});
  EXPECT_EQ(r.stato, kStatoArgomenti);
  EXPECT_NE(r.err.find("t.txt:7:"), std::string::npos) << r.err;
}

TEST(Formato, UnRecordOTutti) {
  const esecuzione tutti = esegui({"formato"});
  EXPECT_EQ(tutti.stato, kStatoPulito);
  for (const record_descrizione& r : records_descrizioni()) {
    EXPECT_NE(tutti.out.find(r.parola), std::string::npos) << r.parola;
  }
  const esecuzione uno = esegui({"format", "stazione"});
  EXPECT_EQ(uno.stato, kStatoPulito);
  EXPECT_NE(uno.out.find("17 valori"), std::string::npos) << uno.out;
  EXPECT_NE(esegui({"formato", "curvad3"}).out.find("curva"), std::string::npos);
  EXPECT_EQ(esegui({"formato", "treni"}).stato, kStatoArgomenti);
  // One value in the singular, in the list and alone.
  EXPECT_NE(tutti.out.find("sabbia                      1 valore  "), std::string::npos) << tutti.out;
  EXPECT_NE(esegui({"formato", "sabbia"}).out.find("(descrizione del treno, 1 valore)"), std::string::npos);
  // A word within two edits of a keyword is told which, as the compile does.
  const esecuzione storpiata = esegui({"formato", "stazone"});
  EXPECT_EQ(storpiata.stato, kStatoArgomenti);
  EXPECT_NE(storpiata.err.find("forse «stazione»?"), std::string::npos) << storpiata.err;
  EXPECT_EQ(esegui({"formato", "xyz"}).err.find("forse"), std::string::npos);
}

// Each record with exactly its count of values on its line reads clean; with
// one fewer, the next line's field is taken and the reader says so. This
// holds the table's counts to what the readers read.
TEST(Formato, IlConteggioDeiValoriEQuelloDeiLettori) {
  for (const record_descrizione& r : records_descrizioni()) {
    SCOPED_TRACE(r.parola);
    if (r.generale) continue;
    std::string record = r.forme[0];
    for (std::size_t k = 0; k < r.valori.size(); ++k) {
      record += k + 1 == r.valori.size() && r.ultimo_testo ? ", TESTO" : k == 0 ? ", 9500" : ", 0";
    }
    std::vector<std::string> linea = kLinea, treno = kTreno;
    auto& dove = r.file == descrizione::linea ? linea : treno;
    dove.insert(dove.end() - 1, record);
    dove.insert(dove.end() - 1, r.file == descrizione::linea ? "pendenza, 12000, 0" : "abbattimento, 12000, 0");
    for (const diagnosi& x : compila(linea, treno)) {
      EXPECT_NE(x.codice, avviso_valori) << riga_diagnosi(x);
    }
    const std::string::size_type virgola = record.rfind(',');
    dove[dove.size() - 3] = record.substr(0, virgola);
    bool detto = false;
    for (const diagnosi& x : compila(linea, treno)) detto = detto || (!x.errore && x.codice == avviso_valori);
    EXPECT_TRUE(detto);
  }
}

// The authors' page states every record with its keyword and count of
// values, every value by name, and every fault code and warning kind.
TEST(Formato, LaPaginaPerGliAutoriSeguiLeTabelle) {
  const std::filesystem::path pagina =
      std::filesystem::path(SCENARIO_FIXTURES).parent_path().parent_path() / "docs" / "formato.md";
  const std::string testo = leggi_file(pagina.string());
  ASSERT_FALSE(testo.empty());
  for (const record_descrizione& r : records_descrizioni()) {
    SCOPED_TRACE(r.parola);
    const std::string titolo = "### `" + std::string(r.parola) + "`";
    const auto inizio = testo.find(titolo);
    ASSERT_NE(inizio, std::string::npos);
    const std::string sezione = testo.substr(inizio, testo.find("\n### ", inizio + 1) - inizio);
    EXPECT_NE(sezione.find(r.valori.size() == 1 ? std::string("1 value:")
                                                 : std::to_string(r.valori.size()) + " values"),
              std::string::npos);
    for (const valore_record& v : r.valori) {
      EXPECT_NE(sezione.find("`" + std::string(v.nome) + "`"), std::string::npos) << v.nome;
    }
  }
  for (int32_t c : codici_noti()) {
    EXPECT_NE(testo.find("| " + std::to_string(c) + " |"), std::string::npos) << c;
  }
  for (int32_t a : avvisi_noti()) {
    EXPECT_NE(testo.find("`" + std::string(nome_avviso(a)) + "`"), std::string::npos) << nome_avviso(a);
  }
}

// The annotated example's two descriptions, taken from their fenced blocks,
// compile without a fault or a warning.
TEST(Formato, LEsempioCommentatoCompilaPulito) {
  const std::string pagina = leggi_file(
      (std::filesystem::path(SCENARIO_FIXTURES).parent_path().parent_path() / "docs" / "esempio.md").string());
  const auto blocco = [&](const std::string& nome) {
    const std::string apertura = "```" + nome + "\n";
    const auto a = pagina.find(apertura);
    if (a == std::string::npos) return std::string();
    const auto b = pagina.find("\n```", a + apertura.size());
    std::string r;
    std::istringstream in(pagina.substr(a + apertura.size(), b + 1 - a - apertura.size()));
    for (std::string x; std::getline(in, x);) r += x + "\r\n";
    return r;
  };
  const std::string linea = blocco("linea.txt"), treno = blocco("treno.txt");
  ASSERT_FALSE(linea.empty());
  ASSERT_FALSE(treno.empty());
  piattaforma_memoria p;
  const esito_compilazione e = compila_testi(p, identita_incorporata(), linea, treno, true);
  EXPECT_EQ(e.fine, conclusione::pulita);
  for (const diagnosi& d : diagnosi_del_modello(e.m, {"linea.txt", "treno.txt"})) ADD_FAILURE() << riga_diagnosi(d);
  EXPECT_EQ(e.scritti.size(), 3u);
}

}  // namespace
}  // namespace scenario

namespace scenario {
namespace {

// Beyond a hundred warnings of a kind, one line says how many more; the JSON
// counts them all.
TEST(Limiti, AvvisiOltreIlLimiteContati) {
  cartella_temporanea c;
  std::vector<std::string> linea = kLinea;
  for (int i = 0; i < 150; ++i) linea.insert(linea.end() - 1, "xyz");
  scrivi_file(c.file("l.txt"), righe(linea));
  scrivi_file(c.file("t.txt"), righe(kTreno));
  const esecuzione e = esegui({"compila", c.file("l.txt"), c.file("t.txt"), "--out", c.file("")});
  EXPECT_NE(e.err.find("scenario: altri 50 avvisi [parola] non mostrati\nscenario: 0 errori, 150 avvisi\n"),
            std::string::npos)
      << e.err;
  const esecuzione j = esegui({"compila", c.file("l.txt"), c.file("t.txt"), "--out", c.file(""), "--json"});
  const json v = json::parse(j.out);
  EXPECT_EQ(v.at("avvisi"), 150);
  EXPECT_EQ(v.at("omessi"), json::parse(R"({"errori": {}, "avvisi": {"parola": 50}})"));
  EXPECT_EQ(v.at("diagnostica").size(), 100u);
}

}  // namespace
}  // namespace scenario
