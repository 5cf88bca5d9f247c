// The command `scenario compila`: two descriptions compiled into a folder, with
// every diagnosis on the standard error (or as JSON), and the verdict on
// whether the files hold what was written.
#ifndef TOOL_COMANDO_COMPILA_H_
#define TOOL_COMANDO_COMPILA_H_

#include <ostream>
#include <string>
#include <vector>

namespace scenario {

// `a` without the command's name; returns the exit status (tool/stati.h).
int comando_compila(const std::vector<std::string>& a, std::ostream& out, std::ostream& err);

}  // namespace scenario

#endif  // TOOL_COMANDO_COMPILA_H_
