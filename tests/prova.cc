/*
 * Implements the shared test helpers. A temporary folder owns a fresh directory under the system
 * temp path for its lifetime. The test platform works inside such a folder. The remaining helpers
 * read and write whole files as raw bytes, build fixture paths, and place a FIFO or folder where a
 * file is expected. Anything holding a path into the folder must be done before the folder is
 * destroyed, because its destructor deletes everything beneath it.
 */
#include "tests/prova.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace scenario::prova {

cartella_temporanea::cartella_temporanea() {
  // The counter is shared by every instance and thread, so successive folders never reuse a
  // suffix, even when created at the same object address.
  static std::atomic<int> contatore{0};
  const auto base = std::filesystem::temp_directory_path();
  for (int tentativo = 0; tentativo < 1000; ++tentativo) {
    // The name joins this object's address, hashed and cut to five digits, with the counter. If
    // the name is taken, create_directory returns false and the next try bumps the counter; after
    // 1000 tries construction throws.
    auto p = base / ("scenario_prova_" + std::to_string(static_cast<long>(std::hash<std::string>{}(
                                              std::to_string(reinterpret_cast<std::uintptr_t>(this)))) %
                                          100000) +
                     "_" + std::to_string(contatore++));
    if (std::filesystem::create_directory(p)) {
      percorso_ = p;
      return;
    }
  }
  throw std::runtime_error("nessuna cartella temporanea");
}

cartella_temporanea::~cartella_temporanea() {
  // Failures are swallowed through ec, so the destructor never throws and may leave behind what it
  // could not remove.
  std::error_code ec;
  std::filesystem::remove_all(percorso_, ec);
}

std::vector<std::string> cartella_temporanea::elenco() const {
  std::vector<std::string> nomi;
  for (const auto& e : std::filesystem::directory_iterator(percorso_)) nomi.push_back(e.path().filename().string());
  // Sorting lets tests compare listings regardless of directory iteration order.
  std::sort(nomi.begin(), nomi.end());
  return nomi;
}

piattaforma_di_prova::piattaforma_di_prova(const cartella_temporanea& c)
    : con_sistema{piattaforma_di_sistema(c.percorso().string())}, con_registro<piattaforma_inoltro>(*sistema) {}

std::string leggi_file(const std::string& percorso) {
  std::ifstream f(percorso, std::ios::binary);
  if (!f) throw std::runtime_error("impossibile leggere " + percorso);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void scrivi_file(const std::string& percorso, const std::string& contenuto) {
  // trunc discards earlier content; binary keeps CRLF and every byte exactly as given.
  std::ofstream f(percorso, std::ios::binary | std::ios::trunc);
  if (!f) throw std::runtime_error("impossibile scrivere " + percorso);
  f << contenuto;
}

std::string fixture_autori(const std::string& nome) { return std::string(SCENARIO_FIXTURES) + "/autori/" + nome; }

bool metti_non_file(const std::string& nome, bool fifo) {
  // For a folder, this returns false if something already exists at the name.
  if (!fifo) return std::filesystem::create_directory(nome);
#if defined(_WIN32)
  return false;
#else
  // A refused FIFO throws with the system's error text instead of returning false.
  if (::mkfifo(nome.c_str(), 0666) != 0) throw std::runtime_error("mkfifo " + nome + ": " + std::strerror(errno));
  return true;
#endif
}

}  // namespace scenario::prova
