// The wire of the language server: JSON-RPC messages framed by a
// "Content-Length" header over a pair of byte streams, as the Language
// Server Protocol has them. Only the framing is here; what a message says is
// the server's business.
#ifndef LSP_TRASPORTO_H_
#define LSP_TRASPORTO_H_

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <istream>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace scenario::lsp {

// The largest body taken. A description is refused past 64 MiB; its text in
// JSON, with its line ends escaped, takes a little more. A longer body is
// passed over as it arrives, never held.
inline constexpr std::size_t kMassimoMessaggio = std::size_t{80} << 20;

struct messaggio_letto {
  enum class tipo { corpo, troppo_grande, intestazione_errata };
  tipo t = tipo::corpo;
  std::string corpo;  // the JSON text when t is corpo
};

// Reads on the caller's thread; writes on a thread of its own, the one
// writer of the output stream, so that every message goes out whole
// whichever thread sends it and a slow client never holds up a sender.
class trasporto {
 public:
  // The input is cut from any stream tied to it (std::cin is tied to
  // std::cout): a read must never flush the output from the reading
  // thread while the writer writes.
  trasporto(std::istream& in, std::ostream& out, std::size_t massimo = kMassimoMessaggio);
  // Writes what is still queued, then stops the writer.
  ~trasporto();
  trasporto(const trasporto&) = delete;
  trasporto& operator=(const trasporto&) = delete;

  // The next message; nothing at the end of the input (or when it breaks
  // off inside a message). A header without a usable Content-Length gives
  // intestazione_errata and the reading goes on after its blank line. A
  // header line with text before "Content-Length:" (the tail of a body
  // longer than its header said) is read from "Content-Length:" on, so the
  // reading finds the next message again.
  std::optional<messaggio_letto> leggi();

  // Queues one message; safe from several threads, in order per thread.
  void scrivi(std::string corpo);

 private:
  void scrivi_tutto();

  std::istream& in_;
  std::ostream& out_;
  std::ostream* legato_;
  std::size_t massimo_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::string> coda_;
  bool fine_ = false;
  std::thread scrittore_;  // last: it starts once the rest is built
};

}  // namespace scenario::lsp

#endif  // LSP_TRASPORTO_H_
