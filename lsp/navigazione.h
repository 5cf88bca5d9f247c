// Going to definition: from a record to the objects of both descriptions
// that stand on its cells or on the cells beside them (the record that
// holds the cell a fault names among them), by the cells the compiled
// files hold (compiler/celle_record.h).
#ifndef LSP_NAVIGAZIONE_H_
#define LSP_NAVIGAZIONE_H_

#include <cstddef>
#include <vector>

#include "lsp/analisi.h"

namespace scenario::lsp {

struct luogo_vicino {
  int documento = 0;  // 0 the one asked about, 1 its partner
  int riga = 0;
  std::size_t da = 0, a = 0;  // the keyword
};

// The objects (not the profiles) on the cells of line `riga` of `d`, or one
// cell away, in `d` and in `altro` (may be null); the line itself left out.
std::vector<luogo_vicino> oggetti_vicini(const documento& d, int riga, const documento* altro);

// The references of the station of line `riga`: the station itself, then
// the object records of both descriptions whose position lies in its zone
// (signals, slowdowns, signs...), as the reader draws the zone from the
// station's kind and length. Nothing off a station.
std::vector<luogo_vicino> riferimenti_stazione(const documento& d, int riga, const documento* altro);

}  // namespace scenario::lsp

#endif  // LSP_NAVIGAZIONE_H_
