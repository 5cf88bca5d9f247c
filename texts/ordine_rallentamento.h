// The slowdown order form of an author's train, in the layout of the
// built-in form: the line and the train in place of the placeholders, a row
// pair for each slowdown, the table grown when they need more than its 26
// rows.
#ifndef TEXTS_ORDINE_RALLENTAMENTO_H_
#define TEXTS_ORDINE_RALLENTAMENTO_H_

#include <string>
#include <vector>

namespace scenario {

// One slowdown's cells (ANSI), each cut to its cell. It takes two rows: the
// first with its number, stations, start, speed, length and letters, the
// second with its end and `nota` in the stations' cell.
struct riga_ordine {
  std::string numero;        // "1"
  std::string stazioni;      // "PIANURA - COLLE", or the station it lies in
  std::string nota;          // "B: COLLE", "" for none
  std::string da_km;         // "98.650"
  std::string a_km;          // "98.150"
  std::string velocita;      // "60"
  std::string lunghezza;     // "500"
  std::string prescrizioni;  // "A D2"
};

inline constexpr std::size_t kRigheTabellaOrdine = 26;

// `linea` and `treno` ANSI. The form's lines, without line ends.
std::vector<std::string> righe_ordine_rallentamento(const std::string& linea, const std::string& treno,
                                                    const std::vector<riga_ordine>& r);

// The same as a file's bytes: each line followed by CR LF.
std::string testo_ordine_rallentamento(const std::string& linea, const std::string& treno,
                                       const std::vector<riga_ordine>& r);

}  // namespace scenario

#endif  // TEXTS_ORDINE_RALLENTAMENTO_H_
