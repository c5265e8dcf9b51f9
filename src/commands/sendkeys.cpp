#include "commands/sendkeys.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>

#include "engine/commands.h"
#include "engine/eval.h"
#include "engine/textkit.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/vkeys.h"
#include "platform/x11keys.h"
#include "window/eventstate.h"
#include "window/kivwindow.h"

namespace kiv {
namespace {

// The named keys of braces, as virtual-key codes.
int NamedKey(const QString& name) {
  static const QHash<QString, int> keys = [] {
    QHash<QString, int> k{
        {QStringLiteral("ENTER"), 0x0D},     {QStringLiteral("TAB"), 0x09},       {QStringLiteral("ESC"), 0x1B},
        {QStringLiteral("ESCAPE"), 0x1B},    {QStringLiteral("BS"), 0x08},        {QStringLiteral("BKSP"), 0x08},
        {QStringLiteral("BACKSPACE"), 0x08}, {QStringLiteral("DEL"), 0x2E},       {QStringLiteral("DELETE"), 0x2E},
        {QStringLiteral("INS"), 0x2D},       {QStringLiteral("INSERT"), 0x2D},    {QStringLiteral("HOME"), 0x24},
        {QStringLiteral("END"), 0x23},       {QStringLiteral("PGUP"), 0x21},      {QStringLiteral("PGDN"), 0x22},
        {QStringLiteral("UP"), 0x26},        {QStringLiteral("DOWN"), 0x28},      {QStringLiteral("LEFT"), 0x25},
        {QStringLiteral("RIGHT"), 0x27},     {QStringLiteral("BREAK"), 0x03},     {QStringLiteral("CAPSLOCK"), 0x14},
        {QStringLiteral("NUMLOCK"), 0x90},   {QStringLiteral("SCROLLLOCK"), 0x91}, {QStringLiteral("PRTSC"), 0x2C},
        {QStringLiteral("HELP"), 0x2F},      {QStringLiteral("ADD"), 0x6B},       {QStringLiteral("SUBTRACT"), 0x6D},
        {QStringLiteral("MULTIPLY"), 0x6A},  {QStringLiteral("DIVIDE"), 0x6F},
    };
    for (int i = 1; i <= 16; ++i) k.insert(QStringLiteral("F%1").arg(i), 0x6F + i);
    return k;
  }();
  return keys.value(name.toUpper(), 0);
}

KeyStroke StrokeOfVirtualKey(int vk) {
  KeyStroke s;
  s.key = QtKeyOfVirtualKey(vk, s.text);
  return s;
}

// A character types itself; a capital is the letter's key with Shift.
KeyStroke StrokeOfChar(QChar c) {
  KeyStroke s;
  s.text = QString(c);
  if (c.unicode() >= 0x80) return s;  // kana, kanji: the text alone
  if (c.isLetter()) {
    s.key = Qt::Key_A + (c.toUpper().unicode() - u'A');
    if (c.isUpper()) s.modifiers = Qt::ShiftModifier;
  } else {
    s.key = c.unicode();  // Qt's keys of printable ASCII are their codes
  }
  return s;
}

Qt::KeyboardModifiers ModifierOf(QChar c) {
  switch (c.unicode()) {
    case u'+': return Qt::ShiftModifier;
    case u'^': return Qt::ControlModifier;
    case u'%': return Qt::AltModifier;
    default: return Qt::NoModifier;
  }
}

void Apply(KeyStroke& s, Qt::KeyboardModifiers mods) {
  s.modifiers |= mods;
  if ((mods & Qt::ShiftModifier) && s.text.size() == 1 && s.text[0].isLetter()) s.text = s.text.toUpper();
}

// {…}: a named key or one character, and a repeat count after a space.
bool ParseBrace(const QString& keys, qsizetype& i, QList<KeyStroke>& out) {
  // "}" may itself be the character: {}} and {} 3}
  qsizetype close = keys.indexOf(u'}', i + 2);
  if (close < 0) return false;
  const QString inside = keys.mid(i + 1, close - i - 1);
  i = close + 1;
  QString name = inside;
  int count = 1;
  const qsizetype space = inside.lastIndexOf(u' ');
  if (space > 0) {
    bool ok = false;
    count = inside.mid(space + 1).toInt(&ok);
    if (!ok || count < 0) return false;
    name = inside.left(space);
  }
  KeyStroke s;
  if (name.size() == 1) s = StrokeOfChar(name[0]);
  else if (const int vk = NamedKey(name)) s = StrokeOfVirtualKey(vk);
  else return false;
  for (int n = 0; n < count; ++n) out.append(s);
  return true;
}

bool ParseKeys(const QString& keys, qsizetype& i, QList<KeyStroke>& out, bool inGroup);

// One key or group, with the modifiers written before it.
bool ParseOne(const QString& keys, qsizetype& i, QList<KeyStroke>& out) {
  Qt::KeyboardModifiers mods;
  while (i < keys.size() && ModifierOf(keys[i]) != Qt::NoModifier) mods |= ModifierOf(keys[i++]);
  if (i >= keys.size()) return false;
  QList<KeyStroke> part;
  const QChar c = keys[i];
  if (c == u'(') {
    ++i;
    if (!ParseKeys(keys, i, part, true)) return false;
  } else if (c == u'{') {
    if (!ParseBrace(keys, i, part)) return false;
  } else if (c == u'~') {
    part.append(StrokeOfVirtualKey(0x0D));
    ++i;
  } else if (c == u')' || c == u'}') {
    return false;
  } else {
    part.append(StrokeOfChar(c));
    ++i;
  }
  for (KeyStroke& s : part) Apply(s, mods);
  out.append(part);
  return true;
}

bool ParseKeys(const QString& keys, qsizetype& i, QList<KeyStroke>& out, bool inGroup) {
  while (i < keys.size()) {
    if (keys[i] == u')') {
      if (!inGroup) return false;
      ++i;
      return true;
    }
    if (!ParseOne(keys, i, out)) return false;
  }
  return !inGroup;
}

// The program's window of that title (else the first whose title begins so),
// or for our own process id the active one; none for anything else.
KivWindow* TargetWindow(const QString& target) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  QList<KivWindow*> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* k = qobject_cast<KivWindow*>(w); k && k->isVisible()) windows << k;
  if (IsNumeric(target)) {
    if (qint64(ToNumber(target)) != QCoreApplication::applicationPid()) return nullptr;
    auto* active = qobject_cast<KivWindow*>(QApplication::activeWindow());
    return active ? active : windows.value(0);
  }
  for (KivWindow* w : windows)
    if (w->windowTitle() == target) return w;
  for (KivWindow* w : windows)
    if (w->windowTitle().startsWith(target)) return w;
  return nullptr;
}

enum class Target { None, Ours, Other };

// Activates the named window: ours, else (under X11) another program's.
Target ActivateTarget(StatementRecord& rec) {
  if (rec.HeArg.isEmpty()) return Target::Ours;
  const QString target = EvalValue(rec.HeArg);
  PumpMessages();
  KivWindow* w = TargetWindow(target);
  if (!w) {
    const unsigned long other = FindOtherWindow(target, IsNumeric(target));
    return other && ActivateOtherWindow(other) ? Target::Other : Target::None;
  }
  if (!IsHeadless()) w->raise();  // offscreen has no stacking
  w->activateWindow();
  QApplication::setActiveWindow(w);
  return Target::Ours;
}

void TypeOnOther(const QList<KeyStroke>& strokes) {
  QList<X11Key> keys;
  for (const KeyStroke& s : strokes)
    keys << X11KeyOf(s.key, s.text, s.modifiers & Qt::ShiftModifier, s.modifiers & Qt::ControlModifier,
                     s.modifiers & Qt::AltModifier);
  TypeOnX11(keys);
}

// 入力２ on another program: each character's code page 932 code is the key, as
// on our own windows; a double-byte character ends the keys there.
void TypeCodesOnOther(const QString& keys) {
  QList<KeyStroke> strokes;
  for (QChar c : keys) {
    const QByteArray code = ToCp932(QString(c));
    if (code.size() != 1) break;
    KeyStroke s;
    s.key = QtKeyOfVirtualKey(uchar(code[0]), s.text);
    strokes << s;
  }
  TypeOnOther(strokes);
}

QWidget* FocusedWidget() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  QWidget* active = QApplication::activeWindow();
  QWidget* focus = active ? active->focusWidget() : QApplication::focusWidget();
  return focus ? focus : active;
}

void Post(QWidget* target, const KeyStroke& s) {
  // posted, not sent: like real input they wait until events are processed
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, s.key ? s.key : Qt::Key_unknown, s.modifiers, s.text));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, s.key ? s.key : Qt::Key_unknown, s.modifiers, s.text));
}

// The keys sent are taken at once; the key event whose procedure sent them
// keeps its own code (else it would read as replaced by the last key sent).
void PumpKeepingKeyState() {
  const InputStateRecord kept = EventState().InputState;
  PumpMessages();
  EventState().InputState = kept;
}

}  // namespace

std::optional<QList<KeyStroke>> ParseSendKeys(const QString& keys) {
  QList<KeyStroke> out;
  qsizetype i = 0;
  if (!ParseKeys(keys, i, out, false)) return std::nullopt;
  return out;
}

void CmdSendKeys(StatementRecord& rec) {
  const QString keys = EvalValue(rec.WoArg);
  const std::optional<QList<KeyStroke>> strokes = ParseSendKeys(keys);
  const Target target = ActivateTarget(rec);
  if (target == Target::None || !strokes) return;
  if (target == Target::Other) return TypeOnOther(*strokes);
  if (QWidget* focused = FocusedWidget())
    for (const KeyStroke& s : *strokes) Post(focused, s);
  PumpKeepingKeyState();
}

void SendKeysText(const QString& text) {
  for (QChar c : text) {
    QByteArray code = ToCp932(QString(c));
    if (code.size() != 1) Fail(QStringLiteral("a double-byte character cannot be sent as a key"));
    PressKey(uchar(code[0]));
  }
}

void CmdSendKeys2(StatementRecord& rec) {
  const QString keys = EvalValue(rec.WoArg);
  const Target target = ActivateTarget(rec);
  if (target == Target::None) return;
  if (target == Target::Other) return TypeCodesOnOther(keys);
  SendKeysText(keys);
  PumpKeepingKeyState();
}

}  // namespace kiv
