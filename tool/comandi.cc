/*
 * Dispatches the scenario command-line tool: the first argument picks a subcommand by its Italian
 * or English name, the remaining arguments go to that command's function, and its return value
 * becomes the exit status. strumento_scenario wraps the error stream in flusso_mostrabile before
 * dispatch. After dispatch it flushes standard output, and a failed write overrides whatever
 * status the command returned. A std::exception escaping any command becomes a single error line
 * with the argument-error status.
 */
#include "tool/comandi.h"

#include <exception>

#include "common/mostra.h"
#include "common/versione.h"
#include "tool/autori.h"
#include "tool/comando_compila.h"
#include "tool/comando_decodifica.h"
#include "tool/comando_decompila.h"
#include "tool/comando_documenti.h"
#include "tool/comando_grafico.h"
#include "tool/comando_lsp.h"
#include "tool/stati.h"

namespace scenario {
namespace {

// Usage text: sent to out with a clean status when help is asked for, and to err with the argument
// status when the command is missing or unknown.
constexpr const char* kUso =
    "uso: scenario COMANDO [OPZIONI] ...\n"
    "\n"
    "Compila le descrizioni di una linea e di un treno nei tre file binari del\n"
    "simulatore, con la diagnostica completa, e mostra che cosa contengono i file.\n"
    "\n"
    "comandi:\n"
    "  compila, compile       compila LINEA.txt e TRENO.txt nei tre file binari\n"
    "  decodifica, decode     mostra il contenuto di file binari compilati\n"
    "  grafico, chart         disegna lo scenario compilato in una pagina SVG\n"
    "  vista, view            la vista interattiva dello scenario, una pagina HTML\n"
    "  formato, format        descrive i record delle descrizioni (docs/formato.md)\n"
    "  nuovo, new             scrive una coppia di descrizioni da cui partire\n"
    "  decompila, decompile   ricava dai file binari le due descrizioni, provate\n"
    "                         ricompilandole\n"
    "  documenti, documents   scrive la scheda treno e l'ordine di rallentamento\n"
    "                         della coppia di descrizioni\n"
    "  lsp                    server per gli editor (Language Server Protocol)\n"
    "\n"
    "\"scenario COMANDO --help\" descrive ciascun comando; \"scenario --version\" dice la\n"
    "versione.\n"
    "Stato d'uscita: 0 compilazione pulita, 1 guasti o file che non tengono ciò che è\n"
    "scritto (file scritti),\n"
    "2 rapporto d'errore (nessun file scritto), 3 argomenti inservibili o file\n"
    "che non si possono leggere o scrivere.\n";

// Returns the exit status of the chosen command, or kStatoArgomenti when no command matches or a
// command throws.
int esegui_comando(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err) {
  // With no arguments at all there is nothing to dispatch, so the usage goes to the error stream
  // as a failure, not as help.
  if (argomenti.empty()) {
    err << kUso;
    return kStatoArgomenti;
  }
  const std::string& comando = argomenti.front();
  // Copies everything after the command, so {"compila", "a.txt", "b.txt"} hands {"a.txt", "b.txt"}
  // to comando_compila.
  const std::vector<std::string> resto(argomenti.begin() + 1, argomenti.end());
  try {
    if (comando == "--help" || comando == "-h" || comando == "aiuto" || comando == "help") {
      out << kUso;
      return kStatoPulito;
    }
    if (comando == "--version") {
      out << "scenario " << kVersione << '\n';
      return kStatoPulito;
    }
    if (comando == "compila" || comando == "compile") return comando_compila(resto, out, err);
    if (comando == "decodifica" || comando == "decode") return comando_decodifica(resto, out, err);
    if (comando == "grafico" || comando == "chart") return comando_grafico(resto, out, err);
    // view reuses the chart command, with the extra flag set to true.
    if (comando == "vista" || comando == "view") return comando_grafico(resto, out, err, true);
    if (comando == "formato" || comando == "format") return comando_formato(resto, out, err);
    if (comando == "nuovo" || comando == "new") return comando_nuovo(resto, out, err);
    if (comando == "decompila" || comando == "decompile") return comando_decompila(resto, out, err);
    if (comando == "documenti" || comando == "documents") return comando_documenti(resto, out, err);
    if (comando == "lsp") return comando_lsp(resto, out, err);
  } catch (const std::exception& e) {
    err << "scenario: errore: " << e.what() << '\n';
    return kStatoArgomenti;
  }
  // Reached only when no name matched, because every match returns inside the try block.
  err << "scenario: comando sconosciuto: " << comando << "\n\n" << kUso;
  return kStatoArgomenti;
}

}  // namespace

// Public entry point, called with the arguments after the program name; err_grezzo is only ever
// written through the filtering wrapper.
int strumento_scenario(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err_grezzo) {
  // Whatever a file holds, the standard error shows no control character.
  flusso_mostrabile err(err_grezzo);
  const int stato = esegui_comando(argomenti, out, err);
  // A page cut short on a full disk, or text that went nowhere, is a
  // failure, whatever the command made of its work.
  out.flush();
  // The check comes after the flush, so a write error still held in the buffer is also caught.
  if (!out) {
    err << "scenario: errore: impossibile scrivere l'uscita standard\n";
    return kStatoArgomenti;
  }
  return stato;
}

}  // namespace scenario
