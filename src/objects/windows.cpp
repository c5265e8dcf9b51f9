/*
 * Turns window kinds into Qt window flags and brings windows onto the screen. ShowWindowByText
 * finds or makes the window, makes it current and passes it to ShowWindowObj, which applies the
 * initial state and, for a modal show, pumps messages until the window is gone. Changing flags
 * hides a window in Qt, so the functions that do it note the visibility first and show the window
 * again afterwards.
 */
#include "objects/windows.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>

#include "engine/commands.h"
#include "engine/core.h"
#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/textkit.h"
#include "objects/creation.h"
#include "objects/objecthooks.h"
#include "window/objectstate.h"

namespace kiv {

// The position in the list is the kind number, in step with the cases of FrameOfKind: 固定 is 1,
// フルスクリーン is 5.
const QStringList& WindowKindWords() {
  static const QStringList words = {QStringLiteral("標準"), QStringLiteral("固定"), QStringLiteral("縁無し"),
                                    QStringLiteral("ツール"), QStringLiteral("固定ツール"),
                                    QStringLiteral("フルスクリーン")};
  return words;
}

namespace {

struct KindFrame {
  Qt::WindowFlags flags;
  bool fixed;      // not resizable by the user
  bool maximized;
};

KindFrame FrameOfKind(int kind) {
  const Qt::WindowFlags standard = Qt::Window;
  // With CustomizeWindowHint only the named parts of the title bar are asked for, and the maximize
  // button is left out.
  const Qt::WindowFlags noMaximize = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                     Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                     Qt::WindowCloseButtonHint;
  switch (kind) {
    case 1: return {noMaximize, true, false};
    case 2: return {Qt::Window | Qt::FramelessWindowHint, false, false};
    case 3: return {Qt::Tool, false, false};
    case 4: return {Qt::Tool, true, false};
    case 5: return {Qt::Window | Qt::FramelessWindowHint, false, true};
    default: return {standard, false, false};
  }
}

}  // namespace

QString TitleBarBitsProp() { return QStringLiteral("タイトルバー"); }

void SetWindowKind(KivWindow* window, int kind) {
  if (!window) Fail(QStringLiteral("no window"));
  // Visibility and size are read before the flags change, because setWindowFlags hides the window
  // and the new frame must go around the old client size.
  const bool wasVisible = window->isVisible();
  const QSize client = window->size();
  const KindFrame frame = FrameOfKind(kind);
  window->SetFixedFrame(false);
  window->setWindowFlags(frame.flags);
  // the tool kinds drop the layering that 透明度 gave; Prop keeps the percentage
  if (kind == 3 || kind == 4) window->setWindowOpacity(1.0);
  RefreshWindowFrame(window);
  window->SetProp(QStringLiteral("種類"), kind);
  window->SetProp(TitleBarBitsProp(), QVariant());
  window->resize(client);
  // The fixed state was lifted before the flags changed and is set again only now, after the
  // client size is restored.
  window->SetFixedFrame(frame.fixed);
  if (frame.maximized) window->setWindowState(window->windowState() | Qt::WindowMaximized);
  if (wasVisible) window->show();
}

void RefreshWindowFrame(KivWindow* window) {
  if (!window->Prop(QStringLiteral("変形")).toBool()) window->clearMask();
  if (KIV().HostedMode) window->move(0, 0);
}

void ApplyInitialState(KivWindow* window) {
  // A value other than 1, 2 or 3 leaves the window's place and state as they are.
  const double state = ToNumber(window->Prop(QStringLiteral("初期状態")).toString());
  if (state == 1) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (KIV().HostedMode || !screen) return;
    const QRect s = screen->geometry(), f = window->frameGeometry();
    // Centres the outer frame, not the client area: an 800×600 frame on a 1920×1080 screen goes to
    // 560,240.
    window->move((s.width() - f.width()) / 2, (s.height() - f.height()) / 2);
  } else if (state == 2) {
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
  } else if (state == 3) {
    window->setWindowState(window->windowState() | Qt::WindowMinimized);
  }
}

void ShowWindowObj(KivWindow* window, bool topmost, bool modal) {
  try {
    if (!window) Fail(QStringLiteral("no window"));
    if (topmost) SetTopMost(window, true);
    ApplyInitialState(window);
    if (!modal) {
      window->show();
      if (ObjectHooks().PrepareFormMenu) ObjectHooks().PrepareFormMenu(window);
      return;
    }
    // Procedures run by PumpMessages can destroy the window, so it is watched through a QPointer
    // and tested before each use.
    QPointer<KivWindow> guard(window);
    const Qt::WindowModality before = window->windowModality();
    // Set before show(), since Qt does not apply a changed modality to a window that is already
    // visible.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    if (ObjectHooks().PrepareFormMenu) ObjectHooks().PrepareFormMenu(window);
    KIVEngine& e = KIV();
    // The loop also ends when StopFlag is set, even with the window still visible. The 10 ms sleep
    // keeps the wait from taking a whole processor.
    while (guard && guard->isVisible() && !e.StopFlag) {
      PumpMessages();
      QThread::msleep(10);
    }
    if (guard) guard->setWindowModality(before);
  } catch (const EngineFailure& f) {
    RaiseError(999, IconInformation, f.what_text);
  }
}

void SetWindowOpacity(KivWindow* window, int percent) {
  qint32 alpha = 0;
  // outside 0–100 % the alpha is kept within what a window can take
  if (!ToInt32(255.0 - percent * 255.0 / 100.0, alpha)) alpha = percent < 0 ? 255 : 0;
  // 25 % gives 191.25, so alpha 191 and an opacity of about 0.75; 150 % gives a negative alpha,
  // which is raised to 0.
  window->setWindowOpacity(qBound(0, alpha, 255) / 255.0);
}

void SetTopMost(KivWindow* window, bool on) {
  const bool wasVisible = window->isVisible();
  window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (wasVisible) window->show();
}

// A listed window name is tried first, then それ when the current result is an object, and last a
// kind word, which makes a new window.
bool ShowWindowByText(const QString& text, const QString& placement, const QString& style) {
  KIVEngine& e = KIV();
  ObjectState& s = Objects();
  KivWindow* window = nullptr;
  if (auto* o = qobject_cast<KivObject*>(s.WindowList.Object(ObjectNameKey(text)))) window = o->AsWindow();
  if (!window && text == QStringLiteral("それ") && e.ResultValue.Text() == ObjectMark() && s.ThatObject)
    window = s.ThatObject->AsWindow();
  if (window) {
    e.CurrentWindow = window;
  } else {
    if (!IsWindowKindText(text) || InStrOutside(QStringView(text).mid(1), u"の") != 0) return false;
    QString kind = text, name;
    KivObject* made = nullptr;
    SkipFailure([&] { made = CreateObjectByKind(kind, name, false); });
    // A creation that failed was still a window's text, so the answer is true although nothing is
    // shown.
    if (!made || !made->AsWindow()) return true;
    window = made->AsWindow();
    e.CurrentWindow = window;
  }
  SetThatObject(window->Facade());
  PumpMessages();
  const bool modal = style == QStringLiteral("モーダル") || style == QStringLiteral("ダイアログ");
  // The pumped messages may have closed or replaced the window, so CurrentWindow is read again
  // instead of the local pointer.
  if (e.CurrentWindow) ShowWindowObj(e.CurrentWindow.data(), placement == QStringLiteral("常に手前"), modal);
  return true;
}

}  // namespace kiv
