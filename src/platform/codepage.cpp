/*
 * Converts between UTF-16 text and code page 932 through iconv, and checks bytes for ASCII and
 * strict UTF-8. Pure ASCII takes a shortcut without iconv. Other text runs through a per-thread
 * descriptor, reset before each conversion, into a growing buffer. Where iconv stops at a
 * character it can't convert, the loops write a replacement, step over it and go on, so bad input
 * shortens nothing after it.
 */
#include "platform/codepage.h"

#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <utility>

namespace kiv {
namespace {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// The byte order is named outright because plain "UTF-16" makes glibc's iconv write a byte order
// mark in front.
constexpr const char* kHostUtf16 = "UTF-16LE";
#else
constexpr const char* kHostUtf16 = "UTF-16BE";
#endif
// glibc's SHIFT_JIS would turn 0x5C into ¥ and 0x817C into U+2212.
constexpr const char* kCp932 = "CP932";

constexpr char16_t kReplacement = 0xFFFD;

// An iconv descriptor opened once per direction and thread.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (IsOpen()) iconv_close(cd_);
  }
  // A copy would close the same descriptor a second time.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool IsOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // The descriptor in its initial state (an earlier call may have stopped half-way).
  iconv_t Fresh() {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    return cd_;
  }

 private:
  iconv_t cd_;
};

// One per thread, since a descriptor carries conversion state and can't be shared between running
// conversions.
Converter& Encoder() {
  thread_local Converter c(kCp932, kHostUtf16);
  return c;
}
Converter& Decoder() {
  thread_local Converter c(kHostUtf16, kCp932);
  return c;
}

// The gap between the two ranges, 0xA0 to 0xDF, holds the single-byte half-width katakana, which
// must not swallow the byte after them.
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

bool IsAsciiText(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0x80) return false;
  return true;
}

// Output buffer of an iconv run that grows when the converter asks for room.
struct Sink {
  QByteArray buf;
  char* at;
  size_t left;
  explicit Sink(qsizetype size) : buf(size, Qt::Uninitialized), at(buf.data()), left(size_t(size)) {}
  // Resizing may move the buffer, so the write position is kept as an offset and rebuilt. A full
  // buffer of 4 bytes grows to 4 * 2 + 16 = 24, with 20 left; the 16 makes even an empty one grow.
  void Grow() {
    qsizetype used = at - buf.data();
    qsizetype bigger = buf.size() * 2 + 16;
    buf.resize(bigger);
    at = buf.data() + used;
    left = size_t(bigger - used);
  }
  void Put(const void* data, size_t n) {
    while (left < n) Grow();
    std::memcpy(at, data, n);
    at += n;
    left -= n;
  }
  // Cuts off the unused tail and moves the buffer out, so the sink must not be written to
  // afterwards.
  QByteArray Take() {
    buf.truncate(at - buf.data());
    return std::move(buf);
  }
};

// Characters outside ASCII when no converter could be opened: each becomes "?".
QByteArray EncodeAsciiOnly(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t u = text[i].unicode();
    // A surrogate pair is one character and gives one "?", as in ToCp932.
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    out.append(u < 0x80 ? char(u) : '?');
  }
  return out;
}

}  // namespace

bool IsAscii(QByteArrayView bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The lead byte sets the length and narrows the second byte's range, which is enough to rule out
// the forbidden forms: E0 80 80 fails because 0x80 is below 0xA0. The remaining bytes need just
// the 10xxxxxx pattern.
bool IsValidUtf8(QByteArrayView bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    unsigned char b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    int extra;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2;
      if (b == 0xE0) lo = 0xA0;       // overlong
      else if (b == 0xED) hi = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3;
      if (b == 0xF0) lo = 0x90;       // overlong
      else if (b == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
      return false;
    }
    // Must come before the reads below: E3 81 at the end of the input has i + 2 equal to n and is
    // refused.
    if (i + extra >= n) return false;  // cut short
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (int k = 2; k <= extra; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

QByteArray ToCp932(const QString& text) {
  if (IsAsciiText(text)) return text.toLatin1();
  Converter& conv = Encoder();
  if (!conv.IsOpen()) return EncodeAsciiOnly(text);
  iconv_t cd = conv.Fresh();

  const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
  const qsizetype count = text.size();
  char* in = const_cast<char*>(reinterpret_cast<const char*>(units));
  size_t inLeft = size_t(count) * 2;
  Sink out(count * 2);  // two bytes per unit at most
  while (inLeft > 0) {
    // On failure iconv leaves `in` at the character it stopped at and keeps the output so far, so
    // both cases below can simply carry on from there.
    if (iconv(cd, &in, &inLeft, &out.at, &out.left) != size_t(-1)) break;
    if (errno == E2BIG) {
      out.Grow();
      continue;
    }
    // EILSEQ or EINVAL: the character at `in` has no byte form (or is half a pair).
    qsizetype at = (in - reinterpret_cast<const char*>(units)) / 2;
    qsizetype width = 1;
    // For "a", an emoji and "b", iconv stops at unit 1; the pair is skipped as two units for one
    // "?", giving "a?b". A lone surrogate is skipped as one.
    if (QChar::isHighSurrogate(units[at]) && at + 1 < count && QChar::isLowSurrogate(units[at + 1])) width = 2;
    out.Put("?", 1);
    in += width * 2;
    inLeft -= size_t(width) * 2;
  }
  return out.Take();
}

QString FromCp932(const QByteArray& bytes) {
  if (IsAscii(bytes)) return QString::fromLatin1(bytes);
  Converter& conv = Decoder();
  const qsizetype count = bytes.size();
  const auto* raw = reinterpret_cast<const unsigned char*>(bytes.constData());
  if (!conv.IsOpen()) {
    QString out;
    out.reserve(count);
    for (qsizetype i = 0; i < count; ++i) out.append(raw[i] < 0x80 ? QChar(raw[i]) : QChar(kReplacement));
    return out;
  }
  iconv_t cd = conv.Fresh();

  char* in = const_cast<char*>(bytes.constData());
  size_t inLeft = size_t(count);
  Sink out(count * 2);  // one UTF-16 unit per byte at most
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &out.at, &out.left) != size_t(-1)) break;
    if (errno == E2BIG) {
      out.Grow();
      continue;
    }
    qsizetype at = in - bytes.constData();
    qsizetype width = 1;
    // 81 20 has no proper trail byte, so 81 alone is replaced and the space after it survives.
    if (IsLeadByte(raw[at]) && at + 1 < count && IsTrailByte(raw[at + 1])) width = 2;
    out.Put(&kReplacement, sizeof kReplacement);
    in += width;
    inLeft -= size_t(width);
  }
  QByteArray units = out.Take();
  // The size is in bytes, two to a unit. QString copies the units, so `units` may end with the
  // function.
  return QString(reinterpret_cast<const QChar*>(units.constData()), units.size() / 2);
}

// Counts a replaced character as the one byte of its "?"; "aあ" gives 3.
int Cp932ByteLength(const QString& text) {
  if (IsAsciiText(text)) return int(text.size());
  return int(ToCp932(text).size());
}

}  // namespace kiv
