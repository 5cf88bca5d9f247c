// The train card of an author's train, in the layout of the built-in card:
// the same frame, the same cells and alignments, the table grown when the
// route has more rows than its 43.
#ifndef TEXTS_SCHEDA_TRENO_H_
#define TEXTS_SCHEDA_TRENO_H_

#include <string>
#include <vector>

namespace scenario {

// One route row, its cells as written (ANSI), each empty where blank. A
// cell's text is cut to its cell.
struct riga_scheda {
  std::string velocita;     // "110": the limit from here on
  std::string progressiva;  // "100.769"
  std::string localita;     // "VELMO", "km 98.650"
  std::string arrivo;       // "6.43"
  std::string partenza;     // "6.44": the departure or the passing
  std::string recupero;     // "0.5"
};

struct dati_scheda_treno {
  std::string numero_treno;
  std::string origine;
  std::string destinazione;
  std::string rango = "V160 B";
  std::string percentuale = "120";  // braked weight, the digits only
  std::string classificazione = "REG";
  std::string massa_bloccata = "350 T";
  std::vector<riga_scheda> righe;
};

// The built-in card's table holds 43 rows.
inline constexpr std::size_t kRigheTabellaScheda = 43;

// The card's lines, without line ends.
std::vector<std::string> righe_scheda_treno(const dati_scheda_treno& d);

// The same as a file's bytes: each line followed by CR LF.
std::string testo_scheda_treno(const dati_scheda_treno& d);

}  // namespace scenario

#endif  // TEXTS_SCHEDA_TRENO_H_
