// The diagnostics of a compile as JSON, for editors and scripts
// (`scenario compila --json`).
#ifndef TOOL_DIAGNOSTICA_JSON_H_
#define TOOL_DIAGNOSTICA_JSON_H_

#include "common/json.h"
#include "compiler/diagnostica.h"
#include "compiler/modello.h"

namespace scenario {

// One object for each description whose reading stopped, with the text of
// righe_arresti.
json json_arresti(const modello& m, const nomi_sorgenti& nomi);

// {"errori": {"13": 250}, "avvisi": {"parola": 999900}}: how many of each
// were not kept.
json json_omessi(const modello& m);

// The JSON object of one diagnosis.
json json_diagnosi(const diagnosi& d);

}  // namespace scenario

#endif  // TOOL_DIAGNOSTICA_JSON_H_
