// Text boxes: the common words first, then the editing words. Positions count
// a line end as two characters, as 内容 holds it. Apart from 折り返し the first
// step that fails ends the word.
#include "engine/core.h"
#include "engine/text.h"
#include "engine/textkit.h"
#include "settings/common.h"
#include "window/controls.h"
#include "window/objectstate.h"

namespace kiv {

namespace {

// The null test comes before the cast, since a null object would also cast to null and be reported
// as lacking the setting instead of as gone.
KivTextObject* BoxOf(KivObject* o) {
  if (!o) FailGone();
  auto* t = qobject_cast<KivTextObject*>(o);
  if (!t) FailNoSetting();
  return t;
}

// A whole number of 32 bits, not below 0.
int Count(double n) {
  qint32 v = 0;
  // 3000000000 does not fit 32 bits and fails as overflow; -1 fits but is refused by the next
  // test; 0 passes.
  if (!ToInt32(n, v)) FailOverflow();
  if (v < 0) Fail(QStringLiteral("the text box refused the value"));
  return v;
}

// The place of a word, from 0, is the mode number passed to and from the box: 普通 is 0, 無効 is 3,
// 半角英数字 is 8. The list is built at the first call and then kept, so returning a reference is
// sound.
const QStringList& InputMethodWords() {
  static const QStringList words = {QStringLiteral("普通"),     QStringLiteral("オン"),
                                    QStringLiteral("オフ"),     QStringLiteral("無効"),
                                    QStringLiteral("ひらがな"), QStringLiteral("カタカナ"),
                                    QStringLiteral("半角カタカナ"), QStringLiteral("英数字"),
                                    QStringLiteral("半角英数字")};
  return words;
}

void WriteInputMethod(KivObject* o, const SettingRequest& r) {
  const int mode = IndexInList(r.ValueText, InputMethodWords());
  // The bounds follow the nine words of InputMethodWords, and a longer list needs a higher upper
  // bound. The test comes before SetIMEMode, so an index outside the list leaves the box's mode
  // alone.
  if (mode < 0 || mode > 8) Fail(QStringLiteral("no such input-method mode"));
  BoxOf(o)->SetIMEMode(mode);
}

QString ReadCaretPlace(KivObject* o, const SettingRequest&) {
  int line = 0, column = 0;
  BoxOf(o)->SelectionStartPlace(line, column);
  return NumberText(line) + u',' + NumberText(column);
}

// The box itself turns wrapping on or off; それ is the box afterwards.
void WriteWrap(KivObject* o, const SettingRequest& r) {
  // Outside SkipFailure on purpose of order: an object that is gone or no text box ends the word
  // here, before それ is changed.
  KivTextObject* box = BoxOf(o);
  // Only exactly 1 turns wrapping on, so 2 turns it off, unlike 変更済み and 入力ロック, where any number
  // but 0 means on. A failure is skipped so that それ is still set below.
  SkipFailure([&] { box->SetWraps(r.Number == 1); });
  SetThatObject(box);
}

QString Switch(bool on) { return BoolText(on); }

// Numbers written to 選択スタート, 選択長さ and 制限文字数 pass through Count first, so a negative or too large
// one fails before the box is touched. 文字数 is the QString size, which counts UTF-16 units: a
// character outside the basic plane counts as 2. Rows without a writer must stay ReadOnly.
const SettingRows kTextBoxRows = {
    {u"隠し文字", ReadWrite, [](KivObject* o, const SettingRequest&) { return BoxOf(o)->PasswordChar(); },
     [](KivObject* o, const SettingRequest& r) { BoxOf(o)->SetPasswordChar(r.ValueText); }},
    {u"文字数", ReadOnly, [](KivObject* o, const SettingRequest&) { return NumberText(BoxOf(o)->Text().size()); },
     nullptr},
    {u"選択", ReadWrite, [](KivObject* o, const SettingRequest&) { return BoxOf(o)->SelText(); },
     [](KivObject* o, const SettingRequest& r) { BoxOf(o)->SetSelText(r.ValueText); }},
    {u"選択スタート", ReadWrite, [](KivObject* o, const SettingRequest&) { return NumberText(BoxOf(o)->SelStart()); },
     [](KivObject* o, const SettingRequest& r) { BoxOf(o)->SetSelStart(Count(r.Number)); }},
    {u"選択長さ", ReadWrite, [](KivObject* o, const SettingRequest&) { return NumberText(BoxOf(o)->SelLength()); },
     [](KivObject* o, const SettingRequest& r) { BoxOf(o)->SetSelLength(Count(r.Number)); }},
    {u"行内容", ReadOnly, [](KivObject* o, const SettingRequest&) { return BoxOf(o)->CaretLineText(); }, nullptr},
    {u"変更済み", ReadWrite, [](KivObject* o, const SettingRequest&) { return Switch(BoxOf(o)->Modified()); },
     [](KivObject* o, const SettingRequest& r) { BoxOf(o)->SetModified(r.Number != 0); }},
    {u"行数", ReadOnly, [](KivObject* o, const SettingRequest&) { return NumberText(BoxOf(o)->LineCount()); }, nullptr},
    {u"先頭行", ReadOnly, [](KivObject* o, const SettingRequest&) { return NumberText(BoxOf(o)->FirstShownLine()); },
     nullptr},
    {u"カーソル位置", ReadOnly, ReadCaretPlace, nullptr},
    {u"制限文字数", ReadWrite, [](KivObject* o, const SettingRequest&) { return NumberText(BoxOf(o)->MaxLength()); },
     [](KivObject* o, const SettingRequest& r) { BoxOf(o)->SetMaxLength(Count(r.Number)); }},
    {u"入力ロック", ReadWrite, [](KivObject* o, const SettingRequest&) { return Switch(BoxOf(o)->Locked()); },
     [](KivObject* o, const SettingRequest& r) { BoxOf(o)->SetLocked(r.Number != 0); }},
    {u"ＩＭＥの状態", ReadWrite,
     [](KivObject* o, const SettingRequest&) { return ItemOfList(BoxOf(o)->IMEMode(), InputMethodWords()); },
     WriteInputMethod},
    {u"折り返し", ReadWrite, [](KivObject* o, const SettingRequest&) { return Switch(BoxOf(o)->Wraps()); }, WriteWrap},
};

}  // namespace

// A word that is also a common word is answered there and never reaches this table, so a new row
// needs a name the common words do not use.
int TextBoxSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  return CommonWordsFirst(kTextBoxRows, mode, obj, req, reply);
}

}  // namespace kiv
