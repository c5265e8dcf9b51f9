/*
 * Maps Windows virtual-key codes to Qt keys through one set of tables, and queues synthetic
 * strokes built from them. KeyOfVirtualKey handles ranges and single codes and passes the rest to
 * OemKey. The reverse hash is filled by running that same function over the codes, so a new table
 * entry serves both directions. PressKey looks up the key, finds a target widget and posts a press
 * followed by a release.
 */
#include "platform/vkeys.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>

namespace kiv {

namespace {

// One table row. The modifiers tell a keypad key from its twin on the main keyboard, since both
// have the same Qt key number.
struct QtKey {
  int Key = 0;  // 0: the code presses no key Qt knows
  QString Text;
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

// The OEM keys as the Japanese (JIS) keyboard has them.
QtKey OemKey(int vk) {
  // 0xDC and 0xE2 both give the backslash key, so the reverse lookup of that key answers with the
  // lower code, 0xDC.
  switch (vk) {
    case 0xBA: return {Qt::Key_Colon, QStringLiteral(":")};
    case 0xBB: return {Qt::Key_Semicolon, QStringLiteral(";")};
    case 0xBC: return {Qt::Key_Comma, QStringLiteral(",")};
    case 0xBD: return {Qt::Key_Minus, QStringLiteral("-")};
    case 0xBE: return {Qt::Key_Period, QStringLiteral(".")};
    case 0xBF: return {Qt::Key_Slash, QStringLiteral("/")};
    case 0xC0: return {Qt::Key_At, QStringLiteral("@")};
    case 0xDB: return {Qt::Key_BracketLeft, QStringLiteral("[")};
    case 0xDC: return {Qt::Key_Backslash, QStringLiteral("\\")};
    case 0xDD: return {Qt::Key_BracketRight, QStringLiteral("]")};
    case 0xDE: return {Qt::Key_AsciiCircum, QStringLiteral("^")};
    case 0xE2: return {Qt::Key_Backslash, QStringLiteral("\\")};
    default: return {};
  }
}

// The key a Windows virtual-key code names, with the text it types when
// pressed alone (no shift: letters type lower case).
QtKey KeyOfVirtualKey(int vk) {
  if (vk >= 0x30 && vk <= 0x39) return {Qt::Key_0 + (vk - 0x30), QString(QChar(vk))};
  // Codes 0x41 to 0x5A are the upper-case ASCII letters, and adding 0x20 gives the lower-case
  // text: 0x41 becomes Key_A with "a".
  if (vk >= 0x41 && vk <= 0x5A) return {Qt::Key_A + (vk - 0x41), QString(QChar(vk + 0x20))};
  // 0x65 becomes Key_5 with the text "5", as 0x35 does, but carries the keypad modifier.
  if (vk >= 0x60 && vk <= 0x69)
    return {Qt::Key_0 + (vk - 0x60), QString(QChar(u'0' + (vk - 0x60))), Qt::KeypadModifier};
  // Relies on Qt numbering its function keys consecutively; the last code, 0x87, is 23 past 0x70
  // and so gives F24.
  if (vk >= 0x70 && vk <= 0x87) return {Qt::Key_F1 + (vk - 0x70), QString()};
  switch (vk) {
    case 0x03: return {Qt::Key_Cancel, QString()};
    case 0x08: return {Qt::Key_Backspace, QStringLiteral("\b")};
    case 0x09: return {Qt::Key_Tab, QStringLiteral("\t")};
    case 0x0C: return {Qt::Key_Clear, QString()};
    case 0x0D: return {Qt::Key_Return, QStringLiteral("\r")};
    // The general code and the left and right codes share one Qt key. The side is lost, and the
    // reverse lookup gives the general code, here 0x10.
    case 0x10: case 0xA0: case 0xA1: return {Qt::Key_Shift, QString()};
    case 0x11: case 0xA2: case 0xA3: return {Qt::Key_Control, QString()};
    case 0x12: case 0xA4: case 0xA5: return {Qt::Key_Alt, QString()};
    case 0x13: return {Qt::Key_Pause, QString()};
    case 0x14: return {Qt::Key_CapsLock, QString()};
    case 0x15: return {Qt::Key_Kana_Lock, QString()};
    case 0x19: return {Qt::Key_Kanji, QString()};
    case 0x1B: return {Qt::Key_Escape, QStringLiteral("\x1b")};
    case 0x1C: return {Qt::Key_Henkan, QString()};
    case 0x1D: return {Qt::Key_Muhenkan, QString()};
    case 0x20: return {Qt::Key_Space, QStringLiteral(" ")};
    case 0x21: return {Qt::Key_PageUp, QString()};
    case 0x22: return {Qt::Key_PageDown, QString()};
    case 0x23: return {Qt::Key_End, QString()};
    case 0x24: return {Qt::Key_Home, QString()};
    case 0x25: return {Qt::Key_Left, QString()};
    case 0x26: return {Qt::Key_Up, QString()};
    case 0x27: return {Qt::Key_Right, QString()};
    case 0x28: return {Qt::Key_Down, QString()};
    case 0x29: return {Qt::Key_Select, QString()};
    case 0x2A: return {Qt::Key_Printer, QString()};
    case 0x2B: return {Qt::Key_Execute, QString()};
    case 0x2C: return {Qt::Key_Print, QString()};
    case 0x2D: return {Qt::Key_Insert, QString()};
    case 0x2E: return {Qt::Key_Delete, QString()};
    case 0x2F: return {Qt::Key_Help, QString()};
    case 0x5B: case 0x5C: return {Qt::Key_Meta, QString()};
    case 0x5D: return {Qt::Key_Menu, QString()};
    case 0x5F: return {Qt::Key_Sleep, QString()};
    case 0x6A: return {Qt::Key_Asterisk, QStringLiteral("*"), Qt::KeypadModifier};
    case 0x6B: return {Qt::Key_Plus, QStringLiteral("+"), Qt::KeypadModifier};
    case 0x6D: return {Qt::Key_Minus, QStringLiteral("-"), Qt::KeypadModifier};
    case 0x6E: return {Qt::Key_Period, QStringLiteral("."), Qt::KeypadModifier};
    case 0x6F: return {Qt::Key_Slash, QStringLiteral("/"), Qt::KeypadModifier};
    case 0x90: return {Qt::Key_NumLock, QString()};
    case 0x91: return {Qt::Key_ScrollLock, QString()};
    // A code in neither table comes back from OemKey as a default QtKey, whose Key of 0 callers
    // test for.
    default: return OemKey(vk);
  }
}

QWidget* KeyTarget() {
  // A program without a QApplication has no widgets to ask for, so the cast fails and there is no
  // target.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  QWidget* w = QApplication::focusWidget();
  return w ? w : QApplication::activeWindow();
}

}  // namespace

// The text is overwritten in every case: it becomes empty for a key that types nothing and for an
// unknown code, which also returns 0.
int QtKeyOfVirtualKey(int virtualKey, QString& text) {
  QtKey k = KeyOfVirtualKey(virtualKey);
  text = k.Text;
  return k.Key;
}

int VirtualKeyOfQtKey(int qtKey, bool keypad) {
  // the first code of a key wins (the left Shift before the right one)
  static const QHash<qint64, int> reverse = [] {
    QHash<qint64, int> r;
    for (int vk = 1; vk < 255; ++vk) {
      QtKey k = KeyOfVirtualKey(vk);
      // The lowest bit marks the keypad, so both forms of a key fit in one hash: Key_5 (0x35) is
      // stored as 0x6A, or as 0x6B on the keypad.
      const qint64 key = qint64(k.Key) * 2 + (k.Modifiers & Qt::KeypadModifier ? 1 : 0);
      if (k.Key && !r.contains(key)) r.insert(key, vk);
    }
    return r;
  }();
  // The keypad form is tried first, then the plain one. Home has no keypad entry, so Home with
  // keypad set still gives 0x24. The fallback doesn't work the other way: Key_Asterisk without
  // keypad finds nothing and gives 0.
  if (int vk = reverse.value(qint64(qtKey) * 2 + (keypad ? 1 : 0))) return vk;
  return reverse.value(qint64(qtKey) * 2);
}

void PressKey(int virtualKey) {
  QtKey k = KeyOfVirtualKey(virtualKey);
  // An unknown code skips the search for a target, and without a target nothing is posted; the
  // wait below happens either way.
  if (QWidget* target = k.Key ? KeyTarget() : nullptr) {
    // posted, not sent: like real input they wait until events are processed
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, k.Key, k.Modifiers, k.Text));
    // The event queue takes ownership of both events, so they must be on the heap and each needs
    // its own object.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, k.Key, k.Modifiers, k.Text));
  }
  QThread::msleep(50);
}

}  // namespace kiv
