/*
 * Builds the fixed-width text of a slowdown order form. It has a header naming the line and train,
 * a six-column table with two rows per entry padded with blank rows, a closing rule and a legend
 * of prescriptions. Each cell goes through numero (right-aligned, with one trailing blank) or
 * testo (one leading blank, left-aligned). Either truncates overlong values so every bar stays in
 * its column. The text version joins the lines with CRLF.
 */
#include "texts/ordine_rallentamento.h"

namespace scenario {
namespace {

// This cuts from the right; strings no longer than n pass unchanged.
std::string taglia(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// Numbers end one blank before their cell's bar, as the heading "metri".
std::string numero(const std::string& s, std::size_t n) {
  // The digits get n-1 columns: numero("120", 10) is six blanks, "120", then a blank. A
  // 13-character value in 12 keeps its first 11 characters and has no padding.
  const std::string t = taglia(s, n - 1);
  return std::string(n - 1 - t.size(), ' ') + t + " ";
}

std::string testo(const std::string& s, std::size_t n) {
  // Empty text stays all blanks. Otherwise the blank is added before truncation, so testo("ROMA",
  // 12) is " ROMA" plus seven blanks, and a 30-character name in 28 keeps its first 27 characters.
  const std::string t = taglia(s.empty() ? s : " " + s, n);
  return t + std::string(n - t.size(), ' ');
}

std::string riga(const std::string& n, const std::string& stazioni, const std::string& km, const std::string& v,
                 const std::string& l, const std::string& p) {
  // The widths 3, 28, 12, 10, 9 and 12 match the underscore runs of regolo, so every row is 82
  // characters, the same as the rule.
  return " |" + numero(n, 3) + "|" + testo(stazioni, 28) + "|" + numero(km, 12) + "|" + numero(v, 10) + "|" +
         numero(l, 9) + "|" + testo(p, 12) + "|";
}

}  // namespace

std::vector<std::string> righe_ordine_rallentamento(const std::string& linea, const std::string& treno,
                                                    const std::vector<riga_ordine>& righe) {
  const std::string regolo = " |___|____________________________|____________|__________|_________|____________|";
  std::vector<std::string> r = {
      "",
      "                               Modulo M. 3",
      "                           ORDINE DI RALLENTAMENTO",
      " ________________________________________________________________________________",
      "  Linea  " + linea,
      "",
      "  Si ordina al macchinista del treno " + treno + " di effettuare i seguenti rallentamenti",
      "  _______________________________________________________________________________",
      " |   |                            |Inizio dopo |          |         |            |",
      " | N.|      FRA LE STAZIONI       | il cippo   | Velocita'|Lunghezza|Prescrizioni|",
      " |   |   (o nelle Stazioni di)    |chilometrico|          |   metri | specifiche |",
      regolo,
  };
  // The first row carries number, stations, start km, speed, length and prescriptions. The second
  // carries the note and, when a_km is set, "a " plus it in the km column.
  for (const riga_ordine& x : righe) {
    r.push_back(riga(x.numero, x.stazioni, x.da_km, x.velocita, x.lunghezza, x.prescrizioni));
    r.push_back(riga("", x.nota, x.a_km.empty() ? "" : "a " + x.a_km, "", "", ""));
  }
  while (r.size() < 12 + kRigheTabellaOrdine) r.push_back(riga("", "", "", "", "", ""));
  r.push_back(regolo);
  for (const char* l : {"", "              Prescrizioni specifiche",
                        " A - Da rispettare con tutto il treno (per i treni viaggiatori)",
                        " B - Interessa anche la stazione di.......",
                        " D - Rallentamneto N. ... e N. ...  sono contigui",
                        " C - Da rispettare dalle ore ....  alle ore ..... di tutti",
                        "     i giorni esclusi i seguenti:........."}) {
    r.emplace_back(l);
  }
  return r;
}

std::string testo_ordine_rallentamento(const std::string& linea, const std::string& treno,
                                       const std::vector<riga_ordine>& righe) {
  std::string t;
  // Every line, including the last, ends in CRLF. An empty entry list still gives the header, the
  // padded table and the legend.
  for (const std::string& r : righe_ordine_rallentamento(linea, treno, righe)) t += r + "\r\n";
  return t;
}

}  // namespace scenario
