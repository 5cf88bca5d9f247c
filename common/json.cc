/*
 * Writes JSON for the page's data and other outputs: each value is dumped compact, on one line,
 * with its invisible Unicode controls escaped, while a top-level object puts each element of
 * certain arrays on its own line.
 */
#include "common/json.h"

#include "common/mostra.h"

namespace scenario {

// A character that turns text round stays in the string, escaped.
std::string testo_json(const json& v) {
  return con_controlli_unicode_visibili(v.dump(-1, ' ', false, json::error_handler_t::replace));
}

void scrivi_json(std::ostream& out, const json& documento, const elementi_json& ancora) {
  if (!documento.is_object()) {
    out << testo_json(documento);
    return;
  }
  out << '{';
  std::size_t k = 0;
  for (auto m = documento.begin(); m != documento.end(); ++m, ++k) {
    const bool ultimo = k + 1 == documento.size();
    const json& v = m.value();
    out << (k ? "," : "") << testo_json(m.key()) << ':';
    // An array goes one element per line when its first element is an object. The last member's
    // array also goes that way when `ancora` is set, and `ancora` then appends more elements
    // through `metti`. An empty one still prints "[]".
    const bool a_righe = v.is_array() && ((!v.empty() && v.front().is_object()) || (ultimo && ancora));
    if (!a_righe) {
      out << testo_json(v);
      continue;
    }
    bool primo = true;
    const auto metti = [&out, &primo](const json& e) {
      out << (primo ? "\n  " : ",\n  ") << testo_json(e);
      primo = false;
    };
    out << '[';
    for (const json& e : v) metti(e);
    if (ultimo && ancora) ancora(metti);
    out << ']';
  }
  out << '}';
}

}  // namespace scenario
