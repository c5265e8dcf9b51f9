// ＭＰ３: the MP3 library's file, its information and its tag. タイトル and
// アーティスト read what the library reported at the open, so a title written
// here reads back unchanged until the file is opened again.
#include <algorithm>
#include <climits>

#include "engine/textkit.h"
#include "engine/errors.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "media/mediastate.h"
#include "media/mp3lib.h"
#include "media/player.h"
#include "settings/mediasettings.h"
#include "settings/mediawords.h"

namespace kiv {

namespace {

using O = KivObject*;
using R = const SettingRequest&;

// The position comes back through State's out-parameter. It starts at 0, so 位置 shows 0 if State
// leaves it untouched.
int Seconds() {
  int s = 0;
  Mp3().State(s);
  return s;
}

// Changes one field of the tag record shared through Media() and then writes the whole record to
// the open file's name, so the other fields go out as Mp3TagInfo holds them. The change is a plain
// function pointer: the lambdas passed here can't capture, which is why the request travels as a
// second argument.
void WriteTag(void (*change)(Mp3TagRecord&, R), R r) {
  MediaState& m = Media();
  change(m.Mp3TagInfo, r);
  Mp3().WriteTag(m.Mp3FileName, m.Mp3TagInfo);
}

// The argument is the library's success flag, not a refusal: true passes silently and false raises
// message 403.
void Refused(bool accepted) {
  if (!accepted) RaiseError(403, IconExclamation);
}

int Whole(R r) { return Whole32(r.Number); }

// Maps a mode number to a decode rate: 0 gives 24000 and 1 gives 12000. Another number gives 0,
// which still goes to SetDecodeRate, and its answer decides whether message 403 follows.
int ModeRate(R r) {
  const qint32 n = Whole32(r.Number);
  return n == 0 ? 24000 : n == 1 ? 12000 : 0;
}

// A row holds the word, its access, its reader and its writer, with nullptr for the side the
// access rules out. アルバム, リリース年, ジャンル and コメント read the same record that WriteTag changes, so a
// new value reads back at once.
const SettingRows kMp3Rows = {
    {u"種類", ReadOnly, [](O, R) { return QStringLiteral("MP3"); }, nullptr},
    {u"ファイル名", ReadWrite, [](O, R) { return Media().Mp3FileName; }, [](O, R r) { OpenMp3(r.ValueText); }},
    {u"状態", ReadOnly, [](O, R) { return GetMediaStatus(); }, nullptr},
    {u"位置", ReadWrite, [](O, R) { return QString::number(Seconds()); }, [](O, R r) { Mp3().Seek(Whole(r)); }},
    {u"長さ", ReadOnly, [](O, R) { return QString::number(Media().Mp3OpenInfo.LengthSeconds); }, nullptr},
    {u"秒", ReadOnly, [](O, R) { return QString::number(Media().Mp3OpenInfo.LengthSeconds); }, nullptr},
    {u"現在時間", ReadOnly, [](O, R) { return FormatMinSec(Seconds()); }, nullptr},
    {u"時間", ReadOnly, [](O, R) { return FormatMinSec(Media().Mp3OpenInfo.LengthSeconds); }, nullptr},
    {u"タイトル", ReadWrite, [](O, R) { return Media().Mp3OpenInfo.Title; },
     [](O, R r) { WriteTag([](Mp3TagRecord& t, R v) { t.Title = v.ValueText; }, r); }},
    {u"アーティスト", ReadWrite, [](O, R) { return Media().Mp3OpenInfo.Artist; },
     [](O, R r) { WriteTag([](Mp3TagRecord& t, R v) { t.Artist = v.ValueText; }, r); }},
    {u"アルバム", ReadWrite, [](O, R) { return Media().Mp3TagInfo.Album; },
     [](O, R r) { WriteTag([](Mp3TagRecord& t, R v) { t.Album = v.ValueText; }, r); }},
    {u"リリース年", ReadWrite, [](O, R) { return Media().Mp3TagInfo.Year; },
     [](O, R r) { WriteTag([](Mp3TagRecord& t, R v) { t.Year = NumberText(v.Number); }, r); }},
    {u"ジャンル", ReadWrite, [](O, R) { return QString::number(Media().Mp3TagInfo.Genre); },
     [](O, R r) { WriteTag([](Mp3TagRecord& t, R v) { t.Genre = Whole(v); }, r); }},
    {u"コメント", ReadWrite, [](O, R) { return Media().Mp3TagInfo.Comment; },
     [](O, R r) { WriteTag([](Mp3TagRecord& t, R v) { t.Comment = v.ValueText; }, r); }},
    {u"サンプルレート", ReadOnly, [](O, R) { return QString::number(Media().Mp3OpenInfo.SampleRate); }, nullptr},
    {u"ビットレート", ReadOnly, [](O, R) { return QString::number(Media().Mp3OpenInfo.BitRate); }, nullptr},
    {u"レート", ReadWrite, [](O, R) { return QString::number(Mp3().DecodeRate()); },
     [](O, R r) { Refused(Mp3().SetDecodeRate(Whole(r))); }},
    {u"再生速度", ReadWrite, [](O, R) { return QString::number(Mp3().StepPitch()); },
     [](O, R r) { Refused(Mp3().SetStepPitch(Whole(r), 5)); }},
    {u"ピッチ", ReadWrite, [](O, R) { return QString::number(Mp3().Pitch()); },
     [](O, R r) { Refused(Mp3().SetPitch(Whole(r))); }},
    {u"スピーカ", ReadWrite,
     [](O, R) { return Media().Mp3OpenInfo.Channels == 2 ? QStringLiteral("ステレオ") : QStringLiteral("モノラル"); },
     [](O, R) {}},
    {u"ボリューム左", ReadWrite,
     [](O, R) {
       int l = 0, r = 0;
       Mp3().GetVolume(l, r);
       return QString::number(l);
     },
     [](O, R v) {
       // SetVolume takes both channels, so the current pair is fetched first and the right one
       // handed back. With 40 and 70 set, writing 100 here sends 100 and 70; without the fetch the
       // right channel would drop to 0.
       int l = 0, r = 0;
       Mp3().GetVolume(l, r);
       Mp3().SetVolume(Whole(v), r);
     }},
    {u"ボリューム右", ReadWrite,
     [](O, R) {
       int l = 0, r = 0;
       Mp3().GetVolume(l, r);
       return QString::number(r);
     },
     [](O, R v) {
       // The mirror of ボリューム左: the fetched left value is handed back unchanged.
       int l = 0, r = 0;
       Mp3().GetVolume(l, r);
       Mp3().SetVolume(l, Whole(v));
     }},
    {u"ボリューム", ReadWrite,
     [](O, R) {
       // A write sets both channels alike, but a read shows the left one only, so 40 and 70 read
       // as 40.
       int l = 0, r = 0;
       Mp3().GetVolume(l, r);
       return QString::number(l);
     },
     [](O, R v) { Mp3().SetVolume(Whole(v), Whole(v)); }},
    {u"モード", WriteOnly, nullptr, [](O, R r) { Refused(Mp3().SetDecodeRate(ModeRate(r))); }},
};

}  // namespace

// There is no object to pass on: the rows ignore their object argument and work on Media() and
// Mp3().
int Mp3Setting(int mode, SettingRequest& req, SettingReply& reply) { return MediaWords(kMp3Rows, mode, req, reply); }

}  // namespace kiv
