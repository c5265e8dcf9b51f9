// The window template: one KivWindow per program window, a QMainWindow whose
// central KivCanvas holds every control. It keeps the window's registries, its
// control families, the property bag and the object factory NewObj.
#pragma once
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QVariant>
#include <memory>

#include "window/collection.h"
#include "window/kivobject.h"
#include "window/picture.h"

namespace kiv {

struct ControlType;
struct xxCmdData;
class InputRouter;
class KivCanvas;
class KivWindow;

// What a plug-in (or any part of the engine) answers to take the events of a
// window: true when it took the event, which then goes no further.
class IWindowEventHook {
 public:
  virtual ~IWindowEventHook() = default;
  virtual bool WindowEvent(KivWindow* window, QEvent* event) = 0;
};

// The window as a program object. Width and Height are the outer size in twips.
class KivWindowObject : public KivObject {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int Left READ Left WRITE SetLeft)
  Q_PROPERTY(int Top READ Top WRITE SetTop)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
  Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
  Q_PROPERTY(qint32 BackColor READ BackColor WRITE SetBackColor)
  Q_PROPERTY(qint32 ForeColor READ ForeColor WRITE SetForeColor)
  Q_PROPERTY(qint32 FillColor MEMBER fillColor)
  Q_PROPERTY(kiv::KivPicture Picture READ Picture WRITE SetPicture)
  Q_PROPERTY(QFont Font READ Font WRITE SetFont)
 public:
  explicit KivWindowObject(KivWindow* w);
  QFont Font() const;
  void SetFont(const QFont& f);
  KivWindow* AsWindow() const override;
  QString Caption() const;
  void SetCaption(const QString& c);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int twips);
  void SetTop(int twips);
  void SetWidth(int twips);
  void SetHeight(int twips);
  bool Visible() const;
  void SetVisible(bool v);
  bool Enabled() const;
  void SetEnabled(bool v);
  qint32 BackColor() const;
  void SetBackColor(qint32 c);
  qint32 ForeColor() const;
  void SetForeColor(qint32 c);
  qint32 fillColor = 0;
  // The background picture: the drawing starts again from it.
  KivPicture Picture() const { return picture_; }
  void SetPicture(const KivPicture& p);
  // 0 to the front of the other windows, 1 behind them
  Q_INVOKABLE void ZOrder(int position);

 private:
  KivPicture picture_;
};

// Image, MainIcon, Label, Shape and Line: lowered, without focus or a handle.
bool IsWindowless(const QString& family);

// Pixels of a length in twips, halves to even; and back.
int TwipsToPixels(double twips);
int PixelsToTwips(int pixels);

class KivWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit KivWindow(QWidget* parent = nullptr);
  ~KivWindow() override;

  KivCanvas* Canvas() const { return canvas_; }
  KivObject* Facade() const { return facade_; }

  // --- public variables of the template
  QString WindowName;
  QString WindowType;
  KivCollection MenuInfo;                 // menu entries by command id (the menus fill it)
  int MenuCount = 0;                      // entries MenuInfo received since it was last emptied
  quint64 MenuhWnd = 0;                   // the menu bar's serial handle, 0 while the window has no menu
  bool IsMenuOwnerDraw = false;           // some menu entry has an icon
  bool IsMenuInitialized = false;
  // name → object and id → name; none on the main window, so nothing registers there
  std::unique_ptr<KivCollection> CollObj;
  std::unique_ptr<KivCollection> CollObAlias;
  std::unique_ptr<KivCollection> CollObjAnchor;
  QPointer<KivObject> DDRich;             // the rich text that took the last file drop
  // A rich text's drop: its procedure runs at the next tick of Timer2, after
  // the drop notification has returned, with the files in ドロップされたファイル.
  void PostRichDrop(KivObject* rich, const QString& droppedFiles);
  KivCollection CollEvents;               // id → event sink (xEventHandle) of each object NewObj made
  QList<QPointer<QObject>> CollWinProc;   // IWindowEventHook objects, in joining order
  int MinSizeX = 0, MinSizeY = 0, MaxSizeX = 0, MaxSizeY = 0;
  // The window's events go through FormProc (set by HookFormProc); Qt's own
  // handling stands for the window procedure that was in place before.
  bool Hooked = false;
  // Made by a run (the main window, the program's windows), so the next run frees it;
  // a host's own window is never freed by the engine.
  bool MadeByRun = false;

  // Gives the window empty registries (a window made by the program).
  void MakeRegistries();

  // Kinds 1 and 4: the user cannot resize the window (its least size is its
  // largest); the program still can, through ResizeClient.
  void SetFixedFrame(bool fixed);
  // MinSizeX … MaxSizeY as the least and largest size the user can give it, while hooked.
  void ApplySizeLimits();
  void ResizeClient(int width, int height);
  // The canvas takes its share of the window at once, also while hidden (a
  // new size, a menu bar added or removed): 中の大きさ reads it right after.
  void FollowInnerArea();
  // The canvas changed size: the anchored objects follow at once, the
  // window's resize procedures at the next round; nothing while hidden.
  void InnerAreaResized();

  // --- property bag: a missing name reads as the empty value
  QVariant Prop(const QString& name) const;
  void SetProp(const QString& name, const QVariant& value);
  void ReleaseProps() { props_.clear(); }

  // --- control families
  // The loaded element, or none.
  KivObject* Element(const QString& family, int index) const;
  // The loaded elements of a family, element 0 first.
  QList<KivObject*> Elements(const QString& family) const;
  // Loads element n as a copy of element 0; none when n is loaded already.
  KivObject* Load(const QString& family, int index);
  // Unloads an element (element 0 stays, hidden) or a run-time control.
  void Unload(KivObject* obj);

  // --- the object factory and the number-0 objects
  KivObject* NewObj(QString& ObjName, const QString& ObAlias, QString& Result);
  KivObject* GetNullObj(const QString& ObjName);

  // The drawing position on the canvas (pixels).
  double CurrentX() const;
  double CurrentY() const;

  // --- events: −1 when a procedure ran, 0 when none exists
  int RunEvent(const QString& ObType, const QString& What, KivObject* obj);
  int RunEventEx(const QString& ObType, const QString& What, KivObject* obj);
  // The procedure RunEvent would run: the window's name and the object's
  // registered name, then its type word, then the window's kind.
  const xxCmdData* FindEvent(const QString& ObType, const QString& What, const KivObject* obj) const;
  int RunWindowEvent(const QString& Text);
  const xxCmdData* FindWindowEvent(const QString& Text) const;
  // the input-event routines: the event's data goes into EventState() first
  void X_Enter(const QString& ObType, KivObject* obj);
  void X_Leave(const QString& ObType, KivObject* obj);
  void X_MouseDown(const QString& ObType, KivObject* obj, int Button, int X, int Y);
  void X_MouseMove(const QString& ObType, KivObject* obj, int Button, int X, int Y);
  void X_MouseUp(const QString& ObType, KivObject* obj, int Button, int X, int Y);
  void X_KeyPress(const QString& ObType, KivObject* obj, int& KeyAscii);
  void X_KeyDown(const QString& ObType, KivObject* obj, int& KeyCode, int& Shift);
  void X_KeyUp(const QString& ObType, KivObject* obj, int& KeyCode, int& Shift);
  void FireFileDrop(const QString& ObType, KivObject* obj, const QStringList& files);
  void Form_KeyDown(int& KeyCode, int& Shift);
  void Form_KeyUp(int& KeyCode, int& Shift);
  void Form_KeyPress(int& KeyAscii);
  // the window's own mouse and drop events
  void Form_MouseDown(int Button);
  void Form_MouseMove(int X, int Y);
  void Form_MouseUp(int Button);
  void Form_DragDrop(const QStringList& files);
  // A mouse message of the window's notification-area icon (514, 515, 517 …).
  void Form_TrayMessage(int X);
  // Lays out the anchored objects of a container (the window, or a picture box).
  void RelayoutAnchors(QWidget* container);
  void WindowAutoSizing(KivObject* obj);
  bool MouseMoveBusy = false;
  bool ClosingByProgram = false;  // the program's own close: 閉じない does not hold it
  InputRouter* Router() const { return router_; }

 protected:
  bool event(QEvent* e) override;  // FormProc while hooked
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void RichDropTick();
  bool FormProc(QEvent* e);
  KivObject* TemplateOf(const QString& family) const;
  KivObject* MakeTemplate(const ControlType& row);
  KivObject* MakeElement(const QString& family, int index);
  void PlaceAtDrawingPosition(KivObject* obj);

  void QueryUnload(QCloseEvent* e, bool byProgram);
  void UnloadClosed();
  void ScheduleResize();
  void ReportResize();

  KivCanvas* canvas_ = nullptr;
  InputRouter* router_ = nullptr;
  bool resizePending_ = false;
  bool unloaded_ = false;  // closed: none of its procedures runs again
  Qt::WindowStates reportedState_;
  QSize reportedSize_;
  KivWindowObject* facade_ = nullptr;
  QHash<QString, QVariant> props_;
  bool fixedFrame_ = false;
  QHash<QString, QMap<int, QPointer<KivObject>>> families_;
  KivCollection nullObjects_;  // the number-0 run-time controls, one per type
};

// The window's events go through its FormProc from now on, or no longer.
void HookFormProc(KivWindow* window);
void UnhookFormProc(KivWindow* window);

// The program closes a window: no 閉じない holds it.
void CloseByProgram(KivWindow* window);

// Where the window's close and deletion leave CurrentWindow and TurtleCanvas.
void WindowGone(KivWindow* window);

}  // namespace kiv
