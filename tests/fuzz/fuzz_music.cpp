// Music text (演奏) performed on a clock of its own: no time passes and no
// sound is made; a performance longer than ten minutes is stopped. However
// it ends, no note may be left sounding.
#include <QSet>
#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"
#include "fuzzhost.h"
#include "media/musictext.h"

namespace {

class VirtualClock : public kiv::MusicClock {
 public:
  qint64 NowMs() override { return now; }
  void Sleep(int ms) override { now += ms; }
  void Pump() override {
    if (now > 10 * 60 * 1000) kiv::Music().StopRequested = true;
  }
  qint64 now = 0;
};

// The notes a stream of short messages leaves sounding, as channel × 256 + note.
struct Sounding {
  QSet<int> notes;
  void Take(quint32 m) {
    const int channel = m & 0x0F, kind = m & 0xF0, note = (m >> 8) & 0x7F, velocity = (m >> 16) & 0x7F;
    if (kind == 0x90 && velocity > 0) notes.insert(channel * 256 + note);
    else if (kind == 0x80 || kind == 0x90) notes.remove(channel * 256 + note);
    else if (kind == 0xB0 && note == 123)
      for (int n = 0; n < 128; ++n) notes.remove(channel * 256 + n);
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzhost::Start(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(fuzzhost::Bytes(data, size));
  VirtualClock clock;
  Sounding sounding;
  kiv::Music() = kiv::MusicState();
  kiv::MusicPerformer performer(clock, [&sounding](quint32 m) { sounding.Take(m); }, 120, 1);
  // a failing token fails the statement, as in a run
  kiv::SkipFailure([&] { performer.Perform(text.trimmed()); });
  if (!sounding.notes.isEmpty()) {
    std::fprintf(stderr, "notes left sounding after the performance: %lld\n", qlonglong(sounding.notes.size()));
    std::abort();
  }
  return 0;
}
