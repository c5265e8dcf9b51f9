// A text run as one statement again and again from one place (a part of a
// one-line もし) keeps at hand the record that running it by text keeps, so
// that later runs go to it without looking the text up.
#pragma once
#include "engine/core.h"

namespace kiv {

struct KeptCommand {
  Shared<StatementRecord> rec;
  unsigned procedures = 0;  // the procedure table the record's lookup consulted
};

// KIVEngine::RunComnd of `text`; the caller keeps `text` and `kept` together.
void RunKeptComnd(const QString& text, KeptCommand& kept);

}  // namespace kiv
