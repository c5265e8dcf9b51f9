/*
 * Turns Qt keys into X key symbols and puts a display check in front of every call into the X11
 * module. The functions for windows, typing and lights each ask OnX11 for the module and, when it
 * is null, give 0, false or -1 or do nothing. X11KeyOf works without a display, and its results
 * are what TypeOnX11 takes.
 */
#include "platform/x11keys.h"

#include <QGuiApplication>

#include "platform/x11module.h"
#include "platform/dialogs.h"
#include "platform/modules.h"

#include <X11/keysym.h>

namespace kiv {
namespace {

// The module, on an X11 display only; null elsewhere.
const X11Module* OnX11() {
  if (IsHeadless() || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  return Module<X11Module>("x11");
}

// The named keys of the key-sending syntax (Qt's key numbers, so no Qt header
// meets the X11 ones here).
unsigned long NamedKeySym(int qtKey) {
  switch (qtKey) {
    case 0x01000004: case 0x01000005: return XK_Return;
    case 0x01000001: return XK_Tab;
    case 0x01000000: return XK_Escape;
    case 0x01000003: return XK_BackSpace;
    case 0x01000007: return XK_Delete;
    case 0x01000006: return XK_Insert;
    case 0x01000010: return XK_Home;
    case 0x01000011: return XK_End;
    // X calls Page Up and Page Down Prior and Next.
    case 0x01000016: return XK_Prior;
    case 0x01000017: return XK_Next;
    case 0x01000012: return XK_Left;
    case 0x01000013: return XK_Up;
    case 0x01000014: return XK_Right;
    case 0x01000015: return XK_Down;
    default: break;
  }
  // Both numberings are consecutive, so the offset carries over: 0x01000033 is 3 past F1 and gives
  // XK_F4.
  if (qtKey >= 0x01000030 && qtKey <= 0x0100003F) return XK_F1 + (qtKey - 0x01000030);  // F1–F16
  return 0;
}

}  // namespace

X11Key X11KeyOf(int qtKey, const QString& text, bool shift, bool control, bool alt) {
  // Named keys come first because the text of some, such as a tab, is a control character that the
  // test below turns away.
  unsigned long sym = NamedKeySym(qtKey);
  if (!sym && text.size() == 1) {
    const char16_t c = text[0].unicode();
    // Latin-1 characters are their own key symbols, while U+3042 becomes 0x01003042. A character
    // outside the basic plane takes two UTF-16 units, fails the size test and leaves 0.
    if (c >= 0x20 && c <= 0xFF) sym = c;
    else if (c > 0xFF) sym = 0x01000000 | c;  // X's Unicode key symbols
  }
  return X11Key{sym, shift, control, alt};
}

unsigned long FindOtherWindow(const QString& titleOrPid, bool byPid, bool exactOnly) {
  const X11Module* x = OnX11();
  return x ? x->FindOtherWindow(titleOrPid, byPid, exactOnly) : 0;
}

bool ActivateOtherWindow(unsigned long window) {
  const X11Module* x = OnX11();
  return x && x->ActivateOtherWindow(window);
}

bool CloseOtherWindow(unsigned long window) {
  const X11Module* x = OnX11();
  return x && x->CloseOtherWindow(window);
}

void TypeOnX11(const QList<X11Key>& keys) {
  if (const X11Module* x = OnX11()) x->TypeOnX11(keys);
}

// XKB's names of the lights.
int LockKeyState(LockKey key) {
  const X11Module* x = OnX11();
  if (!x) return -1;
  switch (key) {
    case LockKey::Caps: return x->LockLight("Caps Lock");
    case LockKey::Num: return x->LockLight("Num Lock");
    case LockKey::Scroll: return x->LockLight("Scroll Lock");
    // Kana arrives here, as would any value without a case of its own.
    default: return x->LockLight("Kana");
  }
}

}  // namespace kiv
