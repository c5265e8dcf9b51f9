// The music-text performer on a clock driven by hand: every message it sends,
// with the time it was sent.
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "headless_fixture.h"
#include "media/musictext.h"

using namespace kiv;

namespace {

// Time moves only when Sleep is called, so a run takes no real waiting and its send times are
// exact. Pump lets a test act in the middle of a performance, as a program's event handlers would.
class HandClock : public MusicClock {
 public:
  qint64 now = 0;
  std::function<void(qint64)> onPump;  // called with the time of each pass
  qint64 NowMs() override { return now; }
  void Sleep(int ms) override { now += ms; }
  void Pump() override {
    if (onPump) onPump(now);
  }
};

struct Sent {
  qint64 at;
  QString hex;
};

// The status is the lowest byte of the message: 0x7F3C90 reads 90 3C 7F. Program change and
// channel pressure have one data byte, so only two bytes are shown. The mask drops the channel, so
// C9 counts as C0 does.
QString Hex(quint32 m) {
  const int kind = m & 0xF0;
  const int bytes = (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
  QStringList parts;
  for (int i = 0; i < bytes; ++i) parts << QStringLiteral("%1").arg((m >> (8 * i)) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
  return parts.join(u' ');
}

class MusicTextTest : public HeadlessEngineTest {
 protected:
  // The base fixture is set up first because the lines after it use the engine. MusicState is
  // global and is replaced so that nothing from an earlier test remains.
  void SetUp() override {
    HeadlessEngineTest::SetUp();
    KIV().ErrorMode = 2;  // messages are kept, not shown
    KIV().StopFlag = false;
    Music() = MusicState();
  }
  void TearDown() override {
    Music() = MusicState();
    KIV().StopFlag = false;
    HeadlessEngineTest::TearDown();
  }
  // Plays the text at the tempo; the messages sent and the time it ended.
  QVector<Sent> Play(const QString& text, int tempo = 120) {
    QVector<Sent> sent;
    // Clock and music state start afresh on each call, so times from several calls can be compared
    // with the same numbers. StopFlag is not reset here, only in SetUp and TearDown.
    clock.now = 0;
    Music() = MusicState();
    // The callback reads the clock at the moment of sending, which gives each message its time.
    MusicPerformer p(clock, [&](quint32 m) { sent.append({clock.now, Hex(m)}); }, tempo, 1);
    Music().Playing = true;
    p.Perform(text);
    Music().Playing = false;
    endedAt = clock.now;
    return sent;
  }
  static QStringList Hexes(const QVector<Sent>& sent) {
    QStringList out;
    for (const Sent& s : sent) out << s.hex;
    return out;
  }
  // The time is that of the first match; -1 means it was never sent, which no expected time
  // equals.
  static qint64 TimeOf(const QVector<Sent>& sent, const QString& hex) {
    for (const Sent& s : sent)
      if (s.hex == hex) return s.at;
    return -1;
  }
  HandClock clock;
  qint64 endedAt = 0;
};

// a length past every number fails the statement; the note of the other track is switched off
TEST_F(MusicTextTest, ATokenThatFailsLeavesNoNoteSounding) {
  QStringList sent;
  // The performer is built here and not through Play, because Perform fails and the messages sent
  // up to then must still be seen. Channel 1 got its program change but no note, so only channel 0
  // gets a note-off and the closing B0 7B.
  MusicPerformer p(clock, [&](quint32 m) { sent << Hex(m); }, 120, 1);
  EXPECT_FALSE(SkipFailure([&] { p.Perform(QStringLiteral("ド4,ソ2E555")); }));
  EXPECT_EQ(sent, QStringList({"C0 01", "C1 01", "90 3C 7F", "80 3C 00", "B0 7B 00"}));
}

TEST_F(MusicTextTest, NotesInOrderWithTheirLengths) {
  const QVector<Sent> sent = Play(QStringLiteral("ド4 レ4 ミ2"));
  EXPECT_EQ(Hexes(sent), QStringList({"C0 01", "90 3C 7F", "80 3C 00", "90 3E 7F", "80 3E 00", "90 40 7F", "80 40 00",
                                      "B0 7B 00"}));
  // A quarter at 120 bpm lasts 500 ms, and passes are 10 ms apart. The second note runs from 510
  // to 1010, and the half note starts at 1020 and ends at 2020.
  EXPECT_EQ(TimeOf(sent, "80 3C 00"), 500);
  EXPECT_EQ(TimeOf(sent, "90 3E 7F"), 510);  // the next token comes with the next pass
  EXPECT_EQ(TimeOf(sent, "80 3E 00"), 1010);
  EXPECT_EQ(TimeOf(sent, "80 40 00"), 2020);
  EXPECT_LE(endedAt, 2050);  // one pass after the last note's end
}

// Values are clamped to what MIDI can carry: channel 20 becomes 15 and -3 becomes 0, program 300
// and volume 200 become 127. Six octaves down from note 60 would be -12 and gives 0; five up from
// 71 would be 131 and gives 127.
TEST_F(MusicTextTest, TokensAndWhatTheySend) {
  // The closing message 7B is controller 123, all notes off. It goes only to channels that sounded
  // a note, so a lone rest sends just the program change. The row of seven tracks expects messages
  // for six, so the seventh is dropped.
  struct Case {
    const char* text;
    QStringList sent;
  } cases[] = {
      {"＠9 ＃10 ド", {"C0 01", "C9 0A", "99 3C 7F", "89 3C 00", "B9 7B 00"}},
      {"＠20 ド", {"C0 01", "9F 3C 7F", "8F 3C 00", "BF 7B 00"}},
      {"＠-3 ＃300 ド", {"C0 01", "C0 7F", "90 3C 7F", "80 3C 00", "B0 7B 00"}},
      {"音量200 ド", {"C0 01", "90 3C 7F", "80 3C 00", "B0 7B 00"}},
      {"音量６４ ド", {"C0 01", "90 3C 40", "80 3C 00", "B0 7B 00"}},
      {"上 ド", {"C0 01", "90 48 7F", "80 48 00", "B0 7B 00"}},
      {"下 下 ラ", {"C0 01", "90 2D 7F", "80 2D 00", "B0 7B 00"}},
      {"下 下 下 下 下 下 ド", {"C0 01", "90 00 7F", "80 00 00", "B0 7B 00"}},
      {"上 上 上 上 上 シ", {"C0 01", "90 7F 7F", "80 7F 00", "B0 7B 00"}},
      {"ド＃ レｂ8", {"C0 01", "90 3D 7F", "80 3D 00", "90 3D 7F", "80 3D 00", "B0 7B 00"}},
      {"ファ ふぁ F Ｇ ａ", {"C0 01", "90 41 7F", "80 41 00", "90 41 7F", "80 41 00", "90 41 7F", "80 41 00",
                          "90 43 7F", "80 43 00", "90 45 7F", "80 45 00", "B0 7B 00"}},
      {"（ド ミ ソ）2", {"C0 01", "90 3C 7F", "90 40 7F", "90 43 7F", "80 3C 00", "80 40 00", "80 43 00", "B0 7B 00"}},
      {"（ド）2 休み レ", {"C0 01", "90 3C 7F", "80 3C 00", "90 3E 7F", "80 3E 00", "B0 7B 00"}},
      {"ド4,ミ4,ソ4", {"C0 01", "C1 01", "C2 01", "90 3C 7F", "91 40 7F", "92 43 7F", "80 3C 00", "81 40 00",
                       "82 43 00", "B0 7B 00", "B1 7B 00", "B2 7B 00"}},
      {"ド,ド,ド,ド,ド,ド,ド", {"C0 01", "C1 01", "C2 01", "C3 01", "C4 01", "C5 01", "90 3C 7F", "91 3C 7F",
                              "92 3C 7F", "93 3C 7F", "94 3C 7F", "95 3C 7F", "80 3C 00", "81 3C 00", "82 3C 00",
                              "83 3C 00", "84 3C 00", "85 3C 00", "B0 7B 00", "B1 7B 00", "B2 7B 00", "B3 7B 00",
                              "B4 7B 00", "B5 7B 00"}},
      {"休み4", {"C0 01"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Hexes(Play(QString::fromUtf8(c.text))), c.sent) << c.text;
}

TEST_F(MusicTextTest, LengthsDotsTiesAndGroups) {
  // Notes end at the first 10 ms pass at or after their due time: a sixteenth is 125 ms and ends
  // at 130. In the group each note has a third of 500 ms, about 166.7, so the first ends at 170;
  // the next starts at 180, is due at 346.7 and ends at 350.
  struct Case {
    const char* text;
    QVector<qint64> offs;  // times of the note-offs
  } cases[] = {
      {"ド4.", {750}},
      {"ド4＾8", {750}},
      {"ド4^8", {750}},
      {"ド１６", {130}},                      // 0.125 s, to the next pass
      {"ド8 レ ミ", {250, 510, 770}},        // the length written last stays
      {"ド32. レ1", {100, 2110}},            // 0.1875 beat ends at the first pass after it
      {"休み4 ド", {1010}},
      {"｛ド レ ミ｝4", {170, 350, 530}},     // 1/6 s each, to the next pass
      {"｛ド｝4 レ", {500, 1010}},
      {"ド3 レ", {0, 10}},                   // a length outside the table has none
  };
  for (const Case& c : cases) {
    const QVector<Sent> sent = Play(QString::fromUtf8(c.text));
    QVector<qint64> offs;
    for (const Sent& s : sent)
      if (s.hex.startsWith(u'8')) offs << s.at;
    EXPECT_EQ(offs, c.offs) << c.text;
  }
  // At half the tempo the same quarter takes twice as long.
  EXPECT_EQ(TimeOf(Play(QStringLiteral("ド4"), 60), "80 3C 00"), 1000);
}

TEST_F(MusicTextTest, TheLongestTrackLeadsAndTheOthersAreCut) {
  // The first track has eight beats and the second five, yet the second leads, so the longest
  // track is not the one that lasts longest. The leader's five quarters with four 10 ms gaps end
  // at 2540.
  const QVector<Sent> sent = Play(QStringLiteral("ド1 レ1,ミ4 ファ4 ソ4 ラ4 シ4"));
  // the leader's last note ends near 2.5 s; the first track's second whole note is cut there
  EXPECT_EQ(TimeOf(sent, "81 47 00"), 2540);
  EXPECT_EQ(TimeOf(sent, "80 3E 00"), 2560);
  EXPECT_EQ(endedAt, 2560);
  // The cut note gets its own note-off before the closing message of either channel.
  EXPECT_EQ(Hexes(sent).mid(Hexes(sent).size() - 3), QStringList({"80 3E 00", "B0 7B 00", "B1 7B 00"}));
}

TEST_F(MusicTextTest, MessagesAndTheTrackGoesOn) {
  KIVEngine& e = KIV();
  struct Case {
    const char* text;
    const char* message;
    QStringList sent;
  } cases[] = {
      {"ド4 ペ4 ミ4", "正しくない音階が入力されています。\r\nペ4", {"C0 01", "90 3C 7F", "80 3C 00", "90 40 7F", "80 40 00", "B0 7B 00"}},
      {"ペ＃", "正しくない音階が入力されています。\r\nペ＃", {"C0 01"}},
      {"（ド ミ", "）がありません。\r\n（ド", {"C0 01", "90 40 7F", "80 40 00", "B0 7B 00"}},
      {"｛ド ミ", "｝がありません。\r\n｛ド", {"C0 01", "90 40 7F", "80 40 00", "B0 7B 00"}},
  };
  for (const Case& c : cases) {
    // Text and number are cleared for each row so that the last row's message can't pass for this
    // one. A message holds its text, a line break and the token at fault. Only that token is lost:
    // after an unclosed （ド the ミ still sounds.
    e.LastErrorText.clear();
    e.LastErrorNumber = 0;
    EXPECT_EQ(Hexes(Play(QString::fromUtf8(c.text))), c.sent) << c.text;
    EXPECT_EQ(e.LastErrorText, QString::fromUtf8(c.message)) << c.text;
    EXPECT_EQ(e.LastErrorNumber, kMusicMessageNumber) << c.text;
  }
}

TEST_F(MusicTextTest, StopAndPauseFromTheProgramsEvents) {
  // Passes fall on multiples of 10 ms, so comparing for equality is enough to hit one. The stop
  // takes effect a pass later, at 310, and the second note never starts.
  clock.onPump = [](qint64 now) {
    if (now == 300) StopMusic();
  };
  QVector<Sent> sent = Play(QStringLiteral("ド1 レ1"));
  EXPECT_EQ(Hexes(sent), QStringList({"C0 01", "90 3C 7F", "80 3C 00", "B0 7B 00"}));
  EXPECT_EQ(TimeOf(sent, "80 3C 00"), 310);

  // The pause does not lengthen the note: it was due at 500, so it ends at the first pass after
  // the resume at 1200.
  clock.onPump = [](qint64 now) {
    if (now == 200) PauseMusic(true);
    if (now == 1200) PauseMusic(false);
  };
  sent = Play(QStringLiteral("ド4 レ4"));
  EXPECT_EQ(TimeOf(sent, "80 3C 00"), 1210);  // held while paused, then ended at the next pass
  EXPECT_EQ(TimeOf(sent, "90 3E 7F"), 1220);

  // The engine's stop flag ends the performance just as StopMusic does. This case comes last
  // because Play leaves the flag raised.
  clock.onPump = [](qint64 now) {
    if (now == 100) KIV().StopFlag = true;
  };
  sent = Play(QStringLiteral("ド1"));
  EXPECT_EQ(TimeOf(sent, "80 3C 00"), 110);
}

}  // namespace
