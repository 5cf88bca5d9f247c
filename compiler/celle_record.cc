/*
 * Maps a record's keyword and numeric values to the cells it touches, each with a label, a cell
 * index and the index of the value that placed it, through the three rules of celle.h. The three
 * profile records keep their position in cursors shared across calls, so they must be passed in
 * file order with the same cursori_profili. Keywords not handled give no cells.
 */
#include "compiler/celle_record.h"

#include <algorithm>

#include "compiler/celle.h"

namespace scenario {
namespace {

// The end of a station's zone, as the reader draws it.
int64_t fine_zona(int64_t posizione, int64_t tipo, int64_t lunghezza, int64_t attributo_3) {
  // Types 5 and 6 end a fixed 150 m on; 7 and 8 at the full length.
  if (tipo == 5 || tipo == 6) return posizione + 150;
  if (tipo == 7 || tipo == 8) return posizione + lunghezza;
  // Whole-number halving, as the reader's 32-bit arithmetic does.
  return posizione + lunghezza / 2 + (attributo_3 != 0 ? 50 : 0);
}

}  // namespace

std::vector<cella_record> celle_del_record(std::string_view parola, std::span<const int64_t> v, cursori_profili& cursori) {
  std::vector<cella_record> r;
  // Values past the end of the span read as 0.
  const auto valore = [&](std::size_t i) { return i < v.size() ? v[i] : 0; };
  if (v.empty()) return r;
  if (parola == "pendenza" || parola == "velocita" || parola == "aderenza") {
    int64_t& cursore = parola == "pendenza" ? cursori.pendenza : parola == "velocita" ? cursori.velocita : cursori.aderenza;
    // A position that rounds to cell 0 or before fills nothing: the value
    // holds from where the profile has got to.
    const int64_t n = cella_da(v[0]);
    // Each profile value moves at least one cell past the previous: cursor 10 and a position at
    // 520 m (cell 10) give 11. When the position rounds to cell 0 or before, the cursor stays put
    // and is the cell reported.
    if (n > 0) cursore = std::max(n, cursore + 1);
    r.push_back({parola == "pendenza" ? "pendenza" : parola == "velocita" ? "velocità" : "aderenza", cursore, 0});
  } else if (parola == "abbattimento") {
    r.push_back({"abbattimento", cella_da(v[0]), 0});
  } else if (parola == "segnale") {
    r.push_back({"segnale", cella_punto(v[0]), 0});
  } else if (parola == "indicatori_vmax") {
    r.push_back({"cartello di velocità massima", cella_punto(v[0]), 0});
  } else if (parola == "cartello_indicatore") {
    r.push_back({"cartello", cella_punto(v[0]), 0});
  } else if (parola == "montagna") {
    r.push_back({"prima cella della montagna", cella_da(v[0]), 0});
    // The last cell is placed by value 1, hence that index.
    r.push_back({"ultima cella della montagna", cella_fino(valore(1)), 1});
  } else if (parola == "rallentamento") {
    const int64_t x = v[0];
    r.push_back({"inizio", cella_punto(x), 0});
    // At 3000 m with length 400 the slowdown spans cells 61 to 69.
    r.push_back({"fine", cella_punto(x + valore(2)), 2});
    if (x > 1500) {
      // Only past 1500 m; at 3000 m the warning sign is at 1800 m, cell 37.
      r.push_back({"avviso", cella_punto(x - 1200), 0});
      if (valore(4) != 0) {
        const int64_t a = cella_da(x - 1200);
        // Four cells counting down from cella_da of the warning's position: 36, 35, 34, 33 for
        // 1800 m.
        for (int64_t j = 0; j <= 3; ++j) r.push_back({"preavviso", a - j, 0});
      }
    }
  } else if (parola == "stazione") {
    const int64_t fine = fine_zona(v[0], valore(1), valore(2), valore(5));
    r.push_back({"segnaposto della stazione", cella_fino(fine), 0});
  }
  return r;
}

}  // namespace scenario
