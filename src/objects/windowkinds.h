// The words that begin a window's kind (ウィンドウ, 固定ウィンドウ …).
#pragma once
#include <QString>

namespace kiv {

struct WindowKind {
  const char16_t* word;
  int kind;
};

// The kind whose word begins the text; null when none does.
const WindowKind* WindowKindOf(const QString& text);

}  // namespace kiv
