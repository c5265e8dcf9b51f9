#include "settings/commonlook.h"

#include <QGroupBox>

#include "engine/colors.h"
#include "engine/core.h"
#include "engine/restext.h"
#include "engine/textkit.h"
#include "media/pictures.h"
#include "objects/creation.h"
#include "objects/lookup.h"
#include "settings/buttonstyle.h"
#include "window/canvas.h"
#include "window/kivwindow.h"
#include "window/mousepointer.h"
#include "window/names.h"
#include "window/widgets.h"

namespace kiv {

void WriteColour(KivObject* obj, const char* member, const QString& raw) {
  WriteMember(obj, member, ParseColor(raw));
}

QString ReadColour(KivObject* obj, const char* member) { return ColorToHex(ReadMember(obj, member).toInt()); }

namespace {

// The object's own switch members first (FontBold …); the font itself for one without them.
const char* SwitchMember(FontPart part) {
  switch (part) {
    case FontPart::Bold: return "FontBold";
    case FontPart::Italic: return "FontItalic";
    case FontPart::Underline: return "FontUnderline";
    case FontPart::Strikeout: return "FontStrikethru";
    default: return nullptr;
  }
}

void SetFontSwitch(QFont& f, FontPart part, bool on) {
  switch (part) {
    case FontPart::Bold: f.setBold(on); break;
    case FontPart::Italic: f.setItalic(on); break;
    case FontPart::Underline: f.setUnderline(on); break;
    default: f.setStrikeOut(on); break;
  }
}

bool FontSwitch(const QFont& f, FontPart part) {
  switch (part) {
    case FontPart::Bold: return f.bold();
    case FontPart::Italic: return f.italic();
    case FontPart::Underline: return f.underline();
    default: return f.strikeOut();
  }
}

}  // namespace

// フォント名 and フォントサイズ go through the font, falling back to FontName
// and FontSize; the switches the other way round.
void WriteFontPart(KivObject* obj, FontPart part, const SettingRequest& req) {
  const char* own = SwitchMember(part);
  if (own && obj->HasMember(own)) {
    WriteMember(obj, own, req.Number != 0);
    return;
  }
  if (!obj->HasMember("Font")) {
    if (part == FontPart::Name) WriteMember(obj, "FontName", req.ValueText);
    else if (part == FontPart::Size) WriteMember(obj, "FontSize", req.Number);
    else FailNoSetting();
    return;
  }
  QFont f = ReadMember(obj, "Font").value<QFont>();
  if (part == FontPart::Name) {
    f.setFamily(req.ValueText);
  } else if (part == FontPart::Size) {
    if (!(req.Number > 0 && req.Number < 2048)) Fail(QStringLiteral("no such size"));
    f.setPointSizeF(req.Number);
  } else {
    SetFontSwitch(f, part, req.Number != 0);
  }
  WriteMember(obj, "Font", f);
}

QString ReadFontPart(KivObject* obj, FontPart part) {
  const char* own = SwitchMember(part);
  if (own && obj->HasMember(own)) return BoolText(ReadMember(obj, own).toBool());
  if (!obj->HasMember("Font")) {
    if (part == FontPart::Name) return MemberText(ReadMember(obj, "FontName"));
    if (part == FontPart::Size) return MemberText(ReadMember(obj, "FontSize"));
    FailNoSetting();
  }
  const QFont f = ReadMember(obj, "Font").value<QFont>();
  if (part == FontPart::Name) return f.family();
  if (part == FontPart::Size) return NumberText(f.pointSizeF());
  return BoolText(FontSwitch(f, part));
}

QString HandleText(const KivObject* obj) {
  if (!obj->AsWindow() && (IsWindowless(obj->ControlName()) || !obj->Widget())) return QStringLiteral("0");
  return QString::number(obj->Id());
}

QString DrawingHandleText(const KivObject* obj) {
  if (obj->AsWindow() || qobject_cast<KivPictureBox*>(obj->Widget())) return QString::number(obj->Id());
  FailNoSetting();
}

// A found object becomes それ, a found window the current one; nothing
// found leaves the object where it is.
void WriteContainer(KivObject* obj, const QString& raw) {
  QString name = raw;
  qsizetype pos = -1;
  MoveIntoContainer(obj, FindObject(name, false, false, pos));
}

QString ReadContainer(KivObject* obj) {
  QWidget* w = obj->Widget();
  if (!w || obj->AsWindow()) return QString();
  return ObjectDisplayName(ObjectOf(w->parentWidget()));
}

// The text is kept even when the picture cannot be loaded (the loader says why).
void WritePicture(KivObject* obj, const QString& value) {
  SwapButtonStyle(obj, value);
  SkipFailure([&] {
    QString spec = value;
    bool isObject = false;
    const KivPicture picture = LoadPictureSpec(spec, isObject);
    WriteMember(obj, "Picture", QVariant::fromValue(picture));
  });
  SetHandleText(qint64(obj->Id()), value);
}

QString ReadPicture(KivObject* obj) { return GetHandleText(qint64(obj->Id())); }

namespace {
// the text that gave the object its own pointer picture, kept beside the picture
const char* const kPointerTextKey = "kivMouseIconText";
}  // namespace

// A pointer that cannot be had leaves the one shown.
void WritePointer(KivObject* obj, const QString& value) {
  QWidget* w = obj->Widget();
  if (!w) FailNoSetting();
  QString text = value;
  const qint16 n = ResolveMousePointer(text, obj);
  // 4, the icon pointer, shows the arrow over an object and still reads 4
  constexpr int kIconPointer = 4;
  SetMousePointer(obj, n == kIconPointer ? 1 : n);
  if (n == kIconPointer) w->setProperty("MousePointer", kIconPointer);
  if (!IsNumeric(value)) w->setProperty(kPointerTextKey, value);
}

QString ReadPointer(KivObject* obj) {
  QWidget* w = obj->Widget();
  if (!w) FailNoSetting();
  const int n = w->property("MousePointer").toInt();
  if (n == CustomPointer) return w->property(kPointerTextKey).toString();
  return QString::number(n);
}

}  // namespace kiv
