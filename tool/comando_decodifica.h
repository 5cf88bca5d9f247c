// The command `scenario decodifica`: what compiled files hold, as text, JSON or
// CSV.
#ifndef TOOL_COMANDO_DECODIFICA_H_
#define TOOL_COMANDO_DECODIFICA_H_

#include <ostream>
#include <string>
#include <vector>

namespace scenario {

// `a` without the command's name; returns the exit status (tool/stati.h).
int comando_decodifica(const std::vector<std::string>& a, std::ostream& out, std::ostream& err);

}  // namespace scenario

#endif  // TOOL_COMANDO_DECODIFICA_H_
