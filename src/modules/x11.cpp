// The X11 module: other programs' windows through the window manager, keys
// typed with XTest, the keyboard's lock lights through XKB. The engine calls
// it only on an X11 display.
#include "platform/x11module.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace kiv::mod {
namespace {

// One connection per use, closed with the scope.
class Connection {
 public:
  // The null name makes Xlib take the display from the environment. Opening can fail, so users of
  // the class test get() for null.
  Connection() : d_(XOpenDisplay(nullptr)) {}
  ~Connection() {
    if (d_) XCloseDisplay(d_);
  }
  Display* get() const { return d_; }

 private:
  Display* d_;
};

// A window property as bytes (format 8) or longs (format 32), bounded.
QByteArray Property(Display* d, Window w, Atom name, Atom type, int* format) {
  Atom actualType = 0;
  int actualFormat = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  QByteArray out;
  // The 4096 counts units of 32 bits, so at most 16384 bytes are read and a longer property is cut
  // there. A missing property gives empty bytes and format 0.
  if (XGetWindowProperty(d, w, name, 0, 4096, False, type, &actualType, &actualFormat, &count, &after, &data) ==
          Success &&
      data) {
    // Xlib hands out format 32 items as C longs, whatever their size: where a long has 8 bytes,
    // three window ids take 24 bytes.
    const int unit = actualFormat == 32 ? int(sizeof(long)) : actualFormat / 8;
    out = QByteArray(reinterpret_cast<const char*>(data), qsizetype(count) * unit);
    XFree(data);
  }
  if (format) *format = actualFormat;
  return out;
}

QList<Window> ClientWindows(Display* d) {
  int format = 0;
  const QByteArray list =
      Property(d, DefaultRootWindow(d), XInternAtom(d, "_NET_CLIENT_LIST", False), XA_WINDOW, &format);
  QList<Window> out;
  // Without a window manager that keeps this list the format is not 32, and no windows are found.
  if (format != 32) return out;
  const auto* ids = reinterpret_cast<const long*>(list.constData());
  for (qsizetype i = 0; i < list.size() / qsizetype(sizeof(long)); ++i) out << Window(ids[i]);
  return out;
}

QString TitleOf(Display* d, Window w) {
  const QByteArray utf8 = Property(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), nullptr);
  // The UTF-8 title is preferred; the older WM_NAME is asked only when it is missing or empty.
  if (!utf8.isEmpty()) return QString::fromUtf8(utf8);
  return QString::fromLocal8Bit(Property(d, w, XA_WM_NAME, XA_STRING, nullptr));
}

long PidOf(Display* d, Window w) {
  int format = 0;
  const QByteArray pid = Property(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, &format);
  // A window that does not state its process gives -1.
  if (format != 32 || pid.size() < qsizetype(sizeof(long))) return -1;
  return *reinterpret_cast<const long*>(pid.constData());
}

void Press(Display* d, KeySym sym, bool down) {
  const KeyCode code = XKeysymToKeycode(d, sym);
  // Keycode 0 means that no key of the present layout carries the symbol, so nothing is sent.
  if (code) XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
}

}  // namespace

unsigned long FindOtherWindow(const QString& titleOrPid, bool byPid, bool exactOnly) {
  Connection c;
  Display* d = c.get();
  if (!d) return 0;
  const QList<Window> windows = ClientWindows(d);
  if (byPid) {
    const long pid = titleOrPid.toLong();
    for (Window w : windows)
      if (PidOf(d, w) == pid) return w;
    return 0;
  }
  // Exact titles are tried over the whole list before beginnings: "Note" finds the window "Note"
  // even if "Notebook" is listed earlier.
  for (Window w : windows)
    if (TitleOf(d, w) == titleOrPid) return w;
  // Every title starts with the empty string, so without this test an empty search would return
  // the first window.
  if (exactOnly || titleOrPid.isEmpty()) return 0;
  for (Window w : windows)
    if (TitleOf(d, w).startsWith(titleOrPid)) return w;
  return 0;
}

namespace {

// A request to the window manager about a client window, with the message's
// first two data words.
bool AskWindowManager(unsigned long window, const char* message, long data0, long data1) {
  Connection c;
  Display* d = c.get();
  if (!d || !window) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, message, False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = data0;
  e.xclient.data.l[1] = data1;
  // The message goes to the root window with the two substructure masks, which is where a window
  // manager listens for such requests. The true returned below means the request was sent, not
  // that it was carried out.
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
  return true;
}

}  // namespace

// The source is a pager (2), whose requests are honoured at once.
bool ActivateOtherWindow(unsigned long window) {
  return AskWindowManager(window, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
}

// The data words are the other way round from _NET_ACTIVE_WINDOW: here the time comes first and
// the source second.
bool CloseOtherWindow(unsigned long window) { return AskWindowManager(window, "_NET_CLOSE_WINDOW", CurrentTime, 2); }

void TypeOnX11(const QList<X11Key>& keys) {
  Connection c;
  Display* d = c.get();
  int event = 0, error = 0, major = 0, minor = 0;
  // Without a display or the XTest extension the keys are dropped silently.
  if (!d || !XTestQueryExtension(d, &event, &error, &major, &minor)) return;
  for (const X11Key& k : keys) {
    if (!k.keysym) continue;
    // Modifiers go down before the key and come up after it in reverse order, for each key anew.
    // Control with C is sent as Control down, C down, C up, Control up, so no modifier stays held
    // for the next key.
    if (k.shift) Press(d, XK_Shift_L, true);
    if (k.control) Press(d, XK_Control_L, true);
    if (k.alt) Press(d, XK_Alt_L, true);
    Press(d, k.keysym, true);
    Press(d, k.keysym, false);
    if (k.alt) Press(d, XK_Alt_L, false);
    if (k.control) Press(d, XK_Control_L, false);
    if (k.shift) Press(d, XK_Shift_L, false);
  }
  XFlush(d);
}

// Status bars ask several times a second, so this one connection stays open.
int LockLight(const char* indicatorName) {
  // Opened once at the first call. If the display or XKB is not available then, the pointer stays
  // null and each later call returns -1.
  static Display* const d = [] {
    Display* opened = XOpenDisplay(nullptr);
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (opened && !XkbQueryExtension(opened, &opcode, &event, &error, &major, &minor)) {
      XCloseDisplay(opened);
      opened = nullptr;
    }
    return opened;
  }();
  if (!d) return -1;
  // The True looks the name up without creating it, so an indicator name unknown to the server
  // gives None and the answer -1, apart from 0 for off.
  const Atom name = XInternAtom(d, indicatorName, True);
  int index = 0;
  Bool on = False, real = False;
  if (name == None || !XkbGetNamedIndicator(d, name, &index, &on, nullptr, &real)) return -1;
  return on ? 1 : 0;
}

// The functions are matched to the table's fields by position, so their order must follow the
// order of X11Module's members.
const X11Module kTable{&FindOtherWindow, &ActivateOtherWindow, &CloseOtherWindow, &TypeOnX11, &LockLight};

}  // namespace kiv::mod

KIVARO_MODULE_ENTRY(x11, kiv::X11Module, kiv::mod::kTable)
