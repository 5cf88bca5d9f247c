/*
 * Handles the command line of genera_scenario: --help or -h shows the usage text and --version
 * shows the version, and each returns success without running. Any other argument is ignored, and
 * without either flag the run goes through esegui.
 */
#include "run/programma.h"

#include "common/versione.h"
#include "run/generazione.h"

namespace scenario {
namespace {

constexpr const char* kAiuto =
    "uso: genera_scenario [--help | --version]\n"
    "\n"
    "Scrive nella propria cartella lo scenario \"Velmo - Montegrieve\" con il treno\n"
    "24817: le note della linea, il modulo dei rallentamenti, la scheda del treno\n"
    "e i tre file del simulatore (geometria della linea, voci, celle). Non chiede\n"
    "nulla e non legge altro che le proprie descrizioni, che cancella alla fine.\n"
    "\n"
    "  --help, -h   questo aiuto\n"
    "  --version    la versione\n"
    "\n"
    "Ogni altro argomento è ignorato. Per compilare descrizioni proprie c'è lo\n"
    "strumento \"scenario\" (scenario compila --help).\n";

}  // namespace

int programma(piattaforma& p, const std::vector<std::string>& argomenti) {
  // The arguments are scanned in order and the first flag met wins, so "--version -h" shows the
  // version.
  for (const std::string& a : argomenti) {
    if (a == "--help" || a == "-h") {
      p.mostra_informazione(kAiuto);
      return kStatoRiuscito;
    }
    if (a == "--version") {
      p.mostra_informazione(std::string("genera_scenario ") + kVersione + "\n");
      return kStatoRiuscito;
    }
  }
  return esegui(p);
}

}  // namespace scenario
