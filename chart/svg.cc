/*
 * Makes text safe to place in SVG markup and writes numbers with at most one decimal.
 */
#include "chart/svg.h"

#include <cmath>
#include <cstdio>

#include "common/mostra.h"

namespace scenario::svg {

std::string testo(std::string_view grezzo) {
  // A direction control would turn the label round: it is shown as \uHHHH.
  const std::string utf8 = con_controlli_unicode_visibili(grezzo);
  std::string r;
  r.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&apos;"; break;
      default:
        // Other control bytes below 0x20 become '?', since XML does not allow them.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
          r += '?';
        } else {
          r += c;
        }
    }
  }
  return r;
}

std::string num(double v) {
  // NaN or infinity is written as 0, keeping every attribute numeric.
  if (!std::isfinite(v)) return "0";
  const double d = std::nearbyint(v * 10) / 10;
  char b[64];
  std::snprintf(b, sizeof b, "%.1f", d);
  std::string s = b;
  // Whole values lose ".0": 2.04 is written "2".
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  // -0.04 prints as "-0.0", is trimmed to "-0", and is written "0".
  return s == "-0" ? std::string("0") : s;
}

}  // namespace scenario::svg
