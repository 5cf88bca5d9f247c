// One line description read once, then compiled with one train description
// after another: for a search that tries trains on a fixed line and looks
// only at the track. Each trial gives the cells that compila_testi of the
// two descriptions, without the geometry, would write; no file is written
// and no diagnostic made.
#ifndef COMPILER_TRENI_SU_LINEA_H_
#define COMPILER_TRENI_SU_LINEA_H_

#include <optional>
#include <string>
#include <vector>

#include "common/identita.h"
#include "compiler/lettori.h"
#include "compiler/modello.h"

namespace scenario {

class treni_su_linea {
 public:
  treni_su_linea(const identita& id, std::string linea);

  // The track that the compile of the line with `treno` writes; nullopt
  // where it writes no file (a report, an unusable identity, descriptions
  // given in the wrong order, a failure).
  std::optional<std::vector<cella>> celle(const std::string& treno) const;

 private:
  identita id_;
  std::string linea_;
  bool identita_usabile_ = false;
  bool forse_scambiate_ = false;  // the line looks like a train: each trial checks the order
  modello dopo_la_linea_;  // the model as the line's reading left it
  consegna_linea consegna_;
  bool segue_treno_ = false;
};

}  // namespace scenario

#endif  // COMPILER_TRENI_SU_LINEA_H_
