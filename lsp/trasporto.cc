#include "lsp/trasporto.h"

#include <algorithm>
#include <charconv>

namespace scenario::lsp {
namespace {

char minuscola(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Header names compare without regard to case (they are HTTP-like).
bool stesso_nome(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (minuscola(a[i]) != minuscola(b[i])) return false;
  }
  return true;
}

std::string_view senza_spazi(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Where "content-length:" starts in a line, in any case; npos without it.
std::size_t inizio_lunghezza(std::string_view riga) {
  constexpr std::string_view kNome = "content-length:";
  if (riga.size() < kNome.size()) return std::string_view::npos;
  for (std::size_t i = 0; i + kNome.size() <= riga.size(); ++i) {
    if (stesso_nome(riga.substr(i, kNome.size()), kNome)) return i;
  }
  return std::string_view::npos;
}

// The bytes read or passed over at a time: a body is held as it arrives,
// never reserved from the length its header claims.
constexpr std::size_t kPasso = std::size_t{1} << 16;

}  // namespace

trasporto::trasporto(std::istream& in, std::ostream& out, std::size_t massimo)
    : in_(in), out_(out), legato_(in.tie(nullptr)), massimo_(massimo), scrittore_([this] { scrivi_tutto(); }) {}

trasporto::~trasporto() {
  {
    std::lock_guard<std::mutex> l(mutex_);
    fine_ = true;
  }
  cv_.notify_all();
  scrittore_.join();
  in_.tie(legato_);
}

std::optional<messaggio_letto> trasporto::leggi() {
  // The length as a plain number and a flag: an optional here draws a
  // false maybe-uninitialized warning from GCC.
  std::size_t lunghezza = 0;
  bool con_lunghezza = false;
  bool errata = false;
  bool qualcosa = false;
  std::string riga;
  // The header: lines up to an empty one. Blank lines before a header (a
  // client that ends its bodies with a line end) are skipped.
  while (true) {
    if (!std::getline(in_, riga)) return std::nullopt;
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    if (riga.empty()) {
      if (!qualcosa) continue;
      break;
    }
    // Text before a Content-Length, on its line or on lines of its own, is
    // what is left of a body longer than its header said: the header starts
    // again there.
    const std::size_t cl = inizio_lunghezza(riga);
    if (cl != std::string::npos) {
      riga.erase(0, cl);
      con_lunghezza = false;
      errata = false;
    }
    qualcosa = true;
    const auto due_punti = riga.find(':');
    if (due_punti == std::string::npos) {
      errata = true;
      continue;
    }
    const std::string_view nome = senza_spazi(std::string_view(riga).substr(0, due_punti));
    const std::string_view valore = senza_spazi(std::string_view(riga).substr(due_punti + 1));
    if (!stesso_nome(nome, "Content-Length")) continue;
    std::size_t n = 0;
    const auto [fine, ec] = std::from_chars(valore.data(), valore.data() + valore.size(), n);
    if (ec != std::errc() || fine != valore.data() + valore.size()) {
      errata = true;
    } else {
      lunghezza = n;
      con_lunghezza = true;
    }
  }
  if (errata || !con_lunghezza) return messaggio_letto{messaggio_letto::tipo::intestazione_errata, {}};
  if (lunghezza > massimo_) {
    // Read and dropped, not ignore()d: ignore() looks at the byte after
    // the last one it takes, and so waits for the client's next message,
    // which the client sends only once it has the answer to this one.
    std::string scarto(kPasso, '\0');
    for (std::size_t resto = lunghezza; resto > 0;) {
      const std::size_t n = std::min(resto, kPasso);
      in_.read(scarto.data(), static_cast<std::streamsize>(n));
      if (static_cast<std::size_t>(in_.gcount()) != n) return std::nullopt;
      resto -= n;
    }
    return messaggio_letto{messaggio_letto::tipo::troppo_grande, {}};
  }
  messaggio_letto m;
  while (m.corpo.size() < lunghezza) {
    const std::size_t gia = m.corpo.size();
    const std::size_t n = std::min(lunghezza - gia, kPasso);
    m.corpo.resize(gia + n);
    in_.read(m.corpo.data() + gia, static_cast<std::streamsize>(n));
    if (static_cast<std::size_t>(in_.gcount()) != n) return std::nullopt;
  }
  return m;
}

void trasporto::scrivi(std::string corpo) {
  std::string messaggio = "Content-Length: " + std::to_string(corpo.size()) + "\r\n\r\n";
  messaggio += corpo;
  corpo = {};
  {
    std::lock_guard<std::mutex> l(mutex_);
    coda_.push_back(std::move(messaggio));
  }
  cv_.notify_all();
}

void trasporto::scrivi_tutto() {
  std::unique_lock<std::mutex> l(mutex_);
  while (true) {
    cv_.wait(l, [this] { return fine_ || !coda_.empty(); });
    if (coda_.empty()) return;
    std::string m = std::move(coda_.front());
    coda_.pop_front();
    l.unlock();
    out_.write(m.data(), static_cast<std::streamsize>(m.size()));
    out_.flush();
    m = {};
    l.lock();
  }
}

}  // namespace scenario::lsp
