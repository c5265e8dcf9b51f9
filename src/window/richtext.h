// The rich text (拡張テキスト, "Kivscript.xExText"): a container filled by one
// rich-text box, presenting the members of a text box. The container places
// and shows the control; text, selection, font and enabled state are the inner
// box's. Text holds CR LF line ends, and positions count a line end as two.
#pragma once
#include <QAbstractScrollArea>
#include <QFont>
#include <QPointer>
#include <QTextEdit>
#include <optional>

#include "window/kivobject.h"

namespace kiv {

struct FamilyEventSpec;
class xEventHandle;

// The inner box: its own limit on what the user types, a guard of the
// protected text against the user's edits, and file drops only.
class KivRichTextBox : public QTextEdit {
  Q_OBJECT
 public:
  explicit KivRichTextBox(QWidget* parent);
  int maxLength = 0;  // 0: no limit
  // True when an edit of [start, end) (document positions) touches protected text.
  bool TouchesProtected(int start, int end) const;
  // The vertical view that shows the document in the box's place, once 縦書き switched it on.
  QPointer<QAbstractScrollArea> vertical;
  // Where the text is shown and the mouse points at it.
  QWidget* TextArea() const { return vertical ? vertical->viewport() : viewport(); }
  // Wrapping at the box's edge, or none: the wrap of the text, the box's own
  // wrap mode stays, so the box never lays the document out anew itself.
  void SetWraps(bool on);
  bool Wraps() const { return wordWrapMode() != QTextOption::NoWrap; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  // after the key procedures: what they let through may still be refused
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;

 private:
  // the vertical view hands the box its keys, commits and menu requests
  friend class KivVerticalText;
  void KeepPageHeight();
  void FitVerticalBar();
  bool RefusesEdit(QEvent* e) const;
  bool OverLimit(const QString& typed) const;
};

// The character property that marks protected text.
inline constexpr int kProtectedProperty = QTextFormat::UserProperty + 1;

class KivRichTextObject : public KivControlObject {
  Q_OBJECT
  Q_PROPERTY(QString SelText READ SelText WRITE SetSelText)
  Q_PROPERTY(QString Text READ Text WRITE SetText)
  Q_PROPERTY(int SelStart READ SelStart WRITE SetSelStart)
  Q_PROPERTY(int SelLength READ SelLength WRITE SetSelLength)
  Q_PROPERTY(qint32 hWnd READ hWnd)
  Q_PROPERTY(bool Enabled READ BoxEnabled WRITE SetBoxEnabled)
  Q_PROPERTY(int OLEDragMode MEMBER oleDragMode)
  Q_PROPERTY(QFont Font READ Font WRITE SetFont)

 public:
  KivRichTextObject(QWidget* container, KivRichTextBox* box, const QString& controlName, int index, KivWindow* window);

  // Left and Top only, or all four; an omitted Height stays.
  Q_INVOKABLE void Move(double left, double top);
  Q_INVOKABLE void Move(double left, double top, double width);
  Q_INVOKABLE void Move(double left, double top, double width, double height);
  Q_INVOKABLE QObject* InnerObject() const;
  Q_INVOKABLE bool SetData(const QString& name, const QString& value, double number, const QString& raw);

  KivRichTextBox* Box() const { return box_; }
  QString Text() const;
  void SetText(const QString& t);
  QString SelText() const;
  void SetSelText(const QString& t);
  int SelStart() const;
  void SetSelStart(int start);
  int SelLength() const;
  void SetSelLength(int length);
  qint32 hWnd() const { return handle_; }
  bool BoxEnabled() const;
  void SetBoxEnabled(bool on);
  QFont Font() const;
  void SetFont(const QFont& f);
  int oleDragMode = 0;

 private:
  KivRichTextBox* box_;
  qint32 handle_;
};

// Text and selection of a rich-text box as the language counts them.
QString RichText(const QTextEdit* e);
void SetRichText(QTextEdit* e, const QString& t);
QString RichSelText(const QTextEdit* e);
void SetRichSelText(QTextEdit* e, const QString& t);
int RichSelStart(const QTextEdit* e);
void SetRichSelStart(QTextEdit* e, int start);
int RichSelLength(const QTextEdit* e);
void SetRichSelLength(QTextEdit* e, int length);

// The rich-text box of an object of this type: an xExText's inner box, or the
// object's own widget; none for another object.
KivRichTextBox* RichBoxOf(const KivObject* obj);

// The selection's formatting. A read gives nothing when the selection mixes
// values; a write applies to the selection, or to what is typed next.
enum class RichSwitch { Bold, Italic, Underline, StrikeOut, Protected };
struct RichSelection {
  static std::optional<bool> Switch(const QTextEdit* e, RichSwitch which);
  static void SetSwitch(QTextEdit* e, RichSwitch which, bool on);
  static std::optional<QColor> Colour(const QTextEdit* e);
  static void SetColour(QTextEdit* e, const QColor& c);
  static std::optional<QString> FontName(const QTextEdit* e);
  static void SetFontName(QTextEdit* e, const QString& name);
  static std::optional<double> FontSize(const QTextEdit* e);
  static void SetFontSize(QTextEdit* e, double points);
  // 0 left, 1 right, 2 centre
  static std::optional<int> Alignment(const QTextEdit* e);
  static void SetAlignment(QTextEdit* e, int alignment);
  // pixels; `right` for the right indent
  static std::optional<double> Indent(const QTextEdit* e, bool right);
  static void SetIndent(QTextEdit* e, bool right, double pixels);
};

// Vertical writing from now on: the control is hidden, its box gives way to
// the vertical view of the same document, and the control is shown again.
void SetRichVertical(KivObject* obj);

// Addresses in the text are shown underlined in blue, over the formatting the
// text has, which stays as it is.
void SetAddressColouring(QTextEdit* e, bool on);

// The class row's parts: the factory, what the sink connects, the input events.
KivObject* MakeRichText(KivWindow* window, QWidget* parent, const QString& controlName, int index);
void ConnectRichText(xEventHandle& sink, KivObject* obj);
extern const FamilyEventSpec kRichTextEvents;

}  // namespace kiv
