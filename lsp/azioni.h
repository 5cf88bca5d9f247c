// What the editor offers beside the text: quick fixes for the diagnostics
// and for what a line plainly lacks, the cell and chainage after each
// position (inlay hints), and the sections to fold. Over the analysed text
// only, like the other features.
#ifndef LSP_AZIONI_H_
#define LSP_AZIONI_H_

#include <cstddef>
#include <string>
#include <vector>

#include "lsp/analisi.h"

namespace scenario::lsp {

// A diagnostic as the client sends it back with a request for actions.
struct diagnostica_ricevuta {
  int riga = 0;
  std::size_t da = 0, a = 0;  // bytes of its line
  std::string codice;
  std::string messaggio;
};

struct azione {
  std::string titolo;
  bool preferita = false;
  int diagnostica = -1;  // the index of the diagnostic it fixes, -1 for none
  std::vector<sostituzione> modifiche;
};

// The fixes for lines `prima` to `ultima`: the keyword the "parola" warning
// suggests; tabs turned to commas (the readers split fields at commas
// only); a position off the 50 m grid where the format wants it on,
// rounded as the compiler rounds; a record before which one of its kind
// holds a later position moved to its place, before the first such; a
// "[fine]" at the end of a description that lacks it.
std::vector<azione> azioni(const documento& d, int prima, int ultima, const std::vector<diagnostica_ricevuta>& diagnostiche);

struct suggerimento {
  int riga = 0;
  std::size_t byte = 0;  // after the value
  std::string testo;     // " cella 43", " km 98+850"
};

// After every position value of lines `prima` to `ultima`: the cells the
// compiled files hold for it and, with the line description, its chainage.
std::vector<suggerimento> suggerimenti(const documento& d, int prima, int ultima, const documento* linea);

struct piega {
  int prima = 0, ultima = 0;
};

// Each section, from its header to the line before the next.
std::vector<piega> pieghe(const documento& d);

}  // namespace scenario::lsp

#endif  // LSP_AZIONI_H_
