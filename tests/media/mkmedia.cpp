// Writes the media files the program tests play, all made here: tones as
// WAVE, a tagged silent MP3, a text file named .mp3, a small uncompressed AVI
// and a two-second MIDI file whose track name is in code page 932.
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, the order RIFF files use; bits above the lowest 16 are dropped, so a wider value
// is cut without notice.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
// The low half goes first, so 0x12345678 lands as 78 56 34 12.
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// High byte first, for the MIDI chunk lengths: 6 becomes 00 00 00 06.
void PutBE32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back((v >> s) & 0xFF);
}
// The closing zero is left out, so a four-letter chunk name takes exactly four bytes.
void PutText(Bytes& b, const char* s) {
  for (; *s; ++s) b.push_back(uint8_t(*s));
}
// Fills in a size that was unknown when its place was reserved. The four bytes must already exist,
// since nothing is appended or checked here.
void SetAt32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A failed open leaves the stream in its failed state and the write then does nothing, so the one
// test at the end covers both. Missing folders are not created.
bool Write(const std::string& path, const Bytes& b) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
  return bool(f);
}

// 8 kHz, 16 bits, mono, 440 Hz
Bytes Wave(double seconds) {
  const uint32_t rate = 8000, n = uint32_t(seconds * rate);
  Bytes b;
  PutText(b, "RIFF");
  // The RIFF size leaves out its own first 8 bytes: one second gives 8000 samples, so 36 + 16000 =
  // 16036 in a file of 16044.
  Put32(b, 36 + n * 2);
  PutText(b, "WAVEfmt ");
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, 1);
  Put32(b, rate);
  Put32(b, rate * 2);
  Put16(b, 2);
  Put16(b, 16);
  PutText(b, "data");
  Put32(b, n * 2);
  // The sample goes through int16_t because converting a negative double straight to an unsigned
  // type is undefined.
  for (uint32_t i = 0; i < n; ++i) Put16(b, uint16_t(int16_t(8000 * std::sin(2 * M_PI * 440 * i / rate))));
  return b;
}

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz, mono frames of silence (all side information zero)
Bytes SilentMp3(double seconds) {
  // A frame holds 1152 samples, so one second is 38.3 frames, rounded up to 39.
  const int frames = int(std::ceil(seconds * 44100 / 1152));
  Bytes b;
  for (int f = 0; f < frames; ++f) {
    const uint8_t header[4] = {0xFF, 0xFB, 0x90, 0xC4};
    b.insert(b.end(), header, header + 4);
    // 144 * 128000 / 44100 gives 417 whole bytes a frame, the header's four included; another
    // length would put the next header where a decoder does not look for it.
    b.insert(b.end(), 417 - 4, 0);
  }
  return b;
}

// Uncompressed 32×24 frames at 10 a second, each a colour of its own
Bytes Avi(int frames) {
  // A row is 32 * 3 = 96 bytes, already a multiple of four, so the bitmap rows need no padding. A
  // width that breaks this would need it.
  const uint32_t w = 32, h = 24, frameBytes = w * h * 3;
  Bytes b;
  PutText(b, "RIFF");
  Put32(b, 0);
  PutText(b, "AVI LIST");
  // Each list size is written as 0 and its position kept as an index, which stays valid when the
  // vector reallocates.
  const size_t hdrlSize = b.size();
  Put32(b, 0);
  PutText(b, "hdrlavih");
  Put32(b, 56);
  // These 14 values make up the 56 bytes announced above; 100000 microseconds a frame must agree
  // with the rate of 10 over scale 1 in the stream header.
  for (uint32_t v : {100000u, frameBytes * 10, 0u, 0x10u, uint32_t(frames), 0u, 1u, frameBytes, w, h, 0u, 0u, 0u, 0u})
    Put32(b, v);
  PutText(b, "LIST");
  const size_t strlSize = b.size();
  Put32(b, 0);
  PutText(b, "strlstrh");
  Put32(b, 56);
  PutText(b, "vidsDIB ");
  for (uint32_t v : {0u, 0u, 0u, 1u, 10u, 0u, uint32_t(frames), frameBytes, 0xFFFFFFFFu, 0u}) Put32(b, v);
  Put16(b, 0);
  Put16(b, 0);
  Put16(b, w);
  Put16(b, h);
  PutText(b, "strf");
  Put32(b, 40);
  for (uint32_t v : {40u, w, h}) Put32(b, v);
  Put16(b, 1);
  Put16(b, 24);
  for (uint32_t v : {0u, frameBytes, 0u, 0u, 0u, 0u}) Put32(b, v);
  // Both lists end here, the inner one inside the outer, so both sizes are set before anything
  // else is appended. A size counts what follows its own four bytes.
  SetAt32(b, strlSize, uint32_t(b.size() - strlSize - 4));
  SetAt32(b, hdrlSize, uint32_t(b.size() - hdrlSize - 4));
  PutText(b, "LIST");
  const size_t moviSize = b.size();
  Put32(b, 0);
  PutText(b, "movi");
  std::vector<uint32_t> offsets;
  for (int f = 0; f < frames; ++f) {
    // Index offsets count from the word "movi", not from the file's start: the first frame is at
    // 4, the second at 4 + 8 + 2304 = 2316.
    offsets.push_back(uint32_t(b.size() - moviSize - 4));
    PutText(b, "00db");
    Put32(b, frameBytes);
    for (uint32_t p = 0; p < w * h; ++p) {
      // Blue, green, red. With five frames the blue runs from 0 to 160 and the green from 255 down
      // to 95, so neither wraps.
      b.push_back(uint8_t(40 * f));
      b.push_back(uint8_t(255 - 40 * f));
      b.push_back(128);
    }
  }
  SetAt32(b, moviSize, uint32_t(b.size() - moviSize - 4));
  PutText(b, "idx1");
  Put32(b, 16 * frames);
  for (uint32_t o : offsets) {
    PutText(b, "00db");
    Put32(b, 0x10);
    Put32(b, o);
    Put32(b, frameBytes);
  }
  SetAt32(b, 4, uint32_t(b.size() - 8));
  return b;
}

// Format 0, 480 ticks a beat at 120 beats a minute: four beats of notes, 2 s
Bytes Midi() {
  Bytes track;
  // track name 「テスト曲」 in code page 932
  const uint8_t name[] = {0x83, 0x65, 0x83, 0x58, 0x83, 0x67, 0x8B, 0xC8};
  const uint8_t head[] = {0x00, 0xFF, 0x03, uint8_t(sizeof name)};
  track.insert(track.end(), head, head + 4);
  track.insert(track.end(), name, name + sizeof name);
  // The last three bytes are 0x07A120 = 500000 microseconds a beat, which is 120 beats a minute.
  const uint8_t tempo[] = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
  track.insert(track.end(), tempo, tempo + sizeof tempo);
  for (uint8_t note : {60, 62, 64, 65}) {
    // 0x83 0x60 is a variable-length time: 3 * 128 + 96 = 480 ticks, one beat, between note on and
    // note off.
    const uint8_t on[] = {0x00, 0x90, note, 100, 0x83, 0x60, 0x80, note, 0};  // 480 ticks
    track.insert(track.end(), on, on + sizeof on);
  }
  const uint8_t end[] = {0x00, 0xFF, 0x2F, 0x00};
  track.insert(track.end(), end, end + 4);
  Bytes b;
  PutText(b, "MThd");
  PutBE32(b, 6);
  const uint8_t hd[] = {0, 0, 0, 1, 0x01, 0xE0};
  b.insert(b.end(), hd, hd + 6);
  PutText(b, "MTrk");
  // The track is built before the header because its length has to stand in front of it.
  PutBE32(b, uint32_t(track.size()));
  b.insert(b.end(), track.begin(), track.end());
  return b;
}

// Works on a file already on disk, so the MP3 has to be written first. The false skips reading the
// audio properties, and ID3v2Tag(true) creates the tag the fresh file lacks.
bool TagMp3(const std::string& path) {
  TagLib::MPEG::File f(path.c_str(), false);
  if (!f.isValid()) return false;
  TagLib::ID3v2::Tag* t = f.ID3v2Tag(true);
  t->setTitle(TagLib::String("古い曲", TagLib::String::UTF8));
  t->setArtist(TagLib::String("キヴァロ楽団", TagLib::String::UTF8));
  t->setAlbum(TagLib::String("試験盤", TagLib::String::UTF8));
  t->setYear(2024);
  return f.save(TagLib::MPEG::File::ID3v2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkmedia FOLDER\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  // The chain stops at the first failure, and its order matters: tagged.mp3 is written before it
  // is tagged.
  bool ok = Write(dir + "tone1s.wav", Wave(1.0)) && Write(dir + "tone03.wav", Wave(0.3)) &&
            Write(dir + "tagged.mp3", SilentMp3(1.0)) && TagMp3(dir + "tagged.mp3") &&
            Write(dir + "plain.mp3", SilentMp3(1.0)) && Write(dir + "clip.avi", Avi(5)) && Write(dir + "song.mid", Midi());
  Bytes text;
  PutText(text, "This is text, not sound.\n");
  ok = ok && Write(dir + "text.mp3", text);
  return ok ? 0 : 1;
}
