// The framing of the wire: a body held as it arrives and bounded, the
// reading found again after a frame whose header lied about its length.
#include "lsp/trasporto.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace scenario::lsp {
namespace {

// Frames a body as trasporto::scrivi does, so leggi gets the bytes a peer would send.
std::string messaggio(const std::string& corpo) {
  return "Content-Length: " + std::to_string(corpo.size()) + "\r\n\r\n" + corpo;
}

// What a stream gives, message by message: the body, or "!troppo",
// "!intestazione", and "!fine" at the end.
std::vector<std::string> letti(const std::string& ingresso, std::size_t massimo = kMassimoMessaggio) {
  // A fresh transport per input, with an unused output, read until leggi gives nothing.
  std::istringstream in(ingresso);
  std::ostringstream out;
  trasporto t(in, out, massimo);
  std::vector<std::string> r;
  while (true) {
    const std::optional<messaggio_letto> m = t.leggi();
    if (!m) {
      r.push_back("!fine");
      return r;
    }
    r.push_back(m->t == messaggio_letto::tipo::corpo           ? m->corpo
                : m->t == messaggio_letto::tipo::troppo_grande ? "!troppo"
                                                               : "!intestazione");
  }
}

TEST(trasporto, LetturaDeiMessaggi) {
  const std::string a = R"({"a":1})", b = R"({"b":2})";
  struct caso {
    const char* nome;
    std::string ingresso;
    std::vector<std::string> attesi;
  };
  const caso casi[] = {
      {"two messages, headers in any case, blank lines between", messaggio(a) + "\r\n" + "content-length:7\r\n\r\n" + b,
       {a, b, "!fine"}},
      {"a header that promises fewer bytes than follow: the tail is passed over",
       "Content-Length: 3\r\n\r\n" + a + messaggio(b), {a.substr(0, 3), b, "!fine"}},
      {"the tail of such a body on lines of its own", "Content-Length: 3\r\n\r\n{\"a\"\r\n:1}\r\n" + messaggio(b),
       {"{\"a", b, "!fine"}},
      {"no length, then a good message", "Content-Type: x\r\n\r\n" + messaggio(a), {"!intestazione", a, "!fine"}},
      {"a length that is no number", "Content-Length: 12x\r\n\r\n" + messaggio(a), {"!intestazione", a, "!fine"}},
      {"a body that breaks off", "Content-Length: 100\r\n\r\n" + a, {"!fine"}},
      {"a header that promises more than the input holds, from the largest number",
       "Content-Length: 18446744073709551615\r\n\r\n" + a, {"!fine"}},
  };
  // In the second case the 3-byte body leaves `":1}` with no line end, so the next header sits on
  // the same line after it; leggi restarts at "Content-Length:" and finds b. In the third, the
  // tail lines `"` and `:1}` come first. The one without a colon marks the header bad, but the
  // Content-Length line clears that. The last case's length is far above the limit, so the drop
  // loop runs out of input and reads as the end.
  for (const caso& c : casi) EXPECT_EQ(letti(c.ingresso), c.attesi) << c.nome;
}

TEST(trasporto, UnCorpoOltreIlLimiteESaltatoELaLetturaProsegue) {
  const std::string grande(100000, 'x');
  // 100000 bytes exceed the limit of 1000, so they are dropped in reads of 65536 and 34464 bytes,
  // and the framed "{}" after them is still read.
  EXPECT_EQ(letti(messaggio(grande) + messaggio("{}"), 1000), (std::vector<std::string>{"!troppo", "{}", "!fine"}));
  // At the limit it is taken.
  EXPECT_EQ(letti(messaggio(std::string(1000, 'y')), 1000), (std::vector<std::string>{std::string(1000, 'y'), "!fine"}));
}

// Bytes served in small pieces, as a pipe gives them; a read past them is
// what would wait for the client's next message.
class a_pezzi : public std::streambuf {
 public:
  explicit a_pezzi(std::string dati) : dati_(std::move(dati)) {}
  bool chiesto_oltre = false;

 protected:
  // Hands out at most 1000 bytes per refill. It records any refill asked for once every byte is
  // given, which is what a read past the body would do.
  int_type underflow() override {
    if (letti_ == dati_.size()) {
      chiesto_oltre = true;
      return traits_type::eof();
    }
    const std::size_t n = std::min<std::size_t>(1000, dati_.size() - letti_);
    setg(dati_.data() + letti_, dati_.data() + letti_, dati_.data() + letti_ + n);
    letti_ += n;
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string dati_;
  std::size_t letti_ = 0;
};

TEST(trasporto, UnMessaggioNonAttendeNullaOltreIlSuoCorpo) {
  for (const std::size_t n : {std::size_t{500}, std::size_t{200000}}) {
    a_pezzi b(messaggio(std::string(n, 'x')));
    std::istream in(&b);
    std::ostringstream out;
    trasporto t(in, out, 1000);
    const std::optional<messaggio_letto> m = t.leggi();
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->t, n > 1000 ? messaggio_letto::tipo::troppo_grande : messaggio_letto::tipo::corpo);
    // Both the 500-byte body, taken, and the 200000-byte one, dropped, must be consumed exactly,
    // with no read beyond them.
    EXPECT_FALSE(b.chiesto_oltre) << n;
  }
}

TEST(trasporto, IMessaggiDaPiùFiliEsconoInteriEInOrdinePerFilo) {
  std::istringstream in;
  std::ostringstream out;
  {
    trasporto t(in, out);
    std::vector<std::thread> fili;
    for (int f = 0; f < 4; ++f) {
      fili.emplace_back([&t, f] {
        for (int i = 0; i < 200; ++i) t.scrivi("{\"f\":" + std::to_string(f) + ",\"i\":" + std::to_string(i) + "}");
      });
    }
    for (std::thread& x : fili) x.join();
  }  // the writer writes what is queued before it stops
  // The writer drained its queue when t was destroyed at the end of the block, so the output holds
  // all 800 frames; a second transport reads them back.
  std::istringstream indietro(out.str());
  std::ostringstream nulla;
  trasporto r(indietro, nulla);
  int successivo[4] = {0, 0, 0, 0};
  int n = 0;
  while (const std::optional<messaggio_letto> m = r.leggi()) {
    ASSERT_EQ(m->t, messaggio_letto::tipo::corpo);
    // The thread's digit sits at index 5, just after `{"f":`. Each thread's counter must come up
    // in order, 0 to 199.
    const int f = m->corpo[5] - '0';
    EXPECT_EQ(m->corpo, "{\"f\":" + std::to_string(f) + ",\"i\":" + std::to_string(successivo[f]++) + "}");
    ++n;
  }
  EXPECT_EQ(n, 800);
}

}  // namespace
}  // namespace scenario::lsp
