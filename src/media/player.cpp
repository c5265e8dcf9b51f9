/*
 * Runs the play, pause, resume and stop commands for one media at a time. A play command stores
 * its で argument in rec.Extra, then PlayMedia stops the previous media and PlayFile chooses a
 * route by the file's extension. Most routes open an MCI device under one common alias; system
 * sounds and the MP3 library do without it. The routes return an MCI result that PlayMedia turns
 * into a message, and MediaState carries the kind, pause and repeat flags between commands.
 */
#include "media/player.h"

#include <QDir>
#include <QFileInfo>

#include "engine/conditions.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/eval.h"
#include "engine/helpers.h"
#include "engine/host.h"
#include "engine/statements.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "media/mci.h"
#include "media/mediastate.h"
#include "media/mp3lib.h"
#include "media/syssound.h"
#include "objects/lookup.h"
#include "window/controls.h"

namespace kiv {

namespace {

// The command strings below spell this name out, so a change here must be made in them as well. As
// every file opened here shares it, the previous device has to be stopped before the next open.
const QString kAlias = QStringLiteral("kivmedia");

bool IsMidiName(const QString& ext) {
  return ext == QStringLiteral("mid") || ext == QStringLiteral("rmi") || ext == QStringLiteral("rim");
}
bool IsMp3Name(const QString& ext) {
  return ext == QStringLiteral("mp3") || ext == QStringLiteral("mp2") || ext == QStringLiteral("mp1") ||
         ext == QStringLiteral("rmp");
}
bool IsSoundName(const QString& name) { return name.right(4).compare(u"_win", Qt::CaseInsensitive) == 0; }

// Relative names are taken from the current folder; "\" and "/" both separate.
QString MediaPath(QString name) {
  // snd\a.wav becomes snd/a.wav and gets the current folder in front. A name ending in _win is a
  // system sound, not a file, so it gets no folder.
  name.replace(u'\\', u'/');
  if (name.startsWith(u'/') || IsSoundName(name)) return name;
  return AddBackslash(QDir::currentPath()) + name;
}

// The device of the file opened and started: the open's error, else the play's.
int OpenAndPlay(const QString& path, const QString& type, QWidget* parent, const QString& play) {
  // An open that fails returns its error before any command is sent. The replies to the time
  // format command are ignored, so the result tells only whether the file opened and started.
  if (const int e = MciOpen({path, type, kAlias, parent})) return e;
  if (type == QStringLiteral("sequencer")) {
    const int e = MciSend(play);
    MciSend(QStringLiteral("set kivmedia time format milliseconds"));
    return e;
  }
  MciSend(QStringLiteral("set kivmedia time format milliseconds"));
  return MciSend(play);
}

// A picture box shows the video filling it, or takes the size of its frames.
void PlaceVideo(KivObject* control) {
  auto* picture = qobject_cast<KivPictureObject*>(control);
  QWidget* box = control ? control->Widget() : nullptr;
  if (!picture || !box) return;
  if (!picture->autoSize) {
    const QRect r = box->contentsRect();
    MciSend(QStringLiteral("put kivmedia window at 0 0 %1 %2").arg(r.width()).arg(r.height()));
    return;
  }
  // The reply is read as x, y, width and height. With 「0 0 320 240」 and margins of 1 on each side,
  // the box becomes 322 by 242 and the video fills the 320 by 240 inside. A reply of fewer than
  // four words leaves the box as it is.
  const QStringList where = MciCommand(QStringLiteral("where kivmedia source")).split(u' ');
  if (where.size() < 4) return;
  const QMargins m = box->contentsMargins();
  const int w = where[2].toInt(), h = where[3].toInt();
  box->resize(w + m.left() + m.right(), h + m.top() + m.bottom());
  MciSend(QStringLiteral("put kivmedia window at 0 0 %1 %2").arg(w).arg(h));
}

// rec.Extra names the control to show the video in; without it the device gets no parent widget.
// When the name finds no object nothing is opened, and MciOk keeps PlayMedia from adding a 499.
int PlayOtherFile(StatementRecord& rec, const QString& path) {
  KivObject* control = nullptr;
  if (!rec.Extra.isEmpty()) {
    QString name = rec.Extra;
    qsizetype pos = -1;
    control = FindObject(name, false, false, pos);
    if (!control) return MciOk;
  }
  const int e = OpenAndPlay(path, QString(), control ? control->Widget() : nullptr,
                            QStringLiteral("play kivmedia from 0"));
  // The device is asked for, not e, because a file can be open although its play command failed,
  // and the open device still needs its kind recorded.
  if (MciDeviceOf(kAlias)) {
    Media().MediaKind = MediaVideo;
    if (control) PlaceVideo(control);
  }
  return e;
}

int PlayMp3(const QString& path) {
  MediaState& m = Media();
  // When OpenMp3 fails it also switches the library off, so this file falls through to MCI and
  // later ones go there directly while the flag stands.
  if (!m.Mp3LibraryOff && OpenMp3(path)) {
    Mp3().Play();
    m.MediaKind = MediaMp3Library;
    return MciOk;
  }
  const int e = OpenAndPlay(path, QStringLiteral("mpegaudio"), nullptr, QStringLiteral("play kivmedia from 0"));
  if (MciDeviceOf(kAlias)) m.MediaKind = MediaMp3Mci;
  return e;
}

// The kept result of the branch of the file's kind; -1 when a message was given.
int PlayFile(StatementRecord& rec, const QString& name) {
  MediaState& m = Media();
  const QString path = MediaPath(name);
  const QString ext = ExtensionOf(FileNameOf(path));
  // Wave files are handled before the existence test, so a missing one is reported through the MCI
  // error as 499, where the later kinds raise 201.
  if (ext == QStringLiteral("wav")) {
    const int e = OpenAndPlay(path, QStringLiteral("waveaudio"), nullptr, QStringLiteral("play kivmedia from 0"));
    if (MciDeviceOf(kAlias)) m.MediaKind = MediaWave;
    return e;
  }
  if (IsSoundName(path)) {
    // Cuts the four characters of the suffix: Chime_win plays Chime.
    PlaySystemSound(path.left(path.size() - 4));
    return MciOk;
  }
  if (!QFileInfo(path).exists()) {
    RaiseError(201, IconStop, path);
    return -1;
  }
  if (IsMidiName(ext)) {
    m.MidiTitle = ReadMidiTitle(path);
    m.MediaKind = MediaMidi;
    return OpenAndPlay(path, QStringLiteral("sequencer"), nullptr, QStringLiteral("play kivmedia"));
  }
  if (IsMp3Name(ext)) return PlayMp3(path);
  return PlayOtherFile(rec, path);
}

}  // namespace

// Init runs only while the library is not ready. If it fails, the library is switched off
// silently; if the open fails, 402 is shown and the ready flag is cleared too, so a later attempt
// starts with Init again. The tag and file name are replaced only after a successful open.
bool OpenMp3(const QString& path) {
  MediaState& m = Media();
  Mp3Library& lib = Mp3();
  if (!m.Mp3LibraryReady) m.Mp3LibraryReady = lib.Init();
  if (!m.Mp3LibraryReady) {
    m.Mp3LibraryOff = true;
    return false;
  }
  if (!lib.Open(path, m.Mp3OpenInfo)) {
    const int n = lib.LastError();
    RaiseError(402, IconExclamation, n == Mp3Library::NotFound ? path + QStringLiteral("が見つかりません。") : QString::number(n));
    m.Mp3LibraryOff = true;
    m.Mp3LibraryReady = false;
    return false;
  }
  lib.ReadTag(path, m.Mp3TagInfo);
  m.Mp3FileName = path;
  return true;
}

void PlayMedia(StatementRecord& rec, bool repeat) {
  StopMedia();
  MediaState& m = Media();
  int result = MciOk;
  // The argument is examined as written, before evaluation, so CD stands without quotes.
  // Upper-casing makes cd and full-width ｃｄ match as well.
  const QString head = rec.WoArg.left(2).toUpper();
  if (head == QStringLiteral("ＣＤ") || head == QStringLiteral("CD")) {
    result = MciOpen({QStringLiteral("cdaudio"), QStringLiteral("cdaudio"), QStringLiteral("cdaudio"), nullptr});
  } else {
    result = PlayFile(rec, Trim(EvalValue(rec.WoArg)));
    // A negative result means PlayFile has already shown its message, so no second one follows.
    if (result < 0) return;
  }
  if (result != MciOk) {
    RaiseError(499, IconStop, MciErrorText(result));
    return;
  }
  // Reached only when no error came back. A plain play does not clear MediaRepeat here; it stays
  // as StopMedia left it.
  m.MediaPause = 0;
  if (repeat) m.MediaRepeat = true;
}

void CmdPlay(StatementRecord& rec) {
  // The variable goes in as the particle to look for and comes back holding that particle's
  // argument.
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  rec.Extra = de;
  PlayMedia(rec, false);
}

void CmdRepeatPlay(StatementRecord& rec) {
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  rec.Extra = de;
  PlayMedia(rec, true);
}

// Three cases: the word プログラム pauses the program, no で argument pauses the media, and any other で
// argument is a condition that decides whether the program pauses. The program pauses only in
// RunMode 1, and outside it the condition is not even evaluated.
void CmdPause(StatementRecord& rec) {
  KIVEngine& e = KIV();
  QString de = QStringLiteral("で");
  BindParticlesVar(rec, {&de});
  bool pauseProgram = false;
  if (rec.WoArg == QStringLiteral("プログラム")) {
    pauseProgram = e.RunMode == 1;
  } else if (de.isEmpty()) {
    PauseMedia();
    return;
  } else {
    pauseProgram = e.RunMode == 1 && EvalConditionGroups(de, 0, 0);
  }
  if (!pauseProgram) return;
  QString empty;
  // The host is told before DoPause, so the report does not wait for the program to continue.
  RaiseHostEvent(2, QStringLiteral("報告"), empty);
  e.DoPause();
}

void CmdResume(StatementRecord&) { ResumeMedia(); }
void CmdStop(StatementRecord&) { StopMedia(); }

}  // namespace kiv
