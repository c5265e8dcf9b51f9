/*
 * Plays MIDI messages on a FluidSynth synthesizer that the engine shares. The first request builds
 * settings, synth and sound font, then picks a sink from the environment: an audio driver, a WAVE
 * file, printed text, or silence. Later requests get the same output until it is closed. Messages
 * go straight to the synth, while the driver or the render thread pulls the sound out of it, so
 * those two must end before the synth is deleted.
 */
#include "media/midiout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "engine/subsystems.h"
#include "platform/dialogs.h"
#include "platform/fluidapi.h"

namespace kiv {

namespace {

MidiOutState& State() { return KIV_SUBSYSTEM_STATE(MidiOutState); }

const QString kNoFont = QStringLiteral("音源（サウンドフォント）が見つかりません。");

// Sound fonts to try: KIVARO_SOUNDFONT (files or folders, ":" between them),
// else the General MIDI fonts of the system's sound-font folder.
QStringList SoundFontCandidates() {
  const QString named = qEnvironmentVariable("KIVARO_SOUNDFONT");
  const QStringList preferred = {QStringLiteral("default-GM.sf2"), QStringLiteral("FluidR3_GM.sf2"),
                                 QStringLiteral("TimGM6mb.sf2")};
  QStringList out;
  auto addFolder = [&](const QString& folder) {
    QDir dir(folder);
    for (const QString& name : preferred)
      if (dir.exists(name)) out << dir.filePath(name);
    for (const QString& name : dir.entryList({QStringLiteral("*.sf2"), QStringLiteral("*.sf3")}, QDir::Files, QDir::Name))
      if (!preferred.contains(name)) out << dir.filePath(name);
  };
  if (named.isEmpty()) {
    QDir dir(QStringLiteral("/usr/share/sounds/sf2"));
    // Only the preferred names count here, while a folder named in the variable also offers its
    // other fonts, in name order.
    for (const QString& name : preferred)
      if (dir.exists(name)) out << dir.filePath(name);
    return out;
  }
  for (const QString& entry : named.split(u':', Qt::SkipEmptyParts)) {
    if (QFileInfo(entry).isDir()) addFolder(entry);
    else out << entry;
  }
  return out;
}

QString HexMessage(quint32 message) {
  const quint8 status = message & 0xFF;
  const int kind = status & 0xF0;
  // Program change and channel pressure have one data byte: 0x05C0 prints as C0 05, and 0x643C90
  // as 90 3C 64.
  const int bytes = (kind == 0xC0 || kind == 0xD0) ? 2 : 3;
  QString text = QStringLiteral("MIDI\t");
  for (int i = 0; i < bytes; ++i) {
    if (i) text += u' ';
    text += QStringLiteral("%1").arg((message >> (8 * i)) & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
  }
  return text;
}

}  // namespace

void MidiOut::Send(quint8 status, quint8 data1, quint8 data2) const {
  fluid_synth_t* synth = synth_;
  const int ch = status & 0x0F;
  data1 &= 0x7F;
  data2 &= 0x7F;
  switch (status & 0xF0) {
    case 0x80: api_->fluid_synth_noteoff(synth, ch, data1); break;
    case 0x90:
      // A note-on with velocity 0 is a note-off by the MIDI standard.
      if (data2) api_->fluid_synth_noteon(synth, ch, data1, data2);
      else api_->fluid_synth_noteoff(synth, ch, data1);
      break;
    case 0xA0: api_->fluid_synth_key_pressure(synth, ch, data1, data2); break;
    case 0xB0: api_->fluid_synth_cc(synth, ch, data1, data2); break;
    case 0xC0: api_->fluid_synth_program_change(synth, ch, data1); break;
    case 0xD0: api_->fluid_synth_channel_pressure(synth, ch, data1); break;
    // Data1 holds the low seven bits and data2 the high seven: 0 and 64 give 8192, the centre
    // position.
    case 0xE0: api_->fluid_synth_pitch_bend(synth, ch, data1 | (data2 << 7)); break;
    default: break;
  }
}

// Renders the synth into a WAVE file through FluidSynth's file renderer: a
// thread renders as many frames as the clock has moved on, so notes land in
// the file at the time they were sent. The file is written under a temporary
// name and renamed when the output closes.
struct MidiOut::WavRender {
  const FluidApi* api_ = nullptr;
  fluid_file_renderer_t* renderer = nullptr;
  QString target, temporary;
  int periodFrames = 64;
  double sampleRate = 44100;
  std::thread thread;
  std::mutex lock;
  std::condition_variable wake;
  bool quit = false;

  void Run() {
    const auto start = std::chrono::steady_clock::now();
    qint64 rendered = 0;
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
      // Read before the clock, so that after quit is set one more pass renders up to the present
      // before the thread ends.
      const bool last = quit;
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const qint64 due = qint64(seconds * sampleRate);
      // Only whole periods are rendered: after 10 ms at 44100 Hz, 441 frames are due, six blocks
      // of 64 make 384, and the other 57 wait for the next pass.
      while (rendered + periodFrames <= due) {
        if (api_->fluid_file_renderer_process_block(renderer) != FLUID_OK) return;
        rendered += periodFrames;
      }
      if (last) return;
      // The lock is held except during this wait, so quit is set between passes and never in the
      // middle of one.
      wake.wait_for(guard, std::chrono::milliseconds(2));
    }
  }
};

bool MidiOut::StartWavFile(const QString& path, QString& error) {
  auto wav = std::make_unique<WavRender>();
  wav->api_ = api_;
  // Made absolute now, so a later change of the working directory does not move the file. The
  // temporary name lies in the same folder, which lets the rename work within one file system.
  wav->target = QFileInfo(path).absoluteFilePath();
  wav->temporary = wav->target + QStringLiteral(".part");
  // The renderer takes its file name and type from the settings when it is created, so these come
  // first.
  api_->fluid_settings_setstr(settings_, "audio.file.name", QFile::encodeName(wav->temporary).constData());
  api_->fluid_settings_setstr(settings_, "audio.file.type", "wav");
  api_->fluid_settings_getint(settings_, "audio.period-size", &wav->periodFrames);
  api_->fluid_settings_getnum(settings_, "synth.sample-rate", &wav->sampleRate);
  wav->renderer = api_->new_fluid_file_renderer(synth_);
  if (!wav->renderer || wav->periodFrames <= 0) {
    error = QStringLiteral("音声ファイル %1 に書き出せません。").arg(path);
    return false;
  }
  // The thread keeps a plain pointer; moving the unique_ptr into wav_ leaves the object at the
  // same address.
  WavRender* w = wav.get();
  w->thread = std::thread([w] { w->Run(); });
  wav_ = std::move(wav);
  return true;
}

void MidiOut::StopWavFile() {
  if (!wav_) return;
  {
    std::lock_guard<std::mutex> guard(wav_->lock);
    wav_->quit = true;
  }
  wav_->wake.notify_all();
  // The thread must be gone before its renderer is deleted. If rendering failed, it has already
  // returned and the join ends at once.
  if (wav_->thread.joinable()) wav_->thread.join();
  api_->delete_fluid_file_renderer(wav_->renderer);  // completes the file's header
  // rename(2) replaces an older file of that name in one step
  std::rename(QFile::encodeName(wav_->temporary).constData(), QFile::encodeName(wav_->target).constData());
  wav_.reset();
}

// On failure this leaves whatever was built so far in the members, and the destructor releases it.
bool MidiOut::Start(QString& error) {
  api_ = Fluid();
  if (!api_) {
    error = QStringLiteral("MIDI音源のライブラリを読み込めません。");
    return false;
  }
  for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) api_->fluid_set_log_function(level, nullptr, nullptr);
  settings_ = api_->new_fluid_settings();
  if (!settings_) {
    error = kNoFont;
    return false;
  }
  // Set before the synth exists, because it is read at creation. Messages arrive on the caller's
  // thread while another one renders.
  api_->fluid_settings_setint(settings_, "synth.threadsafe-api", 1);
  synth_ = api_->new_fluid_synth(settings_);
  bool font = false;
  // The first candidate that loads is used; missing files and files of other formats are passed
  // over.
  for (const QString& path : SoundFontCandidates()) {
    const QByteArray name = QFile::encodeName(path);
    if (QFileInfo(path).isFile() && api_->fluid_is_soundfont(name.constData()) &&
        api_->fluid_synth_sfload(synth_, name.constData(), 1) != FLUID_FAILED) {
      font = true;
      break;
    }
  }
  if (!font) {
    error = kNoFont;
    return false;
  }
  const QString mode = qEnvironmentVariable("KIVARO_MIDI");
  print_ = mode == QStringLiteral("print");
  if (mode.startsWith(QStringLiteral("wav:"))) return StartWavFile(mode.mid(4), error);
  const QString audio = qEnvironmentVariable("KIVARO_AUDIO");
  // Both cases keep a working synth without a driver: messages are accepted but not heard.
  if (print_ || audio == QStringLiteral("null")) return true;
  // KIVARO_AUDIO may name the one driver to use
  const QStringList drivers = audio.isEmpty() ? QStringList{QStringLiteral("pulseaudio"), QStringLiteral("alsa")}
                                              : QStringList{audio};
  // Without a named driver, pulseaudio is tried before alsa, and the first that opens is kept.
  for (const QString& d : drivers) {
    api_->fluid_settings_setstr(settings_, "audio.driver", d.toLatin1().constData());
    driver_ = api_->new_fluid_audio_driver(settings_, synth_);
    if (driver_) return true;
  }
  error = QStringLiteral("音声出力を開けません。");
  return false;
}

// Users go before what they use: driver and renderer, then the synth, then the settings. A null
// api_ means that nothing was made.
MidiOut::~MidiOut() {
  if (!api_) return;
  if (driver_) api_->delete_fluid_audio_driver(driver_);
  StopWavFile();
  if (synth_) api_->delete_fluid_synth(synth_);
  if (settings_) api_->delete_fluid_settings(settings_);
}

std::shared_ptr<MidiOut> MidiOut::Acquire(QString& error) {
  MidiOutState& s = State();
  if (s.Output) return s.Output;
  std::shared_ptr<MidiOut> out(new MidiOut());
  // State is untouched on failure, so the next call tries again from the start.
  if (!out->Start(error)) return nullptr;
  s.Output = std::move(out);
  // Numbers are not reused after a close: if the last output had 4, the next gets 5.
  s.Serial = ++s.LastSerial;
  return s.Output;
}

std::shared_ptr<MidiOut> MidiOut::Current() { return State().Output; }

// Drops only the shared reference; the sound stops and a WAVE file is completed when the last
// holder lets go.
void MidiOut::Close() {
  MidiOutState& s = State();
  s.Output.reset();
  s.Serial = 0;
}

qint64 MidiOut::Handle() { return State().Serial; }

void MidiOut::ShortMessage(quint32 message) {
  if (print_) PrintLine(HexMessage(message));
  // The status is in the lowest byte: 0x643C90 sends 0x90, 0x3C, 0x64.
  Send(message & 0xFF, (message >> 8) & 0xFF, (message >> 16) & 0xFF);
}

void MidiOut::Reset() {
  for (int ch = 0; ch < 16; ++ch) {
    // Notes off alone would let the notes fade through their release; sounds off cuts them at
    // once. Controller 121 then resets the channel's controllers.
    api_->fluid_synth_all_notes_off(synth_, ch);
    api_->fluid_synth_all_sounds_off(synth_, ch);
    api_->fluid_synth_cc(synth_, ch, 121, 0);
  }
}

}  // namespace kiv
