// The words that begin a window's kind (ウィンドウ, 固定ウィンドウ …) and the
// type words of the other objects a name can make or find (ボタン, プリンタ …).
#pragma once
#include <QString>

namespace kiv {

struct WindowKind {
  const char16_t* word;
  int kind;
};

// The kind whose word begins the text; null when none does.
const WindowKind* WindowKindOf(const QString& text);

enum class NameRow { Plain, Printer, Drive, Turtle, Timer };

struct TypeWord {
  const char16_t* word;
  NameRow kind;
};

// The first type word that begins the text (tested in their order); null
// when none does.
const TypeWord* TypeWordOf(const QString& text);

}  // namespace kiv
