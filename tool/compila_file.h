// The authors' compile of two files into a folder: the folder held and what
// a killed run left in it completed, the descriptions read (Windows-1252,
// UTF-8 or UTF-16) and checked against the outputs, then compiled as
// compila_testi does.
#ifndef TOOL_COMPILA_FILE_H_
#define TOOL_COMPILA_FILE_H_

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/identita.h"
#include "compiler/compila_testi.h"
#include "platform/piattaforma.h"

namespace scenario {

// Why one of the `ingressi` must not be replaced by the outputs: an output
// name that is the same file, by its spelling or by the system's identity
// of the file (device and number, file ID), a link at the input followed.
// "" when none is; else the refusal, which calls the input `cosa`.
std::string ingresso_tra_le_uscite(piattaforma& p, const std::vector<std::string>& ingressi,
                                   const std::vector<std::string>& uscite, const std::string& cosa);

struct richiesta_compilazione {
  std::string linea;         // path of the line description
  std::string treno;         // path of the train description
  std::string cartella = ".";
  identita id = identita_incorporata();
  bool geometria = true;
  bool utf8 = false;  // the descriptions are in UTF-8, to be converted
  int attesa_ms = 10000;  // how long another run holding the folder is waited for
  bool severo = false;    // warnings count as faults
  // A compile with faults replaces a set already in the folder; without it
  // such a compile writes nothing there.
  bool sostituisci_con_guasti = false;
  // Warning kinds that lose text which the author accepts: they do not fail
  // the compile, and so do not keep a set in the folder from being replaced.
  std::set<int32_t> accettati;
};

// An author's description as the compiler reads it (ANSI): converted from
// UTF-16 with its byte-order mark, or from UTF-8 when `utf8`. Nothing when
// it cannot be read or converted; then `perche` says why, with the line.
std::optional<std::string> leggi_descrizione(piattaforma& p, const std::string& nome, bool utf8, std::string& perche);

// Holds the folder and completes what a killed run left in it, then reads
// the author's files (after that completion, which may have replaced them),
// checks the identity and the folder, and compiles into the folder through
// the system's platform. A folder whose inputs' own folder holds a journal
// has it completed first too.
esito_compilazione compila_file(const richiesta_compilazione& r);

// A description written in UTF-8, in Windows-1252; a byte-order mark is
// dropped. On a character that Windows-1252 cannot hold, or bytes that are
// not UTF-8, nothing and the line (from 1) in `riga_errata`.
// `perche`, when given, says which of the two.
std::optional<std::string> da_utf8(const std::string& testo, int& riga_errata, std::string* perche = nullptr);

// A description in UTF-16 (with its byte-order mark) in UTF-8. Nothing for
// any other text; then `perche` says why when the text looks like UTF-16
// without its mark, or is UTF-16 that cannot be decoded (with the line in
// `riga_errata`), and is empty otherwise.
std::optional<std::string> da_utf16(const std::string& testo, int& riga_errata, std::string& perche);

}  // namespace scenario

#endif  // TOOL_COMPILA_FILE_H_
