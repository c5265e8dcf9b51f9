// The media objects' words. They keep nothing of their own: they read and
// change the one media of the player, through the interpreter under its alias.
#include "settings/mediasettings.h"

#include <algorithm>
#include <climits>

#include "engine/core.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "media/mci.h"
#include "media/mediastate.h"
#include "settings/mediawords.h"

namespace kiv {

namespace {

using O = KivObject*;
using R = const SettingRequest&;

QString Status(O, R) { return GetMediaStatus(); }
// Gives a word a write that is accepted without effect, so a program may assign to it and no wrong
// direction is reported.
void Nothing(O, R) {}
QString Reply(const char* command) { return MciCommand(QLatin1String(command)); }
// A reply that is not a number, such as an empty one, counts as 0.
double ReplyNumber(const char* command) { return Reply(command).toDouble(); }
// Rounds to whole seconds with halves to the even number: 61500 ms is 61.5 and becomes 62 seconds,
// while 2500 ms becomes 2.
QString MinSecOfMs(double ms) { return FormatMinSec(qint64(RoundHalfEven(ms / 1000))); }

// --- ＣＤ: positions in tracks, minutes, seconds and frames
QString CdPosition() { return Reply("status cdaudio position"); }

// The words cut fixed places out of the position text. From "02:01:30:10", left(2) is track "02"
// and mid(3, 5) is the time "01:30". Writing 現在時間 as "00:45" puts the current "02:" in front, so
// play starts within the same track.
const SettingRows kCdRows = {
    {u"種類", ReadOnly, [](O, R) { return QStringLiteral("CD"); }, nullptr},
    {u"状態", ReadOnly, Status, nullptr},
    {u"現在時間", ReadWrite, [](O, R) { return CdPosition().mid(3, 5); },
     [](O, R r) { MciSend(QStringLiteral("play cdaudio from ") + CdPosition().left(3) + r.RawText); }},
    {u"時間", ReadOnly,
     [](O, R) { return MciCommand(QStringLiteral("status cdaudio length track ") + CdPosition().left(2)).mid(3, 5); },
     nullptr},
    {u"総時間", ReadOnly, [](O, R) { return Reply("status cdaudio length").left(5); }, nullptr},
    {u"トラック数", ReadOnly, [](O, R) { return Reply("status cdaudio number of tracks"); }, nullptr},
    {u"現在トラック", ReadWrite, [](O, R) { return CdPosition().left(2); },
     [](O, R r) {
       // Play starts at the beginning of the track: 3 gives "3:00:00:00", with minutes, seconds
       // and frames at zero.
       MciSend(QStringLiteral("play cdaudio from %1:00:00:00").arg(Whole32(ToNumber(r.RawText))));
     }},
};

// --- ＭＩＤＩ: 位置 and 長さ in tenths of a second
const SettingRows kMidiRows = {
    {u"種類", ReadOnly, [](O, R) { return QStringLiteral("MIDI"); }, nullptr},
    {u"状態", ReadOnly, Status, nullptr},
    {u"位置", ReadWrite, [](O, R) { return NumberText(ReplyNumber("status kivmedia position") / 100); },
     [](O, R r) {
       // Playing is stopped before it starts again at the new place.
       MciCommand(QStringLiteral("stop kivmedia"));
       // The value is in tenths of a second and the command takes milliseconds: 25 becomes 2500,
       // which reads back as 25. The product is taken in 64 bits, so a large number does not
       // overflow in the multiplication.
       MciCommand(QStringLiteral("play kivmedia from %1").arg(qint64(Whole32(ToNumber(EvalValue(r.RawText)))) * 100));
     }},
    {u"長さ", ReadOnly, [](O, R) { return NumberText(ReplyNumber("status kivmedia length") / 100); }, nullptr},
    {u"時間", ReadOnly, [](O, R) { return MinSecOfMs(ReplyNumber("status kivmedia length")); }, nullptr},
    {u"現在時間", ReadOnly, [](O, R) { return MinSecOfMs(ReplyNumber("status kivmedia position")); }, nullptr},
    {u"タイトル", ReadOnly, [](O, R) { return Media().MidiTitle; }, nullptr},
};

// --- ビデオ, 動画: seconds; writes of the words that only tell change nothing
const SettingRows kMciRows = {
    {u"種類", ReadOnly,
     [](O, R) {
       // MediaSetting also sends MediaMp3Mci here, and that kind reads as その他.
       const int kind = Media().MediaKind;
       return kind == MediaWave ? QStringLiteral("WAVE") : kind == MediaVideo ? QStringLiteral("動画") : QStringLiteral("その他");
     },
     nullptr},
    {u"状態", ReadWrite, Status, Nothing},
    {u"位置", ReadWrite, [](O, R) { return NumberText(ReplyNumber("status kivmedia position") / 1000); },
     [](O, R r) {
       // The wait flag makes the stop finish before the play command is sent.
       MciCommand(QStringLiteral("stop kivmedia wait"));
       // Here the unit is whole seconds, so 12 becomes 12000 ms, whereas 位置 of MIDI multiplies by
       // 100.
       MciCommand(QStringLiteral("play kivmedia from %1").arg(qint64(Whole32(ToNumber(EvalValue(r.RawText)))) * 1000));
     }},
    {u"長さ", ReadWrite, [](O, R) { return NumberText(ReplyNumber("status kivmedia length") / 1000); }, Nothing},
    {u"現在時間", ReadWrite, [](O, R) { return MinSecOfMs(ReplyNumber("status kivmedia position")); }, Nothing},
    {u"時間", ReadWrite, [](O, R) { return MinSecOfMs(ReplyNumber("status kivmedia length")); }, Nothing},
    {u"音量", ReadWrite, [](O, R) { return Reply("status kivmedia volume"); },
     [](O, R r) {
       // Values outside 0 to 1000 are moved to the nearer end rather than refused: 1500 sets 1000
       // and -5 sets 0.
       MciCommand(QStringLiteral("setaudio kivmedia volume to %1").arg(std::clamp<qint64>(Whole32(r.Number), 0, 1000)));
     }},
    {u"再生速度", ReadWrite, [](O, R) { return NumberText(ReplyNumber("status kivmedia speed") / 1000); },
     [](O, R r) { MciCommand(QStringLiteral("setaudio kivmedia speed %1").arg(Whole32(r.Number * 1000))); }},
    {u"タイトル", ReadWrite, [](O, R) { return QString(); }, Nothing},
};

// --- メディア while nothing plays, or music text
const SettingRows kIdleRows = {
    {u"種類", ReadOnly, [](O, R) { return QString(); }, nullptr},
    {u"状態", ReadOnly, [](O, R) { return QStringLiteral("停止中"); }, nullptr},
    {u"VBMP3使用", ReadWrite, [](O, R) { return QString(Media().Mp3LibraryOff ? u'0' : u'1'); },
     [](O, R r) { Media().Mp3LibraryOff = r.Number == 0; }},
};

}  // namespace

int MediaWords(SettingRows rows, int mode, SettingRequest& req, SettingReply& reply) {
  // The object is null because these rows work on the one shared player; their functions leave
  // that parameter unnamed and unused.
  if (RunSettingRows(rows, mode, nullptr, req, reply)) return 0;
  RaiseError(102, IconExclamation, req.Name);
  return -1;
}

int MediaSetting(int mode, SettingRequest& req, SettingReply& reply) {
  // The kind is read at each call, so the words メディア understands change with what is playing. A
  // word of one kind, such as トラック数 of a CD, is unknown under another unless its table has it too.
  switch (Media().MediaKind) {
    case MediaCd: return CdSetting(mode, req, reply);
    case MediaMidi: return MidiSetting(mode, req, reply);
    case MediaVideo:
    case MediaMp3Mci:
    case MediaWave: return MciMediaSetting(mode, req, reply);
    case MediaMp3Library: return Mp3Setting(mode, req, reply);
  }
  // The switch has no default: any kind without a case arrives here and gets the idle words, where
  // 種類 is empty and 状態 is 停止中.
  return MediaWords(kIdleRows, mode, req, reply);
}
int MidiSetting(int mode, SettingRequest& req, SettingReply& reply) { return MediaWords(kMidiRows, mode, req, reply); }
int CdSetting(int mode, SettingRequest& req, SettingReply& reply) { return MediaWords(kCdRows, mode, req, reply); }
// Serves wave, video and MCI-played MP3 alike; only 種類 tells them apart.
int MciMediaSetting(int mode, SettingRequest& req, SettingReply& reply) {
  return MediaWords(kMciRows, mode, req, reply);
}

}  // namespace kiv
