/*
 * Plays a MIDI file in real time: a thread sleeps until the next event is due, then sends it to
 * the shared synth. Play starts a new thread for each run, and Pause, Stop, Seek and the
 * destructor all end it through Halt. Resume is simply a new Play from the held position. lock_
 * guards the play state, and the thread lets go of it only while it waits on wake_. thread_ itself
 * lies outside that lock, so the calls that start or halt playing must not overlap.
 */
#include "media/midiplayer.h"

#include <algorithm>
#include <cstring>

#include "media/midiout.h"
#include "platform/fluidapi.h"

namespace kiv {

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Note off, note on and key pressure, the events Chase leaves out because they belong to single
// notes and set nothing lasting.
bool IsNoteEvent(const MidiFileEvent& e) {
  const int kind = e.Status & 0xF0;
  return kind == 0x80 || kind == 0x90 || kind == 0xA0;
}

}  // namespace

std::unique_ptr<MidiFilePlayer> MidiFilePlayer::Open(const QString& path, QString& error) {
  MidiFileData data;
  if (!ReadMidiFile(path, data, error)) return nullptr;
  std::shared_ptr<MidiOut> out = MidiOut::Acquire(error);
  if (!out) return nullptr;
  std::unique_ptr<MidiFilePlayer> p(new MidiFilePlayer());
  p->file_ = std::move(data);
  p->out_ = std::move(out);
  std::memset(p->channelVolume_, 100, sizeof p->channelVolume_);
  return p;
}

MidiFilePlayer::~MidiFilePlayer() { Halt(false); }

// Rounded to the nearest millisecond: 1000.4 gives 1000, so the last event can lie slightly past
// this value.
qint64 MidiFilePlayer::LengthMs() const { return qint64(file_.LengthMs + 0.5); }

qint64 MidiFilePlayer::PositionMs() const {
  std::lock_guard<std::mutex> guard(lock_);
  if (!running_) return positionMs_;
  // The position follows the clock and not the events sent; the cap keeps it from passing the end
  // before the thread has noticed.
  return std::min(endMs_, startMs_ + qint64(MsSince(startClock_)));
}

bool MidiFilePlayer::Playing() const {
  std::lock_guard<std::mutex> guard(lock_);
  return running_;
}

bool MidiFilePlayer::Paused() const {
  std::lock_guard<std::mutex> guard(lock_);
  return paused_;
}

int MidiFilePlayer::Volume() const {
  std::lock_guard<std::mutex> guard(lock_);
  return volume_;
}

void MidiFilePlayer::Play(qint64 fromMs, qint64 toMs) {
  // The old thread must be joined first, as assigning to a std::thread that is still joinable ends
  // the process.
  Halt(false);
  const qint64 length = LengthMs();
  fromMs = std::clamp<qint64>(fromMs, 0, length);
  // An end before the start becomes the start: with a length of 5000, Play(3000, 2000) runs from
  // 3000 to 3000 and ends at once.
  toMs = (toMs < 0 || toMs > length) ? length : std::max(toMs, fromMs);
  std::lock_guard<std::mutex> guard(lock_);
  running_ = true;
  paused_ = false;
  positionMs_ = startMs_ = fromMs;
  endMs_ = toMs;
  startClock_ = Clock::now();
  // The new thread blocks on lock_ in Run until this method returns, so it sees the whole state
  // set above.
  thread_ = std::thread([this, fromMs, toMs] { Run(fromMs, toMs); });
}

void MidiFilePlayer::Pause() {
  // A pause while nothing plays changes nothing, so a second Pause does not lose the paused state.
  if (Playing()) Halt(true);
}

void MidiFilePlayer::Resume() {
  qint64 from, to;
  {
    // The lock is dropped before Play, whose Halt takes it again; std::mutex cannot be locked
    // twice by one thread.
    std::lock_guard<std::mutex> guard(lock_);
    if (!paused_) return;
    from = positionMs_;
    to = endMs_;
  }
  Play(from, to);
}

void MidiFilePlayer::Stop() { Halt(false); }

void MidiFilePlayer::Seek(qint64 ms) {
  // Seeking ends playing and also clears a pause, so Resume does nothing afterwards; the new
  // position is what PositionMs reports until the next Play.
  Halt(false);
  std::lock_guard<std::mutex> guard(lock_);
  positionMs_ = std::clamp<qint64>(ms, 0, LengthMs());
}

void MidiFilePlayer::SetVolume(int volume) {
  std::lock_guard<std::mutex> guard(lock_);
  volume_ = std::clamp(volume, 0, 1000);
  // When nothing runs the value is only kept, and Chase sends it at the next start.
  if (running_) SendVolumesLocked();
}

// Ends the scheduler thread, keeping the position it had reached.
void MidiFilePlayer::Halt(bool paused) {
  {
    // quit_ changes under the lock, so the thread cannot miss it between its test of the flag and
    // its wait.
    std::lock_guard<std::mutex> guard(lock_);
    if (running_) positionMs_ = std::min(endMs_, startMs_ + qint64(MsSince(startClock_)));
    running_ = false;
    quit_ = true;
  }
  wake_.notify_all();
  // Joined without the lock, because the thread needs it to wake, silence its notes and leave. A
  // thread that reached its end by itself is joined here too.
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> guard(lock_);
  quit_ = false;
  paused_ = paused;
}

void MidiFilePlayer::Run(qint64 fromMs, qint64 toMs) {
  std::unique_lock<std::mutex> guard(lock_);
  Chase(fromMs);
  const auto& events = file_.Events;
  // The first event at or after fromMs, which needs the events sorted by time. Chase handles those
  // strictly before it, so no event is taken twice or lost.
  qsizetype next = std::lower_bound(events.begin(), events.end(), double(fromMs),
                                    [](const MidiFileEvent& e, double ms) { return e.Ms < ms; }) -
                   events.begin();
  // playing to the end plays the events at the very end too
  const bool toEnd = toMs >= LengthMs();
  // An event exactly at toMs is left out when playing stops midway. At the end the unrounded
  // length counts: with 1000.4 the last event still plays though toMs is 1000.
  auto inRange = [&](const MidiFileEvent& e) { return e.Ms < toMs || (toEnd && e.Ms <= file_.LengthMs); };
  while (!quit_) {
    const double now = startMs_ + MsSince(startClock_);
    while (next < events.size() && inRange(events[next]) && events[next].Ms <= now) Send(events[next++]);
    const bool eventsDone = next >= events.size() || !inRange(events[next]);
    // After the last event the thread stays until toMs, so a silent tail keeps its length.
    if (eventsDone && now >= toMs) break;
    const double wakeMs = eventsDone ? double(toMs) : std::min(events[next].Ms, double(toMs));
    // The wait releases the lock. An early wake does no harm, since the loop reads the clock and
    // quit_ afresh.
    wake_.wait_until(guard, startClock_ + std::chrono::microseconds(qint64((wakeMs - startMs_) * 1000.0)));
  }
  SilenceLocked();
  // After a quit, Halt has already stored the position, which must not be overwritten with the end
  // point.
  if (!quit_) {  // played to its end point
    running_ = false;
    positionMs_ = toMs;
  }
}

// Channels start from their defaults, then take every setting the file made
// before the starting point, so a play from the middle sounds as it would there.
void MidiFilePlayer::Chase(qint64 beforeMs) {
  fluid_synth_t* synth = out_->Synth();
  std::memset(channelVolume_, 100, sizeof channelVolume_);
  for (int ch = 0; ch < 16; ++ch) {
    if (!(file_.ChannelsUsed & (1u << ch))) continue;
    out_->Api().fluid_synth_cc(synth, ch, 121, 0);
    out_->Api().fluid_synth_cc(synth, ch, 10, 64);
    // 8192 is the middle of the 14-bit bend range, so no bend.
    out_->Api().fluid_synth_pitch_bend(synth, ch, 8192);
    // Channel 9, counted from 0, is the General MIDI drum channel and keeps its drum set.
    if (ch != 9) out_->Api().fluid_synth_program_change(synth, ch, 0);
  }
  for (const MidiFileEvent& e : file_.Events) {
    if (e.Ms >= beforeMs) break;
    // Notes from before the start are not sent, or they would all sound at once.
    if (!IsNoteEvent(e)) Send(e);
  }
  // Also reaches channels for which the file sets no volume: they get the default 100, scaled.
  SendVolumesLocked();
}

void MidiFilePlayer::Send(const MidiFileEvent& e) {
  fluid_synth_t* synth = out_->Synth();
  const int ch = e.Status & 0x0F;
  switch (e.Status & 0xF0) {
    case 0xF0:
      if (!e.Payload.isEmpty())
        out_->Api().fluid_synth_sysex(synth, e.Payload.constData(), int(e.Payload.size()), nullptr, nullptr, nullptr, 0);
      return;
    // A note on with velocity 0 is a note off in MIDI, so it clears the mark.
    case 0x90: sounding_[ch][e.Data1] = e.Data2 ? 1 : 0; break;
    case 0x80: sounding_[ch][e.Data1] = 0; break;
    case 0xB0:
      if (e.Data1 == 7) {
        channelVolume_[ch] = e.Data2;
        // The file's volume is scaled by the player's: 100 at a player volume of 500 sends 50. The
        // unscaled value is kept so that a later SetVolume can work from it.
        out_->Api().fluid_synth_cc(synth, ch, 7, channelVolume_[ch] * volume_ / 1000);
        return;
      }
      break;
    default: break;
  }
  out_->Send(e.Status, e.Data1, e.Data2);
}

void MidiFilePlayer::SendVolumesLocked() {
  for (int ch = 0; ch < 16; ++ch)
    if (file_.ChannelsUsed & (1u << ch)) out_->Api().fluid_synth_cc(out_->Synth(), ch, 7, channelVolume_[ch] * volume_ / 1000);
}

void MidiFilePlayer::SilenceLocked() {
  fluid_synth_t* synth = out_->Synth();
  for (int ch = 0; ch < 16; ++ch) {
    for (int note = 0; note < 128; ++note) {
      if (!sounding_[ch][note]) continue;
      out_->Api().fluid_synth_noteoff(synth, ch, note);
      sounding_[ch][note] = 0;
    }
    if (file_.ChannelsUsed & (1u << ch)) {
      // The sustain pedal goes up before all notes off (123), as a held pedal would let the notes
      // ring on.
      out_->Api().fluid_synth_cc(synth, ch, 64, 0);
      out_->Api().fluid_synth_cc(synth, ch, 123, 0);
    }
  }
}

}  // namespace kiv
