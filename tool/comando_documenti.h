// The driver's documents of an author's train: the train card and the
// slowdown order form, filled from the compiled pair in the layouts of the
// built-in ones, and the command `documenti` that writes them.
#ifndef TOOL_COMANDO_DOCUMENTI_H_
#define TOOL_COMANDO_DOCUMENTI_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "compiler/modello.h"
#include "compiler/orario_treno.h"
#include "texts/ordine_rallentamento.h"
#include "texts/scheda_treno.h"

namespace scenario {

// What the descriptions do not hold (ANSI); the built-in card's by default.
struct opzioni_documenti {
  std::string classificazione = "REG";
  std::string massa_bloccata = "350 T";
  std::string rango = "V160 B";
};

// The kilometre chainage of position p, in metres, by the line's chainage
// stretches: the one in use that starts last at or before p, falling from
// its start; p itself when none does.
int64_t progressiva_metri(const modello& m, int64_t p);
// "100.769", "-0.250"
std::string progressiva_scritta(int64_t metri);
// The card's time of day: hour, point, two-digit minutes ("6.43"); the
// seconds are dropped.
std::string ora_scheda(int64_t secondi);
// A margin in seconds as the card writes it: minutes to the half ("0.5",
// "1", "-2.5").
std::string recupero_scritto(double secondi);

dati_scheda_treno scheda_del_modello(const modello& m, const analisi_orario& o, const opzioni_documenti& x);
std::vector<riga_ordine> ordine_del_modello(const modello& m, const analisi_orario& o);

int comando_documenti(const std::vector<std::string>& a, std::ostream& out, std::ostream& err);

}  // namespace scenario

#endif  // TOOL_COMANDO_DOCUMENTI_H_
