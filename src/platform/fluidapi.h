// FluidSynth's functions, reached through libfluidsynth.so.3 opened on first
// use: only MIDI files and music text need the synth, and its dependency tree
// (audio servers, sound-file codecs) would otherwise be resolved at every
// start. The types and constants are still those of <fluidsynth.h>.
#pragma once
#include <fluidsynth.h>

namespace kiv {

#define KIV_FLUID_FUNCTIONS(X)                                                                                   \
  X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setint) X(fluid_settings_setstr)              \
  X(fluid_settings_getint) X(fluid_settings_getnum) X(fluid_set_log_function) X(new_fluid_synth)               \
  X(delete_fluid_synth) X(fluid_is_soundfont) X(fluid_synth_sfload) X(new_fluid_audio_driver)                   \
  X(delete_fluid_audio_driver) X(new_fluid_file_renderer) X(delete_fluid_file_renderer)                         \
  X(fluid_file_renderer_process_block) X(fluid_synth_noteon) X(fluid_synth_noteoff) X(fluid_synth_cc)           \
  X(fluid_synth_program_change) X(fluid_synth_pitch_bend) X(fluid_synth_key_pressure)                           \
  X(fluid_synth_channel_pressure) X(fluid_synth_sysex) X(fluid_synth_all_notes_off) X(fluid_synth_all_sounds_off)

struct FluidApi {
#define KIV_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
  KIV_FLUID_FUNCTIONS(KIV_FLUID_MEMBER)
#undef KIV_FLUID_MEMBER
};

// The functions, or null when the library or one of its functions cannot be
// had. The first call loads the library.
const FluidApi* Fluid();

}  // namespace kiv
