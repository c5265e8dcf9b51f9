/*
 * Plays an events script against the running program, one line at a time. The constructor reads
 * the script and starts a timer; Tick waits until the program is idle, then hands the next line to
 * Play, which picks the handler by the first word. The handlers look the object up with Find,
 * choose the widget with InputOf or an item search, and send Qt events to it. Failures are printed
 * with the line's number and the script goes on, but a program that stays busy too long is
 * stopped. RunEnded, called after the run, names the first line left unplayed.
 */
#include "guihost/player.h"

#include "guihost/items.h"
#include "guihost/listviewitems.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QImage>
#include <QInputMethodEvent>
#include <QComboBox>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QThread>
#include <QUrl>
#include <QtTest/QTest>

#include "engine/commands.h"
#include "engine/engine.h"
#include "platform/vkeys.h"
#include "objects/lookup.h"
#include "objects/objects.h"
#include "platform/dialogs.h"
#include "window/canvas.h"
#include "window/events.h"
#include "window/keynames.h"
#include "window/kivwindow.h"
#include "window/objectstate.h"
#include "window/richtext.h"
#include "window/tray.h"

namespace kiv {

namespace {

// The first limit counts from the last action and ends the run; the second bounds one until line,
// after which the script goes on.
const int kNotIdleMs = 20000;
const int kUntilMs = 10000;

// What a lookup or a read by the host changes, put back afterwards.
class KeepProgramState {
 public:
  KeepProgramState()
      : that_(Objects().ThatObject), window_(KIV().CurrentWindow), result_(KIV().ResultValue) {}
  ~KeepProgramState() {
    Objects().ThatObject = that_;
    KIV().CurrentWindow = window_;
    KIV().ResultValue = result_;
  }

 private:
  // Weak pointers: an object or window destroyed while the host looks something up is put back as
  // null, not as a dangling address.
  QPointer<KivObject> that_;
  QPointer<KivWindow> window_;
  KivValue result_;
};

Qt::MouseButton ButtonOfAction(const QString& a) {
  if (a == QLatin1String("rightclick")) return Qt::RightButton;
  if (a == QLatin1String("middleclick")) return Qt::MiddleButton;
  return Qt::LeftButton;
}

}  // namespace

// A word may mix plain and quoted parts: a「b c」d is the one word ab cd. Outside quotes a # ends
// the line even in the middle of a word; inside them it is text. A quote left open runs to the end
// of the line.
QStringList SplitEventLine(const QString& line) {
  QStringList words;
  QString word;
  bool quoted = false, any = false;
  for (QChar c : line) {
    if (quoted) {
      if (c == u'」') quoted = false;
      else word += c;
      continue;
    }
    if (c == u'#') break;
    if (c == u'「') {
      // Setting any here lets 「」 count as a word, so a script can write an empty text.
      quoted = any = true;
    } else if (c == u' ' || c == u'\t' || c == QChar(0x3000)) {
      if (any) words << word;
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words << word;
  return words;
}

EventPlayer::EventPlayer(const QString& scriptPath) {
  QFile f(scriptPath);
  if (f.open(QIODevice::ReadOnly)) {
    const QStringList text = QString::fromUtf8(f.readAll()).split(u'\n');
    // Blank and comment lines are dropped, so each kept line carries its own number, counted from
    // 1, for the messages.
    for (int i = 0; i < text.size(); ++i) {
      QString t = text[i];
      if (t.endsWith(u'\r')) t.chop(1);
      const QStringList words = SplitEventLine(t);
      if (!words.isEmpty()) lines_.append({i + 1, words});
    }
  }
  sinceAction_.start();
  connect(&timer_, &QTimer::timeout, this, &EventPlayer::Tick);
  timer_.start(10);
}

void EventPlayer::RunEnded() {
  timer_.stop();
  // Tick moves next_ on before it plays a line, so a line during which the program ends does not
  // count as unplayed.
  if (next_ < lines_.size()) PrintLine(QStringLiteral("events: run ended before line %1").arg(lines_[next_].number));
}

void EventPlayer::Problem(const QString& reason) {
  PrintLine(QStringLiteral("events line %1: %2").arg(current_).arg(reason));
}

// A line plays while 待機 waits outside any procedure and a whole round of it
// has passed since the last action, so posted events and short timers have run.
void EventPlayer::Tick() {
  // wait and until pump messages while they play, and the timer can fire in those pumps; without
  // this the next line would play inside the current one.
  if (playing_) return;
  KIVEngine& e = KIV();
  ObjectState& s = Objects();
  if (e.StopFlag) return;
  // An action that finished in round 7 lets the next line play from round 9, so round 8 has passed
  // whole.
  const bool idle = s.InIdleWait && EventDepth() == 0 && s.IdleRounds >= lastRound_ + 2;
  if (!idle) {
    if (sinceAction_.elapsed() > kNotIdleMs) {
      current_ = next_ < lines_.size() ? lines_[next_].number : current_;
      Problem(QStringLiteral("not idle"));
      e.DoStop();
    }
    return;
  }
  // The end is checked after the idle test, so what the last line set off gets its round before
  // the program is stopped.
  if (next_ >= lines_.size()) {
    e.DoStop();
    return;
  }
  const Line& line = lines_[next_++];
  current_ = line.number;
  playing_ = true;
  Play(line.words);
  playing_ = false;
  lastRound_ = s.IdleRounds;
  sinceAction_.restart();
}

KivObject* EventPlayer::Find(const QString& name) {
  KeepProgramState keep;
  // FindObject gets a copy, so the message can show the name as the script wrote it. Find prints
  // the problem itself; callers only return on null.
  QString text = name;
  qsizetype pos = -1;
  KivObject* obj = FindObject(text, true, false, pos);
  if (!obj) Problem(QStringLiteral("no object «%1»").arg(name));
  return obj;
}

QWidget* EventPlayer::InputOf(KivObject* obj, const QString& name) {
  QWidget* w = nullptr;
  // The order matters: the focus proxy may itself be a scroll area, whose mouse input arrives at
  // its viewport, and an editable combo box takes its input in its line edit. A script's
  // coordinates count from the widget this ends at.
  if (KivWindow* win = obj->AsWindow()) w = win->Canvas();
  else w = obj->Widget();
  // a widget that hands its input on (a folder list's view, a browser's page, a rich text's box) takes it there
  if (w && w->focusProxy()) w = w->focusProxy();
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) w = area->viewport();
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) w = combo->lineEdit();
  if (!w || !w->isVisible()) {
    Problem(QStringLiteral("hidden «%1»").arg(name));
    return nullptr;
  }
  return w;
}

QString EventPlayer::Read(const QString& name, const QString& setting) {
  KeepProgramState keep;
  QString reference = name + QStringLiteral("の") + setting, args;
  bool notASetting = false;
  return GetObjSetting(reference, args, notASetting, false);
}

void EventPlayer::Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms && !KIV().StopFlag) {
    PumpMessages();
    QThread::msleep(5);
  }
}

// Some actions are matched together with their word count, so wait without a number ends as an
// unknown action; the others check the count in their handler and print their usage.
void EventPlayer::Play(const QStringList& words) {
  const QString& a = words.at(0);
  if (a == QLatin1String("click") || a == QLatin1String("dblclick") || a == QLatin1String("rightclick") ||
      a == QLatin1String("middleclick")) {
    Mouse(words);
  } else if (a == QLatin1String("move") || a == QLatin1String("drag")) {
    Path(words, a == QLatin1String("drag"));
  } else if (a == QLatin1String("type") || a == QLatin1String("key")) {
    Keys(words, a == QLatin1String("type"));
  } else if (a == QLatin1String("drop") || a == QLatin1String("droptext")) {
    Drop(words, a == QLatin1String("drop"));
  } else if (a == QLatin1String("close") || a == QLatin1String("state") || a == QLatin1String("resize")) {
    WindowAct(words);
  } else if ((a == QLatin1String("pixel") && words.size() == 4) || (a == QLatin1String("snapshot") && words.size() == 3)) {
    Picture(words);
  } else if (a == QLatin1String("select") && words.size() == 3) {
    Select(words);
  } else if (a == QLatin1String("menu")) {
    Menu(words);
  } else if (a == QLatin1String("tray")) {
    Tray(words);
  } else if (a == QLatin1String("wait") && words.size() == 2) {
    Pump(words[1].toInt());
  } else if (a == QLatin1String("read") && words.size() == 3) {
    if (Find(words[1])) PrintLine(words[1] + QStringLiteral("の") + words[2] + u'\t' + Read(words[1], words[2]));
  } else if (a == QLatin1String("until") && words.size() == 4) {
    if (!Find(words[1])) return;
    QElapsedTimer t;
    t.start();
    // The value is read before the first pump, so one that already matches costs no wait. A
    // timeout prints a problem and the script continues.
    while (Read(words[1], words[2]) != words[3]) {
      if (t.elapsed() > kUntilMs || KIV().StopFlag) {
        Problem(QStringLiteral("«%1の%2» never became «%3»").arg(words[1], words[2], words[3]));
        return;
      }
      PumpMessages();
      QThread::msleep(5);
    }
  } else {
    Problem(QStringLiteral("unknown action «%1»").arg(a));
  }
}

void EventPlayer::Mouse(const QStringList& words) {
  if (words.size() < 2 || words.size() > 4) return Problem(QStringLiteral("click NAME [X Y | item]"));
  KivObject* obj = Find(words[1]);
  if (obj && words.size() == 3 && !IsListView(obj->Widget())) return MouseOnItem(obj, words);
  QWidget* w = obj ? InputOf(obj, words[1]) : nullptr;
  if (!w) return;
  QPoint p = words.size() == 4 ? QPoint(words[2].toInt(), words[3].toInt()) : w->rect().center();
  // an item after the name: a list view's row or column header
  if (words.size() == 3) {
    // Both w and p are replaced: the target becomes the rows' or the header's viewport and the
    // point is counted from there.
    const QString problem = ListViewItemAt(obj->Widget(), words[2], w, p);
    if (problem == QLatin1String("no items")) return Problem(QStringLiteral("click NAME [X Y]"));
    if (!problem.isEmpty()) return Problem(problem);
  }
  if (words[0] != QLatin1String("dblclick")) return QTest::mouseClick(w, ButtonOfAction(words[0]), {}, p);
  // as the window system gives it: press, release, double click, release
  QPointer<QWidget> target = w;
  // Each step can run a procedure that closes the window, so the pointer is tested again before
  // the next.
  QTest::mouseClick(w, Qt::LeftButton, {}, p);
  if (target) QTest::mouseDClick(target.data(), Qt::LeftButton, {}, p);
  if (target) QTest::mouseRelease(target.data(), Qt::LeftButton, {}, p);
}

// The whole path is queued at once: a procedure that waits gets the rest while it pumps.
void EventPlayer::Path(const QStringList& words, bool drag) {
  // The action, the name and pairs of numbers make an even count; a drag has exactly two points.
  if (words.size() < 4 || words.size() % 2 != 0 || (drag && words.size() != 6))
    return Problem(drag ? QStringLiteral("drag NAME X1 Y1 X2 Y2") : QStringLiteral("move NAME X Y…"));
  KivObject* obj = Find(words[1]);
  QWidget* w = obj ? InputOf(obj, words[1]) : nullptr;
  if (!w) return;
  QList<QPoint> points;
  for (int i = 2; i + 1 < words.size(); i += 2) points << QPoint(words[i].toInt(), words[i + 1].toInt());
  // one timer per step, a millisecond apart: timers, unlike posted events, also
  // fire in the pumps of a procedure that waits
  QPointer<QWidget> target = w;
  // The count sets each timer's delay when it is queued: a drag presses at 1 ms, moves at 2 to 6
  // and releases at 7, which keeps the order.
  int step = 0;
  auto post = [target, &step](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held) {
    QTimer::singleShot(++step, Qt::PreciseTimer, target, [target, type, p, b, held] {
      if (!target) return;
      QMouseEvent m(type, QPointF(p), QPointF(target->mapToGlobal(p)), b, held, {});
      QCoreApplication::sendEvent(target, &m);
    });
  };
  if (!drag) {
    for (const QPoint& p : points) post(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    return;
  }
  const QPoint from = points[0], to = points[1];
  post(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  const int steps = 5;
  // From 10,10 to 60,20 the moves are 20,12, 30,14, 40,16, 50,18 and 60,20, so the last lies on
  // the release point. The left button is passed as held, not as the cause of the move.
  for (int i = 1; i <= steps; ++i) post(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
  post(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void EventPlayer::Keys(const QStringList& words, bool typed) {
  if (words.size() != 3) return Problem(typed ? QStringLiteral("type NAME text") : QStringLiteral("key NAME KEY"));
  KivObject* obj = Find(words[1]);
  QWidget* w = obj ? InputOf(obj, words[1]) : nullptr;
  if (!w) return;
  Qt::KeyboardModifiers mods;
  QString name = words[2];
  int qtKey = 0;
  if (!typed) {
    // Modifiers may come in any order and are cut up to their plus sign: Ctrl+Shift+A leaves A,
    // and Ctrl++ leaves +.
    for (;;) {
      if (name.startsWith(QLatin1String("Ctrl+"))) mods |= Qt::ControlModifier;
      else if (name.startsWith(QLatin1String("Shift+"))) mods |= Qt::ShiftModifier;
      else if (name.startsWith(QLatin1String("Alt+"))) mods |= Qt::AltModifier;
      else break;
      name = name.mid(name.indexOf(u'+') + 1);
    }
    int code = -1, shift = 0;
    KeyNameToCode(name, code, shift);
    QString text;
    // Only a name that comes back unchanged from its code is taken; any other spelling
    // KeyNameToCode may accept is reported as unknown.
    if (code > 0 && BareKeyName(code) == name) qtKey = QtKeyOfVirtualKey(code, text);
    if (!qtKey) return Problem(QStringLiteral("unknown key «%1»").arg(words[2]));
  }
  // keys go to the widget that has the focus, as Tab gives it: the control (or
  // its inner box), never a viewport, which would hand them up a second time
  QWidget* control = obj->AsWindow() ? obj->AsWindow()->Canvas() : obj->Widget();
  // a rich text's keys go to what shows its text: the inner box or its vertical view
  if (auto* rich = qobject_cast<KivRichTextObject*>(obj)) control = rich->Widget()->focusProxy();
  QWidget* focus = QApplication::focusWidget();
  // Focus already inside the control is left where it is, so an inner box that has it keeps it. If
  // the control does not get the focus, the keys are sent to it all the same.
  if (!focus || (focus != control && !control->isAncestorOf(focus))) control->setFocus(Qt::TabFocusReason);
  focus = QApplication::focusWidget();
  QPointer<QWidget> target = focus && (focus == control || control->isAncestorOf(focus)) ? focus : control;
  // An open label editor comes before the focus, since the keys then belong to the label being
  // edited.
  if (QWidget* editor = ListViewEditor(control)) target = editor;
  if (!typed) {
    QTest::keyClick(target.data(), Qt::Key(qtKey), mods);
    return;
  }
  // ASCII as key clicks, anything else as an input method's commit
  for (QChar c : words[2]) {
    if (!target) return;
    if (c.unicode() < 128) {
      QTest::keyClick(target.data(), c.toLatin1());
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QCoreApplication::sendEvent(target, &commit);
    }
  }
}

void EventPlayer::Drop(const QStringList& words, bool files) {
  if (words.size() < 3) return Problem(files ? QStringLiteral("drop NAME path…") : QStringLiteral("droptext NAME text"));
  KivObject* obj = Find(words[1]);
  QWidget* w = obj ? InputOf(obj, words[1]) : nullptr;
  if (!w) return;
  QMimeData data;
  if (files) {
    QList<QUrl> urls;
    for (int i = 2; i < words.size(); ++i) urls << QUrl::fromLocalFile(words[i]);
    data.setUrls(urls);
  } else {
    // Words are joined by one space, so wider gaps survive only inside 「」.
    data.setText(words.mid(2).join(u' '));
  }
  const QPointF p = w->rect().center();
  QPointer<QWidget> target = w;
  // A drop follows Qt's order of enter, move and drop. A target that refuses one of the first two
  // gets no more, and no problem is printed.
  QDragEnterEvent enter(p.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(w, &enter);
  if (!target || !enter.isAccepted()) return;
  QDragMoveEvent move(p.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(w, &move);
  if (!target || !move.isAccepted()) return;
  QDropEvent drop(p, Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(w, &drop);
}

// From the widget's rendering: a window's canvas, a control's own widget.
void EventPlayer::Picture(const QStringList& words) {
  KivObject* obj = Find(words[1]);
  if (!obj) return;
  // Unlike InputOf this keeps the control's own widget, so the numbers count from its outer
  // corner, not from a viewport.
  QWidget* w = obj->AsWindow() ? obj->AsWindow()->Canvas() : obj->Widget();
  if (!w || !w->isVisible()) return Problem(QStringLiteral("hidden «%1»").arg(words[1]));
  const QImage image = w->grab().toImage();
  if (words[0] == QLatin1String("snapshot")) {
    if (!image.save(words[2], "PNG")) Problem(QStringLiteral("cannot save «%1»").arg(words[2]));
    return;
  }
  const QPoint p(words[2].toInt(), words[3].toInt());
  if (!image.valid(p)) return Problem(QStringLiteral("no pixel %1,%2").arg(p.x()).arg(p.y()));
  // a shaped window shows nothing where its mask leaves the point out
  QWidget* top = w->window();
  // The mask is in the top window's coordinates, so the point is mapped there first; an empty mask
  // means the window is not shaped.
  if (!top->mask().isEmpty() && !top->mask().contains(w->mapTo(top, p)))
    return PrintLine(QStringLiteral("%1 %2,%3\tnone").arg(words[1]).arg(p.x()).arg(p.y()));
  PrintLine(QStringLiteral("%1 %2,%3\t%4").arg(words[1]).arg(p.x()).arg(p.y()).arg(image.pixelColor(p).name().toUpper()));
}

// click, dblclick, rightclick at the item written after the name.
void EventPlayer::MouseOnItem(KivObject* obj, const QStringList& words) {
  QWidget* w = obj->Widget();
  if (!w || !w->isVisible()) return Problem(QStringLiteral("hidden «%1»").arg(words[1]));
  // ClickItem serves only controls that answer ItemRect. The others give no items, and then a
  // plain click goes to Select while the other buttons and the double click are reported.
  const QString problem = ClickItem(w, words[2], ButtonOfAction(words[0]), words[0] == QLatin1String("dblclick"));
  // a tab or a toolbar button is clicked as select picks it
  if (problem == QLatin1String("no items") && words[0] == QLatin1String("click")) return Select(words);
  if (problem == QLatin1String("no items")) return Problem(QStringLiteral("no items «%1»").arg(words[1]));
  if (!problem.isEmpty()) Problem(problem);
}

// A click on an item of a list, combo box, tab bar, toolbar, tree, list view or grid.
void EventPlayer::Select(const QStringList& words) {
  KivObject* obj = Find(words[1]);
  if (!obj) return;
  QWidget* w = obj->Widget();
  if (!w || !w->isVisible()) return Problem(QStringLiteral("hidden «%1»").arg(words[1]));
  // List views have their own search, which also knows headers, positions and the selected row;
  // other controls go through SelectItem.
  if (IsListView(w)) {
    QWidget* target = nullptr;
    QPoint at;
    const QString problem = ListViewItemAt(w, words[2], target, at);
    if (!problem.isEmpty()) return Problem(problem);
    return QTest::mouseClick(target, Qt::LeftButton, {}, at);
  }
  const QString problem = SelectItem(w, words[2]);
  if (problem == QLatin1String("no items")) return Problem(QStringLiteral("no items «%1»").arg(words[1]));
  if (!problem.isEmpty()) Problem(problem);
}

void EventPlayer::Menu(const QStringList& words) {
  if (words.size() < 3) return Problem(QStringLiteral("menu WINDOW caption…"));
  KivObject* obj = Find(words[1]);
  if (!obj) return;
  KivWindow* w = obj->AsWindow();
  if (!w) return Problem(QStringLiteral("not a window «%1»").arg(words[1]));
  if (!w->isVisible()) return Problem(QStringLiteral("hidden «%1»").arg(words[1]));
  const QString problem = ClickMenu(w, words.mid(2));
  if (!problem.isEmpty()) Problem(problem);
}

// Offscreen there is no icon: its activation is called as the icon would call it.
void EventPlayer::Tray(const QStringList& words) {
  static const QHash<QString, QSystemTrayIcon::ActivationReason> reasons{
      {QStringLiteral("click"), QSystemTrayIcon::Trigger},
      {QStringLiteral("dblclick"), QSystemTrayIcon::DoubleClick},
      {QStringLiteral("rightclick"), QSystemTrayIcon::Context}};
  if (words.size() != 2 || !reasons.contains(words[1])) return Problem(QStringLiteral("tray click/dblclick/rightclick"));
  if (!TrayIcon().shown || !TrayIcon().Window) return Problem(QStringLiteral("no tray icon"));
  TrayIconActivated(reasons.value(words[1]));
}

void EventPlayer::WindowAct(const QStringList& words) {
  if (words.size() < 2) return Problem(QStringLiteral("%1 WINDOW").arg(words[0]));
  KivObject* obj = Find(words[1]);
  if (!obj) return;
  QPointer<KivWindow> w = obj->AsWindow();
  if (!w) return Problem(QStringLiteral("not a window «%1»").arg(words[1]));
  if (words[0] == QLatin1String("close")) {
    w->close();
  } else if (words[0] == QLatin1String("state") && words.size() == 3) {
    if (words[2] == QLatin1String("max")) w->showMaximized();
    else if (words[2] == QLatin1String("min")) w->showMinimized();
    else if (words[2] == QLatin1String("normal")) w->showNormal();
    else Problem(QStringLiteral("unknown state «%1»").arg(words[2]));
  } else if (words[0] == QLatin1String("resize") && words.size() == 4) {
    const QSize client(words[2].toInt(), words[3].toInt());
    // The canvas gets the wanted size and what surrounds it is kept: a window of 400×350 with a
    // canvas of 400×300, asked for 200×100, becomes 200×150.
    w->resize(w->size() + client - w->Canvas()->size());
  } else {
    Problem(QStringLiteral("unknown action «%1»").arg(words.join(u' ')));
  }
}

}  // namespace kiv
