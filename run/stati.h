// The exit statuses of the program genera_scenario.
#ifndef RUN_STATI_H_
#define RUN_STATI_H_

namespace scenario {

enum : int {
  kStatoRiuscito = 0,          // the five texts and the three binary files written
  kStatoErrore = 1,            // the error report, or a system failure reported
  kStatoCartellaOccupata = 3,  // the folder held by another run
};

}  // namespace scenario

#endif  // RUN_STATI_H_
