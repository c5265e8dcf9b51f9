// What the MP3 library reads of a file: its stream's properties and its tag.
#pragma once
#include <QString>

namespace kiv {

// What the MP3 library reports when it opens a file.
struct Mp3OpenRecord {
  QString Title, Artist;
  int Channels = 0;  // 2: stereo
  int BitRate = 0;   // kbit/s
  int SampleRate = 0;
  int LengthSeconds = 0;
};

// The tag of the MP3 file.
struct Mp3TagRecord {
  QString Title, Artist, Album, Year, Comment;
  int Genre = 255;  // the ID3v1 genre number; 255 none
};

}  // namespace kiv
