// Whether a compile holds what the author wrote: the warnings whose slips
// keep part of a description out of the files as written, counted by kind,
// less the kinds the author accepts by name.
#ifndef TOOL_COME_SCRITTO_H_
#define TOOL_COME_SCRITTO_H_

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "common/json.h"
#include "compiler/modello.h"

namespace scenario {

// The kinds named in "parola,ordine"; nothing when a name is no kind, or a
// kind that loses nothing (then `perche` says which).
std::optional<std::set<int32_t>> avvisi_accettati(const std::string& elenco, std::string& perche);

// How many slips of each kind that loses text the compile recorded, kept or
// not, less the accepted kinds; by the kinds' names.
std::map<std::string, int64_t> non_come_scritto(const modello& m, const std::set<int32_t>& accettati);

// "non compilato come scritto: 3 (2 inghiottito, 1 parola)"; "" for none.
std::string riga_non_come_scritto(const std::map<std::string, int64_t>& n);

json json_non_come_scritto(const std::map<std::string, int64_t>& n);

}  // namespace scenario

#endif  // TOOL_COME_SCRITTO_H_
