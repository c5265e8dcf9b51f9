#include "objects/windowkinds.h"

#include "objects/creation.h"

namespace kiv {

namespace {

// Tested in this order at the beginning of the text.
const WindowKind kWindowKinds[] = {
    {u"ウィンドウ", 0}, {u"固定ウィンドウ", 1}, {u"縁無しウィンドウ", 2},
    {u"ツールウィンドウ", 3}, {u"固定ツールウィンドウ", 4}, {u"フルスクリーン", 5},
};

}  // namespace

const WindowKind* WindowKindOf(const QString& text) {
  for (const WindowKind& k : kWindowKinds)
    if (text.startsWith(QStringView(k.word))) return &k;
  return nullptr;
}

bool IsWindowKindText(const QString& text) { return WindowKindOf(text) != nullptr; }

}  // namespace kiv
