/*
 * Bridges the program's UTF-8 names to std::filesystem paths and to the platform's folder and
 * separator.
 */
#include "platform/percorsi.h"

namespace scenario {

std::filesystem::path percorso(const std::string& nome) {
  // Taking the bytes as char8_t makes the path read them as UTF-8, whatever the locale.
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(nome.data()), nome.size()));
}

bool stesso_percorso(const std::string& a, const std::string& b) {
  return percorso(a).lexically_normal() == percorso(b).lexically_normal();
}

std::unique_ptr<piattaforma> piattaforma_in_cartella(const std::string& cartella) {
  auto sistema = piattaforma_di_sistema(cartella);
  std::string c = cartella;
  // Trailing separators are stripped, but never the whole name: with "/", "dati//" becomes "dati"
  // and "/" stays. A second platform is built only when something was stripped.
  const std::string sep = sistema->separatore();
  while (c.size() > sep.size() && c.compare(c.size() - sep.size(), sep.size(), sep) == 0) c.resize(c.size() - sep.size());
  return c == cartella ? std::move(sistema) : piattaforma_di_sistema(c);
}

std::string nome_in_cartella(piattaforma& p, std::string_view nome) {
  std::string c = p.cartella_programma();
  const std::string s = p.separatore();
  c.reserve(c.size() + s.size() + nome.size());
  return c.append(s).append(nome);
}

}  // namespace scenario
