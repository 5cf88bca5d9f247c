/*
 * Builds the names of a scenario's files from a line name N, a train number T and a file kind. The
 * line's own files are N plus a suffix, and the train's files are N_T plus a suffix. A name is
 * given bare, or under the program's folder with the platform's separator, and the full name goes
 * to the platform to be written whole or in pieces.
 */
#include "common/nomi.h"

#include <string_view>

namespace scenario {

std::string_view suffisso(file_scenario f) {
  switch (f) {
    case file_scenario::descrizione_linea: return "_linea.txt";
    // The train description thus becomes N_T-.txt, e.g. "A_12-.txt".
    case file_scenario::descrizione_treno: return "-.txt";
    case file_scenario::note: return "_note.txt";
    case file_scenario::rallentamenti: return "_rallentamenti.txt";
    case file_scenario::scheda_treno: return "_scheda_treno.txt";
    case file_scenario::geometria_linea: return "_linea.dat";
    case file_scenario::voci: return ".sim";
    case file_scenario::celle: return ".dat";
  }
  return {};
}

// Every kind except the line description and the line geometry belongs to the train and carries
// its number.
bool del_treno(file_scenario f) {
  return f != file_scenario::descrizione_linea && f != file_scenario::geometria_linea;
}

namespace {

// The file's own name after `cartella` and `separatore`, in one string.
std::string nome_dopo(std::string_view cartella, std::string_view separatore, const std::string& nome_linea,
                      const std::string& numero_treno, file_scenario f) {
  const std::string_view s = suffisso(f);
  std::string nome;
  // The 1 is the '_' added before a train number.
  nome.reserve(cartella.size() + separatore.size() + nome_linea.size() + 1 + numero_treno.size() + s.size());
  nome += cartella;
  nome += separatore;
  nome += nome_linea;
  if (del_treno(f)) {
    nome += '_';
    nome += numero_treno;
  }
  // For example, line "Roma", train "7": voci gives "Roma_7.sim", geometria_linea gives
  // "Roma_linea.dat".
  return nome += s;
}

}  // namespace

std::string nome_semplice(const std::string& nome_linea, const std::string& numero_treno,
                          file_scenario f) {
  return nome_dopo("", "", nome_linea, numero_treno, f);
}

std::string nome_file(piattaforma& p, const std::string& nome_linea, const std::string& numero_treno,
                      file_scenario f) {
  return nome_dopo(p.cartella_programma(), p.separatore(), nome_linea, numero_treno, f);
}

void riscrivi(piattaforma& p, const std::string& nome_linea, const std::string& numero_treno,
              file_scenario f, std::string_view contenuto) {
  p.scrivi(nome_file(p, nome_linea, numero_treno, f), contenuto);
}

void riscrivi_a_pezzi(piattaforma& p, const std::string& nome_linea, const std::string& numero_treno,
                      file_scenario f, const std::function<std::string_view()>& prossimo) {
  p.scrivi_a_pezzi(nome_file(p, nome_linea, numero_treno, f), prossimo);
}

}  // namespace scenario
