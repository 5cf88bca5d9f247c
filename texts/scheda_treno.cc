/*
 * Lays out an author's train card as fixed-width ANSI text lines. The padding helpers cut each
 * cell's text to its width and align it right, left or centred. riga_tabella builds one route row,
 * and righe_scheda_treno puts the fixed header frame, the route rows, blank rows and the closing
 * rule in order. testo_scheda_treno joins those lines into file bytes.
 */
#include "texts/scheda_treno.h"

#include <algorithm>

namespace scenario {
namespace {

// Cuts by bytes, which matches the ANSI cells, and leaves shorter text as it is.
std::string taglia(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// Because taglia keeps t within n, the count of blanks never underflows: "60" in 4 gives "  60".
std::string a_destra(const std::string& s, std::size_t n) {
  const std::string t = taglia(s, n);
  return std::string(n - t.size(), ' ') + t;
}

std::string a_sinistra(const std::string& s, std::size_t n) {
  const std::string t = taglia(s, n);
  return t + std::string(n - t.size(), ' ');
}

// The odd blank, when there is one, goes to the right.
std::string al_centro(const std::string& s, std::size_t n) {
  const std::string t = taglia(s, n);
  // "IC" in 19 leaves 17 blanks: 8 go to the left and 9 to the right.
  const std::size_t sinistra = (n - t.size()) / 2;
  return std::string(sinistra, ' ') + t + std::string(n - t.size() - sinistra, ' ');
}

// The cell widths add up to 83 characters per row. An empty riga_scheda gives an all-blank row of
// that same width.
std::string riga_tabella(const riga_scheda& r) {
  // The dash stands at the cell's ninth place, or at its eighth before a
  // departure of five characters ("10.07").
  const bool entrambi = !r.arrivo.empty() && !r.partenza.empty();
  // Three blanks keep the cell at 16 when a time is missing. "10.05" with "10.07" gives " 10.05 -
  // 10.07  ", and "6.43" with "6.44" gives "  6.43  - 6.44  ".
  const std::string trattino = !entrambi ? "   " : r.partenza.size() > 4 ? " - " : "  -";
  const std::string orario = a_destra(r.arrivo, 6) + trattino + a_destra(r.partenza, 5) + "  ";
  return " |" + a_destra(r.velocita, 4) + " |     |" + a_destra(r.progressiva, 10) + "|     | " +
         a_sinistra(r.localita, 27) + "|" + orario + "|" + al_centro(r.recupero, 5) + "|";
}

}  // namespace

std::vector<std::string> righe_scheda_treno(const dati_scheda_treno& d) {
  const std::string regolo = " |_____|_____|__________|_____|____________________________|________________|_____|";
  // Every variable header cell is cut to its width, so each header line keeps the frame's width.
  // The header is 16 lines.
  std::vector<std::string> r = {
      "",
      "",
      "  ___________________                                               ______________",
      " |                   |                    SCHEDA                   |              |",
      " |" + al_centro("TRENO n." + d.numero_treno, 19) + "|" + a_sinistra("                   da: " + d.origine, 45) +
          "|" + al_centro(d.rango, 14) + "|",
      " |___________________|" + a_sinistra("                    a: " + d.destinazione, 45) + "|" +
          a_destra(d.percentuale, 8) + " %    |",
      "                                                                   |______________|",
      "  ___________________                ___________________",
      " |  CLASSIFICAZIONE  |              |  MASSA BLOCCATA   |       ",
      " |" + al_centro(d.classificazione, 19) + "|              |      " + a_sinistra(d.massa_bloccata, 13) + "|",
      " |___________________|              |___________________|",
      "",
      "  ________________________________________________________________________________",
      " | Vel.| Vel.| Progr Km |  No |   Localita' di  Servizio   |     Orario     | Rec |",
      " | Lim.|Marc.|          |  Rs |                            |                |     |",
      regolo,
  };
  for (const riga_scheda& x : d.righe) r.push_back(riga_tabella(x));
  // Adds no blank rows once the route has 43 rows or more. With 50 rows the card has 16 + 50 + 2 =
  // 68 lines.
  for (std::size_t i = d.righe.size(); i < kRigheTabellaScheda; ++i) r.push_back(riga_tabella({}));
  r.push_back(regolo);
  // This empty line makes the text end in "\r\n\r\n".
  r.push_back("");
  return r;
}

std::string testo_scheda_treno(const dati_scheda_treno& d) {
  std::string t;
  for (const std::string& r : righe_scheda_treno(d)) t += r + "\r\n";
  return t;
}

}  // namespace scenario
