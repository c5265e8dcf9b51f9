/*
 * Interprets media command strings and keeps the open devices in one table under their aliases.
 * MciExecute splits a string into words, handles open and close itself, and for the other verbs
 * finds the device and passes it to OnDevice, whose helpers check the remaining words before
 * calling the device. Both open strings and direct requests end in MciOpen, so the type and alias
 * checks are made in one place. Results travel as error numbers with 0 for success; MciCommand
 * turns the others into a message, while MciSend just returns them. A device has to be opened
 * before another verb can reach it.
 */
#include "media/mci.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <map>
#include <memory>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "media/devices/qtdevice.h"
#include "media/devices/sequencer.h"
#include "media/mediastate.h"
#include "window/kivobject.h"

namespace kiv {

struct MciTable {
  // The table owns the devices: erasing an entry destroys its device, and pointers got from
  // MciDeviceOf end with it.
  std::map<QString, std::unique_ptr<MciDevice>> devices;  // by alias, lower case
};

namespace {

MciTable& Table() {
  // Taken by reference, so the table made on first use is stored in the shared state and found
  // again by the next call.
  auto& t = Media().Devices;
  if (!t) t = std::make_shared<MciTable>();
  return *t;
}

// Storing, finding and erasing must all go through this key, or an alias written in another case
// would miss its device.
QString AliasKey(const QString& alias) { return alias.toLower(); }

// The words of a command; a double-quoted name is one word, without its quotes.
QStringList Words(const QString& command) {
  QStringList words;
  QString word;
  // The flag any tells an empty quoted word from no word at all: play "" gives two words, the
  // second empty, while a run of blanks gives none. A quote that is not closed takes the rest of
  // the command into its word.
  bool quoted = false, any = false;
  for (QChar c : command) {
    if (c == u'"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u3000')) {
      if (any) words << word;
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words << word;
  return words;
}

bool Is(const QString& word, const char* keyword) { return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0; }

bool WholeNumber(const QString& text, qint64& n) {
  bool ok = false;
  // On failure n is overwritten with 0, so the result has to be tested before n is used. Trailing
  // letters, as in 12ms, and overflow count as failure.
  n = text.toLongLong(&ok);
  return ok;
}

// The object whose handle the language sees as this number.
QWidget* WidgetOfHandle(const QString& text) {
  bool ok = false;
  const quint64 id = text.toULongLong(&ok);
  if (!ok || id == 0) return nullptr;
  // Looks through the direct children of the widgets for the object with this number and returns
  // the widget that holds it, not the object.
  for (QWidget* w : QApplication::allWidgets())
    for (KivObject* o : w->findChildren<KivObject*>(Qt::FindDirectChildrenOnly))
      if (o->Id() == id) return w;
  return nullptr;
}

QString DefaultType(const QString& path) {
  const QString ext = ExtensionOf(path);
  if (ext == QStringLiteral("wav")) return QStringLiteral("waveaudio");
  if (ext == QStringLiteral("mid") || ext == QStringLiteral("rmi") || ext == QStringLiteral("rim"))
    return QStringLiteral("sequencer");
  // Unknown extensions, and paths with none, end here, so MciOpen tries them with the Qt device.
  return QStringLiteral("mpegvideo");
}

int OpenFromWords(const QStringList& w) {
  if (w.size() < 2) return MciMissingParameter;
  MciOpenRequest r;
  r.path = w[1];
  // A keyword in last place has no value, passes by its own branch and ends as MciBadParameter, as
  // in "open a.wav alias". The type is lower-cased because MciOpen compares it exactly; the alias
  // stays as written, since AliasKey folds it later. The value of style is skipped.
  for (qsizetype i = 2; i < w.size(); ++i) {
    const bool hasValue = i + 1 < w.size();
    if (Is(w[i], "type") && hasValue) r.type = w[++i].toLower();
    else if (Is(w[i], "alias") && hasValue) r.alias = w[++i];
    else if (Is(w[i], "parent") && hasValue) {
      r.parent = WidgetOfHandle(w[++i]);
      if (!r.parent) return MciBadParameter;
    } else if (Is(w[i], "style") && hasValue) ++i;
    else if (!Is(w[i], "wait") && !Is(w[i], "shareable")) return MciBadParameter;
  }
  return MciOpen(r);
}

int PlayFromWords(MciDevice& d, const QStringList& w) {
  // -1 stands for a position that was not given. It cannot be mistaken for a written one, because
  // negative numbers are refused below.
  qint64 from = -1, to = -1;
  bool wait = false;
  for (qsizetype i = 2; i < w.size(); ++i) {
    if (Is(w[i], "from") && i + 1 < w.size()) {
      if (!WholeNumber(w[++i], from) || from < 0) return MciBadParameter;
    } else if (Is(w[i], "to") && i + 1 < w.size()) {
      if (!WholeNumber(w[++i], to) || to < 0) return MciBadParameter;
    } else if (Is(w[i], "wait")) wait = true;
    else if (!Is(w[i], "notify")) return MciBadParameter;
  }
  const qint64 length = d.LengthMs();
  // The end itself is allowed: with a length of 5000, "to 5000" passes and "to 5001" is out of
  // range.
  if ((from >= 0 && from > length) || (to >= 0 && to > length)) return MciOutOfRange;
  if (const int e = d.Play(from, to)) return e;
  if (!wait) return MciOk;
  // Messages are pumped so that the program keeps responding and StopFlag can be set during the
  // wait. A pause or a stop ends the wait as well, because the mode is then no longer Playing; the
  // sleep keeps the loop from using a whole processor.
  while (d.Mode() == MciMode::Playing && !KIV().StopFlag) {
    PumpMessages();
    QThread::msleep(5);
  }
  return MciOk;
}

int SeekFromWords(MciDevice& d, const QStringList& w) {
  if (w.size() < 3) return MciMissingParameter;
  // "seek a to 1500" has four words. The three-word form without "to" is accepted below for start
  // alone.
  if (Is(w[2], "to") && w.size() == 4) {
    if (Is(w[3], "start")) return d.Seek(0);
    if (Is(w[3], "end")) return d.Seek(d.LengthMs());
    qint64 ms = 0;
    if (!WholeNumber(w[3], ms) || ms < 0) return MciBadParameter;
    if (ms > d.LengthMs()) return MciOutOfRange;
    return d.Seek(ms);
  }
  if (w.size() == 3 && Is(w[2], "start")) return d.Seek(0);
  return MciBadParameter;
}

QString ModeWord(MciMode m) {
  // StatusWord in the media state code compares these exact words, so a change here must be made
  // there too. NotReady leaves the switch and takes the last return.
  switch (m) {
    case MciMode::Playing: return QStringLiteral("playing");
    case MciMode::Paused: return QStringLiteral("paused");
    case MciMode::Stopped: return QStringLiteral("stopped");
    case MciMode::NotReady: break;
  }
  return QStringLiteral("not ready");
}

int StatusFromWords(MciDevice& d, const QStringList& w, QString& reply) {
  // Joining with single blanks lets items of several words match however they were spaced. The
  // exact "length track 1" has to be tested before the prefix "length track ", which would refuse
  // it; any other track number is out of range, as there is one track.
  const QString item = QStringList(w.mid(2)).join(u' ').toLower();
  if (item == QStringLiteral("mode")) reply = ModeWord(d.Mode());
  else if (item == QStringLiteral("position")) reply = QString::number(d.PositionMs());
  else if (item == QStringLiteral("length") || item == QStringLiteral("length track 1"))
    reply = QString::number(d.LengthMs());
  else if (item.startsWith(QStringLiteral("length track "))) return MciOutOfRange;
  else if (item == QStringLiteral("volume")) reply = QString::number(d.Volume());
  else if (item == QStringLiteral("speed")) reply = QString::number(d.Speed());
  else if (item == QStringLiteral("ready")) reply = QStringLiteral("true");
  else if (item == QStringLiteral("number of tracks")) reply = QStringLiteral("1");
  else if (item == QStringLiteral("time format")) reply = QStringLiteral("milliseconds");
  else if (item.isEmpty()) return MciMissingParameter;
  else return MciBadParameter;
  return MciOk;
}

int SetFromWords(const QStringList& w) {
  if (w.size() < 4 || !Is(w[2], "time") || !Is(w[3], "format")) return MciBadParameter;
  // Nothing is stored, because positions are in milliseconds already; the command is accepted so
  // that programs which set the format carry on.
  if (w.size() == 5 && (Is(w[4], "milliseconds") || Is(w[4], "ms"))) return MciOk;
  return MciBadParameter;  // tmsf belongs to the CD, which never opens
}

int SetAudioFromWords(MciDevice& d, const QStringList& w) {
  qint64 n = 0;
  // "setaudio a volume 500" has four words and "setaudio a volume to 500" five. The number is last
  // in both, so w.last() serves for either.
  const bool to = w.size() == 5 && Is(w[3], "to");
  if (w.size() != 4 && !to) return MciBadParameter;
  if (!WholeNumber(w.last(), n)) return MciBadParameter;
  if (Is(w[2], "volume")) {
    // The limits are tested on the 64-bit number, so the casts to int below lose nothing. Volume
    // may be 0, but a speed of 0 is refused.
    if (n < 0 || n > 1000) return MciOutOfRange;
    return d.SetVolume(int(n));
  }
  if (Is(w[2], "speed")) {
    if (n <= 0 || n > 100000) return MciOutOfRange;
    return d.SetSpeed(int(n));
  }
  return MciBadParameter;
}

int PutFromWords(MciDevice& d, const QStringList& w) {
  // Eight words: put, the alias, window, at, then x, y, width and height.
  if (w.size() != 8 || !Is(w[2], "window") || !Is(w[3], "at")) return MciBadParameter;
  qint64 v[4];
  for (int i = 0; i < 4; ++i)
    if (!WholeNumber(w[4 + i], v[i]) || v[i] < -32768 || v[i] > 32767) return MciBadParameter;
  return d.PutWindow(QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3])));
}

int WhereFromWords(MciDevice& d, const QStringList& w, QString& reply) {
  if (w.size() != 3 || !Is(w[2], "source")) return MciBadParameter;
  QSize size;
  if (const int e = d.SourceSize(size)) return e;
  // A source of 320 by 240 answers "0 0 320 240". When the device reports an error, the reply is
  // left untouched.
  reply = QStringLiteral("0 0 %1 %2").arg(size.width()).arg(size.height());
  return MciOk;
}

int Close(const QString& alias) {
  MciTable& t = Table();
  // This word is taken before any lookup, so a device whose alias is "all" cannot be closed alone.
  if (Is(alias, "all")) {
    t.devices.clear();
    return MciOk;
  }
  auto it = t.devices.find(AliasKey(alias));
  if (it == t.devices.end()) return MciNotOpen;
  t.devices.erase(it);
  return MciOk;
}

// The verb must arrive in lower case, as MciExecute passes it. Pause, resume and stop ignore
// further words, which is why "stop kivmedia wait" is accepted.
int OnDevice(MciDevice& d, const QString& verb, const QStringList& w, QString& reply) {
  if (verb == QStringLiteral("play")) return PlayFromWords(d, w);
  if (verb == QStringLiteral("pause")) return d.Pause();
  if (verb == QStringLiteral("resume")) return d.Resume();
  if (verb == QStringLiteral("stop")) return d.Stop();
  if (verb == QStringLiteral("seek")) return SeekFromWords(d, w);
  if (verb == QStringLiteral("status")) return StatusFromWords(d, w, reply);
  if (verb == QStringLiteral("set")) return SetFromWords(w);
  if (verb == QStringLiteral("setaudio")) return SetAudioFromWords(d, w);
  if (verb == QStringLiteral("put")) return PutFromWords(d, w);
  if (verb == QStringLiteral("where")) return WhereFromWords(d, w, reply);
  return MciUnknownCommand;
}

// A new verb needs an entry here as well as a branch in OnDevice; without the entry MciExecute
// refuses it before a device is looked up.
const char* const kDeviceVerbs[] = {"play", "pause", "resume", "stop", "seek", "status", "set", "setaudio", "put", "where"};

}  // namespace

int MciOpen(const MciOpenRequest& request) {
  QString type = request.type.isEmpty() ? DefaultType(request.path) : request.type;
  if (type == QStringLiteral("cdaudio") || Is(request.path, "cdaudio")) return MciNoCdDevice;
  // Without an alias the path takes its place, so after "open a.wav" the device answers to "play
  // a.wav".
  const QString alias = request.alias.isEmpty() ? request.path : request.alias;
  if (alias.isEmpty()) return MciMissingParameter;
  MciTable& t = Table();
  // Tested before the file is opened, so a request for an alias in use leaves the device already
  // there undisturbed.
  if (t.devices.count(AliasKey(alias))) return MciAliasInUse;
  int error = MciOk;
  std::unique_ptr<MciDevice> device;
  if (type == QStringLiteral("sequencer")) device = OpenSequencerDevice(request.path, error);
  else if (type == QStringLiteral("waveaudio") || type == QStringLiteral("mpegvideo") || type == QStringLiteral("mpegaudio") ||
           type == QStringLiteral("avivideo") || type == QStringLiteral("digitalvideo"))
    device = OpenQtDevice(request.path, type, request.parent, error);
  else return MciBadDeviceType;
  // An opener that gives neither a device nor an error still counts as failed; otherwise the
  // caller would read 0 as success.
  if (!device) return error ? error : MciCannotPlay;
  // Stored after opening succeeded, so a failed open leaves no entry and the alias stays free.
  t.devices[AliasKey(alias)] = std::move(device);
  return MciOk;
}

int MciExecute(const QString& command, QString& reply) {
  reply.clear();
  const QStringList w = Words(command);
  if (w.isEmpty()) return MciNoCommand;
  const QString verb = w[0].toLower();
  if (verb == QStringLiteral("open")) return OpenFromWords(w);
  // The verb is judged before the word count, so an unknown verb alone gives MciUnknownCommand and
  // "play" alone gives MciMissingParameter.
  bool deviceVerb = verb == QStringLiteral("close");
  for (const char* v : kDeviceVerbs) deviceVerb = deviceVerb || verb == QLatin1String(v);
  if (!deviceVerb) return MciUnknownCommand;
  if (w.size() < 2) return MciMissingParameter;
  if (verb == QStringLiteral("close")) return w.size() == 2 || (w.size() == 3 && Is(w[2], "wait")) ? Close(w[1]) : MciBadParameter;
  MciDevice* d = MciDeviceOf(w[1]);
  // The alias cdaudio gets its own error, so a program learns that there is no CD device rather
  // than that it forgot to open one.
  if (!d) return Is(w[1], "cdaudio") ? MciNoCdDevice : MciNotOpen;
  return OnDevice(*d, verb, w, reply);
}

QString MciErrorText(int error) {
  switch (error) {
    case MciOk: return QString();
    case MciUnknownCommand: return QStringLiteral("指定されたコマンドは認識されません。");
    case MciNoCommand: return QStringLiteral("コマンドが指定されていません。");
    case MciNotOpen: return QStringLiteral("指定されたデバイスは開かれていないか、認識されていません。");
    case MciFileNotFound: return QStringLiteral("指定されたファイルが見つかりません。パスとファイル名を確認してください。");
    case MciCannotPlay: return QStringLiteral("このファイルは再生できません。形式が違うか、壊れています。");
    case MciBadParameter: return QStringLiteral("コマンドのパラメータが正しくありません。");
    case MciMissingParameter: return QStringLiteral("コマンドに必要なパラメータがありません。");
    case MciAliasInUse: return QStringLiteral("指定された別名は既に使われています。");
    case MciUnsupported: return QStringLiteral("このデバイスでは、そのコマンドは使えません。");
    case MciNoCdDevice: return QStringLiteral("CDオーディオ装置がありません。");
    case MciBadDeviceType: return QStringLiteral("指定されたデバイスの種類は認識されません。");
    case MciOutOfRange: return QStringLiteral("指定された値が範囲外です。");
    case MciNoOutput: return QStringLiteral("再生に使える出力装置がありません。");
  }
  // Reached by numbers without a case above, so a nonzero error always has a text to show.
  return QStringLiteral("不明なエラーです。");
}

int MciSend(const QString& command) {
  QString reply;
  return MciExecute(command, reply);
}

QString MciCommand(const QString& command) {
  QString reply;
  if (const int error = MciExecute(command, reply)) RaiseError(499, IconStop, MciErrorText(error));
  return reply;
}

QString MciQuietMode(const QString& alias) {
  // Asks the device directly instead of through a command string, so a regular poll cannot raise
  // message 499.
  MciDevice* d = MciDeviceOf(alias);
  return d ? ModeWord(d->Mode()) : QString();
}

MciDevice* MciDeviceOf(const QString& alias) {
  MciTable& t = Table();
  auto it = t.devices.find(AliasKey(alias));
  return it == t.devices.end() ? nullptr : it->second.get();
}

void MciCloseAll() {
  // Tests the pointer instead of calling Table(), which would make a table just to empty it.
  if (Media().Devices) Media().Devices->devices.clear();
}

}  // namespace kiv
