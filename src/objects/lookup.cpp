/*
 * Turns a name in the program's text, perhaps followed by の and a setting, into an object.
 * FindObject trims the text, tries それ and これ, then the window list and the current window's
 * objects, and last GetObjByName or the plug-ins. posOfNo carries the 1-based place of the の that
 * ends the name, which SplitObjSetting uses to cut the text. A successful search is not neutral:
 * the object becomes それ, and a window may become the current one.
 */
#include "objects/lookup.h"

#include "engine/engine.h"
#include "engine/errors.h"
#include "engine/textkit.h"
#include "objects/plugin.h"
#include "window/objectstate.h"
#include "window/browser.h"

namespace kiv {

namespace {

const QString kThatHint = QStringLiteral("「その」が何を表すか分かりません。\\n「使う」命令を使ってください。");
const QString kThisHint = QStringLiteral("「この」が何を表すか分かりません。\\n「～について」命令を使ってください。");

QString TrimHalfSpaces(const QString& s) {
  qsizetype a = 0, b = s.size();
  while (a < b && s[a] == u' ') ++a;
  while (b > a && s[b - 1] == u' ') --b;
  return s.mid(a, b - a);
}

KivObject* InCollObj(const KivWindow* w, const QString& name) {
  // A missing window or collection gives no object, so callers need not test for either.
  return w && w->CollObj ? qobject_cast<KivObject*>(w->CollObj->Object(ObjectNameKey(name))) : nullptr;
}

KivObject* InWindowList(const QString& name) {
  return qobject_cast<KivObject*>(Objects().WindowList.Object(ObjectNameKey(name)));
}

// その… and この…: the object, or the hint (shown even when quiet).
bool Referent(const QString& head, KivObject*& obj) {
  ObjectState& s = Objects();
  if (head == QStringLiteral("そ")) {
    obj = s.ThatObject;
    if (!obj) RaiseErrorText(kThatHint, 90, IconInformation);
    // True even without an object: the word was recognised and the hint given, so the caller must
    // stop and not look for a window named そ.
    return true;
  }
  if (head == QStringLiteral("こ")) {
    obj = s.ThisObject;
    if (!obj) RaiseErrorText(kThisHint, 90, IconInformation);
    return true;
  }
  return false;
}

// The 「の」 walk: the name before a 「の」, widened one 「の」 at a time.
KivObject* WalkNames(const QString& text, qsizetype p, QString& head, qsizetype& posOfNo) {
  KivWindow* current = CurrentWindowOrMain();
  while (true) {
    if (KivObject* o = InWindowList(head)) {
      posOfNo = p;
      if (KivWindow* w = o->AsWindow()) {
        // In 窓のボタンの幅 the head 窓 ends at 2; if the window holds ボタン, posOfNo moves on to 6. With no
        // such child it stays at 2 and the window itself is the answer.
        KivObject* child = GetChildWindow(w, text, posOfNo);
        return child ? child : o;
      }
      return o;
    }
    if (KivObject* o = InCollObj(current, head)) {
      posOfNo = p;
      return o;
    }
    // A name may itself contain の, so the head grows to the next one: 私の表の幅 tries 私, then 私の表. The
    // shortest known name wins.
    p = InStrOutside(text, u"の", p + 1);
    if (p == 0) return nullptr;
    head = text.left(p - 1);
  }
}

}  // namespace

KivObject* FindObject(QString& text, bool quiet, bool wantPlugin, qsizetype& posOfNo) {
  KIVEngine& e = KIV();
  ObjectState& s = Objects();
  if (text.isEmpty()) {
    if (!quiet) RaiseError(105, IconInformation);
    return nullptr;
  }
  // The caller's text is trimmed in place, so posOfNo counts in the trimmed text.
  text = TrimHalfSpaces(text);
  KivObject* obj = nullptr;
  QString head;
  bool found = false;
  if (text == QStringLiteral("それ") || text == QStringLiteral("そ")) {
    if (!s.ThatObject) {
      if (e.ResultValue.Text() == ObjectMark() && !quiet) RaiseErrorText(kThatHint, 90, IconInformation);
      return nullptr;
    }
    obj = s.ThatObject;
    found = true;
  } else if (text == QStringLiteral("これ") || text == QStringLiteral("こ")) {
    if (!s.ThisObject) {
      if (!quiet) RaiseErrorText(kThisHint, 90, IconInformation);
      return nullptr;
    }
    obj = s.ThisObject;
    found = true;
  }
  // Read now, because the search below overwrites posOfNo. Callers pass -1 when they want no cut.
  const bool cut = posOfNo != -1;
  if (!found) {
    const qsizetype p = InStrOutside(text, u"の", 1);
    if (p != 0) {
      posOfNo = p;
      head = text.left(p - 1);
      if (Referent(head, obj)) {
        if (!obj) return nullptr;
      } else {
        obj = WalkNames(text, p, head, posOfNo);
      }
    } else {
      obj = InWindowList(text);
      if (!obj) obj = InCollObj(CurrentWindowOrMain(), text);
    }
  }
  if (wantPlugin) {
    if (!obj) obj = GetPluginObj(text);
    // An object of another class also ends here, without a message even when quiet is false.
    if (!qobject_cast<KivPluginObject*>(obj)) return nullptr;
  } else if (!obj) {
    bool reported = false;
    obj = GetObjByName(CurrentWindowOrMain(), text, head, posOfNo, cut, reported);
    // GetObjByName has already shown a message, so a second one is avoided.
    if (!obj && reported) return nullptr;
  } else if (KivWindow* w = obj->AsWindow(); w && !e.HostedMode) {
    e.CurrentWindow = w;
  }
  if (!obj) {
    if (!quiet) RaiseError(104, IconExclamation, head.isEmpty() ? text : head);
    return nullptr;
  }
  // Done only on success; a failed search leaves それ as it was.
  SetThatObject(obj);
  return obj;
}

KivObject* FindObjectNamed(const QString& text, bool quiet) {
  QString name = text;
  qsizetype posOfNo = -1;
  return FindObject(name, quiet, false, posOfNo);
}

KivObject* GetChildWindow(KivWindow* window, const QString& text, qsizetype& pos) {
  qsizetype start = pos;
  while (true) {
    qsizetype q = InStrOutside(text, u"の", start + 1);
    if (q == 0) {
      // With no further の the rest of the text is the last candidate, ending one past the text.
      // Reaching that end a second time means every candidate has been tried.
      q = text.size() + 1;
      if (q == start) return nullptr;
    }
    // pos stays fixed while q widens the name; it changes only on a hit, so a failed search leaves
    // the caller's position intact.
    if (KivObject* o = InCollObj(window, text.mid(pos, q - 1 - pos))) {
      pos = q;
      return o;
    }
    start = q;
  }
}

KivObject* SplitObjSetting(QString& text, QString& objText, QString& settingText, bool refuseWithoutNo) {
  // 0 asks for the cut, and if it is still 0 afterwards no の was found.
  qsizetype posOfNo = 0;
  KivObject* obj = FindObject(text, true, false, posOfNo);
  if (posOfNo == 0) {
    if (refuseWithoutNo) return nullptr;
    objText = text;
  } else {
    objText = text.left(posOfNo - 1);
    // For 窓のボタンの幅 with posOfNo 6, objText is 窓のボタン and settingText 幅. Without a の, settingText is
    // left untouched.
    settingText = Trim(text.mid(posOfNo));
  }
  // FindObject was given the whole text; here the plug-ins are asked for the name part alone.
  if (!obj) obj = GetPluginObj(objText);
  return obj;
}

bool ObjectExists(const QString& name) {
  QString text = name;
  qsizetype pos = -1;
  // This is a full search, so a hit also changes それ.
  return FindObject(text, true, false, pos) != nullptr;
}

QObject* FindBrowserObject(const QString& name) {
  if (name.isEmpty()) return nullptr;
  QString text = name;
  qsizetype posOfNo = -1;
  KivObject* obj = nullptr;
  // A failure during the search leaves obj null and counts as not found; an object that is not a
  // browser gives null as well.
  SkipFailure([&] { obj = FindObject(text, true, false, posOfNo); });
  return qobject_cast<KivBrowserObject*>(obj);
}


}  // namespace kiv
