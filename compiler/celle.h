// The cells of a position: every record, read by the compiler or shown by
// the language server, finds its cells through these three rules.
#ifndef COMPILER_CELLE_H_
#define COMPILER_CELLE_H_

#include <cstdint>

#include "compiler/esecuzione.h"

namespace scenario {

// The cell of a point object (a signal, a station marker, a sign) at metre
// `p`: round(p / 50 + 1).
inline int64_t cella_punto(int64_t p) { return arrotonda(static_cast<double>(p) / 50.0 + 1); }
// The first cell of what holds from metre `p` on (a profile's value, a
// zone's start): round(p / 50).
inline int64_t cella_da(int64_t p) { return arrotonda(static_cast<double>(p) / 50.0); }
// The last cell of what ends at metre `p`: round(p / 50 - 1).
inline int64_t cella_fino(int64_t p) { return arrotonda(static_cast<double>(p) / 50.0 - 1); }

}  // namespace scenario

#endif  // COMPILER_CELLE_H_
