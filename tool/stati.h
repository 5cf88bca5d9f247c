// The exit statuses of the tool `scenario`, the same for every command.
#ifndef TOOL_STATI_H_
#define TOOL_STATI_H_

#include "compiler/compila_testi.h"

namespace scenario {

enum : int {
  kStatoPulito = 0,     // done, and the files hold what was written
  kStatoGuasti = 1,     // files written, with faults or slips that lose text
  kStatoRapporto = 2,   // the compile ended through the error report: no file written
  kStatoArgomenti = 3,  // unusable arguments, files that cannot be read or written
};

// The status of a compile that ended so, before the tool's own verdicts
// (slips that lose text, --severo).
constexpr int stato_uscita(conclusione c) {
  switch (c) {
    case conclusione::pulita: return kStatoPulito;
    case conclusione::con_guasti: return kStatoGuasti;
    case conclusione::rapporto: return kStatoRapporto;
    case conclusione::sistema: return kStatoArgomenti;
  }
  return kStatoArgomenti;
}

}  // namespace scenario

#endif  // TOOL_STATI_H_
