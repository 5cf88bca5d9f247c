// Where the compiled files hold what a record puts on the track: the cells
// of each kind of record, from its values as written, by the rules the
// readers place them with. For the editor's hover and hints, which show
// them without compiling.
#ifndef COMPILER_CELLE_RECORD_H_
#define COMPILER_CELLE_RECORD_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

struct cella_record {
  const char* cosa;  // what stands there: "segnale", "inizio", "avviso", ...
  int64_t cella;
  int valore;  // the value (from 0) whose position it comes from
};

// Where each profile (the line's gradients, the train's speeds and
// adhesions) has got to: a profile record fills the cells before its own
// from there, and writes at least one of them, so a record that rounds
// onto or before the previous change of its profile starts one cell after
// it. Visit a description's records in order with one of these.
struct cursori_profili {
  int64_t pendenza = 0;
  int64_t velocita = 0;
  int64_t aderenza = 0;
};

// The cells of a record by its keyword as the format table names it
// ("velocita", "segnale", ...) and its numeric values in order (a value
// not written counts 0). Nothing for a record that puts nothing on a cell
// (a curve lives in the plan's metres, the general records in items), or
// too few values. Cells outside the track are given as computed: the
// reader refuses them, the caller may say so.
// A profile record gives the cell from which its value holds, and moves
// its profile's cursor.
std::vector<cella_record> celle_del_record(std::string_view parola, std::span<const int64_t> valori,
                                           cursori_profili& cursori);

}  // namespace scenario

#endif  // COMPILER_CELLE_RECORD_H_
