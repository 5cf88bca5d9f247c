// On Windows the narrow argv is in the ANSI code page, which loses every
// character outside it: the arguments are read from the wide command line.
// The C runtime's streams would write the bytes to a console in its output
// code page (UTF-8 shows as "nÃ©") and turn "\n" into "\r\n" in a file: here a
// console gets the text through WriteConsoleW, and anything else the bytes
// unchanged through WriteFile.
#include "platform/sistema_windows.h"
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <array>
#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

#include "platform/riga_comando.h"
#include "platform/utf16_windows.h"
#include "platform/utf8.h"

namespace scenario {
namespace {

// How many of the n bytes form whole UTF-8 sequences: a sequence cut at the
// end waits for the rest of its bytes.
std::size_t sequenze_intere(const char* p, std::size_t n) {
  for (std::size_t indietro = 1; indietro <= std::min<std::size_t>(n, 4); ++indietro) {
    const auto b = static_cast<unsigned char>(p[n - indietro]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte
    const std::size_t lunghezza = byte_sequenza_utf8(b);
    return lunghezza > indietro ? n - indietro : n;
  }
  return n;
}

class flusso_windows : public std::streambuf {
 public:
  explicit flusso_windows(DWORD quale) : handle_(::GetStdHandle(quale)) {
    DWORD modo = 0;
    consolle_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle_, &modo) != 0;
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
  ~flusso_windows() override {
    scarica(true);
  }

 protected:
  int_type overflow(int_type c) override {
    scarica(false);
    if (fallito_) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  int sync() override {
    scarica(false);
    return fallito_ ? -1 : 0;
  }

 private:
  // Writes what the buffer holds; `tutto` false keeps back a UTF-8 sequence
  // cut at the end, for the console.
  void scarica(bool tutto) {
    const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
    const std::size_t pronti = consolle_ && !tutto ? sequenze_intere(pbase(), n) : n;
    scrivi(pbase(), pronti);
    std::copy(pbase() + pronti, pptr(), buffer_.data());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    pbump(static_cast<int>(n - pronti));
  }

  // A stream with no handle (no console attached) takes the text and drops
  // it, as the C runtime does; a write that fails (a full disk, a closed
  // pipe) fails the stream.
  void scrivi(const char* p, std::size_t n) {
    if (n == 0 || handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return;
    if (consolle_) {
      const std::wstring w = utf16_da_mostrare(std::string_view(p, n));
      for (std::size_t fatto = 0; fatto < w.size();) {
        DWORD scritti = 0;
        if (!::WriteConsoleW(handle_, w.data() + fatto, static_cast<DWORD>(w.size() - fatto), &scritti, nullptr) ||
            scritti == 0) {
          fallito_ = true;
          return;
        }
        fatto += scritti;
      }
      return;
    }
    for (std::size_t fatto = 0; fatto < n;) {
      DWORD scritti = 0;
      if (!::WriteFile(handle_, p + fatto, static_cast<DWORD>(n - fatto), &scritti, nullptr) || scritti == 0) {
        fallito_ = true;
        return;
      }
      fatto += scritti;
    }
  }

  HANDLE handle_;
  bool consolle_ = false;
  bool fallito_ = false;
  std::array<char, 8192> buffer_{};
};

}  // namespace

// The Windows heap keeps freed blocks for reuse by itself.
void prepara_processo() {}

std::vector<std::string> argomenti_utf8(int argc, char** argv) {
  int n = 0;
  wchar_t** w = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  if (w == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> a;
  for (int i = 1; i < n; ++i) a.push_back(utf8_di(w[i]));
  ::LocalFree(w);
  return a;
}

std::ostream& uscita_utf8() {
  static flusso_windows flusso(STD_OUTPUT_HANDLE);
  static std::ostream uscita(&flusso);
  return uscita;
}

std::string chiudi_uscita(std::ostream& out) {
  out.flush();
  return out ? std::string() : std::string("scrittura non riuscita");
}

std::ostream& errore_utf8() {
  static flusso_windows flusso(STD_ERROR_HANDLE);
  static std::ostream errore(&flusso);
  errore.setf(std::ios::unitbuf);
  return errore;
}

std::istream& ingresso_binario() {
  // The C runtime would turn CR LF into LF and stop at a Ctrl-Z.
  _setmode(_fileno(stdin), _O_BINARY);
  return std::cin;
}

}  // namespace scenario
