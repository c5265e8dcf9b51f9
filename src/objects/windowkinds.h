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

// Whether the text can name an object while the window side has not run:
// a special name, or one that begins with a window's kind or a type word
// (these make their object on first mention). Any other name finds nothing
// until a window has been made.
bool MayNameObjectBeforeWindows(const QString& text);

}  // namespace kiv
