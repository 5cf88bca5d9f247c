/* The reference the whole-process timings of bench/misura.sh are measured
 * against: a copy of files that is on the device when it ends, as the
 * programs' outputs are. Each file is written under a temporary name in the
 * destination folder and flushed (fsync) once, then all are renamed into
 * place, then the folder is flushed once, so that the renames survive a
 * power cut. Nothing more: no journal, no lock, no second flush of the
 * folder, which the programs add to replace a set of files as a whole and
 * which are thus counted as their cost, not the reference's.
 * POSIX only, C11, no dependencies.
 * Usage: copia_durevole DEST_DIR FILE...
 * Exit status 0 when every file is in place and flushed; 1 on a failure,
 * which is told on standard error and leaves no temporary behind; 2 on a
 * wrong command line. */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

enum { kPezzo = 1 << 18 };

static const char* programma = "copia_durevole";

static void riporta(const char* nome, int numero) {
  fprintf(stderr, "%s: %s: %s\n", programma, nome, strerror(numero));
}

/* The name after the last '/', or NULL when there is none to give. */
static const char* base_di(const char* nome) {
  const char* barra = strrchr(nome, '/');
  const char* base = barra ? barra + 1 : nome;
  if (*base == '\0' || strcmp(base, ".") == 0 || strcmp(base, "..") == 0) return NULL;
  return base;
}

static char* unisci(const char* cartella, const char* prima, const char* base, const char* dopo) {
  const size_t n = strlen(cartella) + 1 + strlen(prima) + strlen(base) + strlen(dopo) + 1;
  char* s = malloc(n);
  if (s) snprintf(s, n, "%s/%s%s%s", cartella, prima, base, dopo);
  return s;
}

/* Every byte of `n`, however many calls the system needs. */
static int scrivi_tutto(int fd, const char* byte, size_t n) {
  while (n > 0) {
    const ssize_t fatti = write(fd, byte, n);
    if (fatti < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (fatti == 0) {
      errno = ENOSPC;
      return -1;
    }
    byte += fatti;
    n -= (size_t)fatti;
  }
  return 0;
}

/* The whole of `sorgente` into the new file `temporaneo`, flushed. 0 or,
 * on a failure told on standard error, -1 with the new file removed. */
static int copia_un_file(const char* sorgente, const char* temporaneo, char* pezzo) {
  const int in = open(sorgente, O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    riporta(sorgente, errno);
    return -1;
  }
  const int out = open(temporaneo, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (out < 0) {
    riporta(temporaneo, errno);
    close(in);
    return -1;
  }
  const char* fallito = NULL;
  for (;;) {
    const ssize_t letti = read(in, pezzo, kPezzo);
    if (letti < 0) {
      if (errno == EINTR) continue;
      fallito = sorgente;
      break;
    }
    if (letti == 0) break;
    if (scrivi_tutto(out, pezzo, (size_t)letti) != 0) {
      fallito = temporaneo;
      break;
    }
  }
  if (!fallito && fsync(out) != 0) fallito = temporaneo;
  int numero = errno;
  if (close(out) != 0 && !fallito) {
    fallito = temporaneo;
    numero = errno;
  }
  close(in);
  if (fallito) {
    riporta(fallito, numero);
    unlink(temporaneo);
    return -1;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s DEST_DIR FILE...\n", programma);
    return 2;
  }
  const char* cartella = argv[1];
  const int n = argc - 2;
  char** sorgenti = argv + 2;
  for (int i = 0; i < n; ++i) {
    const char* b = base_di(sorgenti[i]);
    if (!b) {
      fprintf(stderr, "%s: %s: not a file name\n", programma, sorgenti[i]);
      return 2;
    }
    /* Two files of one name would leave only the last in place. */
    for (int j = 0; j < i; ++j) {
      if (strcmp(b, base_di(sorgenti[j])) == 0) {
        fprintf(stderr, "%s: %s: a second file named %s\n", programma, sorgenti[i], b);
        return 2;
      }
    }
  }

  char suffisso[32];
  snprintf(suffisso, sizeof suffisso, ".%ld.tmp", (long)getpid());
  char** temporanei = calloc((size_t)n, sizeof *temporanei);
  char** nomi = calloc((size_t)n, sizeof *nomi);
  char* pezzo = malloc(kPezzo);
  if (!temporanei || !nomi || !pezzo) {
    riporta("memory", ENOMEM);
    return 1;
  }
  int stato = 0;
  int scritti = 0;  /* temporaries that exist, from the first */
  for (int i = 0; i < n && stato == 0; ++i) {
    const char* b = base_di(sorgenti[i]);
    temporanei[i] = unisci(cartella, ".", b, suffisso);
    nomi[i] = unisci(cartella, "", b, "");
    if (!temporanei[i] || !nomi[i]) {
      riporta("memory", ENOMEM);
      stato = 1;
    } else if (copia_un_file(sorgenti[i], temporanei[i], pezzo) != 0) {
      stato = 1;
    } else {
      scritti = i + 1;
    }
  }
  /* The renames only once every file is whole on the device. */
  int rinominati = 0;
  for (int i = 0; i < n && stato == 0; ++i) {
    if (rename(temporanei[i], nomi[i]) != 0) {
      riporta(nomi[i], errno);
      stato = 1;
    } else {
      rinominati = i + 1;
    }
  }
  if (stato == 0) {
    const int fd = open(cartella, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    /* As in the programs: a file system that cannot flush a folder makes
     * its renames as safe as it can. */
    if (fd < 0 || (fsync(fd) != 0 && errno != EINVAL && errno != EROFS)) {
      riporta(cartella, errno);
      stato = 1;
    }
    if (fd >= 0) close(fd);
  }
  for (int i = rinominati; i < scritti; ++i) unlink(temporanei[i]);
  for (int i = 0; i < n; ++i) {
    free(temporanei[i]);
    free(nomi[i]);
  }
  free(temporanei);
  free(nomi);
  free(pezzo);
  return stato;
}
