// The browser's settings (its own words before the common ones) and its verbs.
// The words that read the page run a script in it; values reach the page as
// JSON string literals, so no text of the program becomes script.
#include "settings/browsersettings.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/textkit.h"
#include "objects/lookup.h"
#include "platform/browserbackend.h"
#include "settings/common.h"
#include "window/browser.h"
#include "window/eventsink.h"

namespace kiv {

namespace {

// Upper bound handed to RunScript with each page script, so a page that hangs holds the statement
// for a limited time.
constexpr int kScriptWaitMs = 5000;
constexpr int kLoadWaitMs = 30000;

// qobject_cast gives null for a null object as well as for another type, so both end in FailGone.
// Callers use the result without testing it.
KivBrowserObject* BrowserOf(KivObject* obj) {
  auto* b = qobject_cast<KivBrowserObject*>(obj);
  if (!b) FailGone();
  return b;
}

// Callers get a reference, not a pointer: a missing sink fails here, before a reader touches a
// member of it.
xEventHandle& SinkOf(KivObject* obj) {
  xEventHandle* sink = EventSinkOf(obj);
  if (!sink) Fail(QStringLiteral("no event sink"));
  return *sink;
}

// QJsonDocument takes an array or an object at the top, not a bare string, so the value goes into
// a one-element array and the brackets are cut off again. The text ab becomes ["ab"], 6 bytes, and
// mid(1, 4) leaves "ab" with its quotes; quotes and backslashes inside are already escaped.
QString JsonText(const QString& value) {
  const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// A page read or write; a page without a document, or one that does not
// answer in time, gives nothing.
QString PageScript(KivObject* obj, const QString& script) {
  bool ok = false;
  const QVariant v = BrowserOf(obj)->Backend()->RunScript(script, kScriptWaitMs, ok);
  // Failure, timeout and a script without a value all give the same empty string, so a caller
  // cannot tell them apart from an empty page.
  return ok && v.isValid() ? v.toString() : QString();
}

// While the page loads: until its load ends, a stop, the browser going, or 30 s.
void WaitWhileLoading(KivObject* obj) {
  // PumpMessages runs events that may destroy the browser; the QPointer then turns null, where a
  // plain pointer would dangle.
  QPointer<KivObject> alive = obj;
  QElapsedTimer clock;
  clock.start();
  // The pointer is tested first in each round, before the backend is asked. State 1 is the one
  // ReadState reports as loading.
  while (alive && BrowserOf(alive)->Backend()->ReadyState() == 1 && !KIV().StopFlag &&
         clock.elapsed() < kLoadWaitMs) {
    PumpMessages();
    QThread::msleep(10);
  }
  // A stop or the time limit returns normally, and the caller's script then runs on whatever has
  // loaded; a vanished browser is the case that fails.
  if (!alive) FailGone();
}

QString ReadAddress(KivObject* o, const SettingRequest&) { return BrowserOf(o)->Backend()->LocationURL(); }
void WriteAddress(KivObject* o, const SettingRequest& r) { BrowserOf(o)->Backend()->Navigate(r.ValueText); }
QString ReadNewUrl(KivObject* o, const SettingRequest&) { return SinkOf(o).Web_NewUrl; }
QString ReadTitle(KivObject* o, const SettingRequest&) { return SinkOf(o).Web_Title; }
// Answers 1 during a load and 0 in any other backend state.
QString ReadState(KivObject* o, const SettingRequest&) {
  return BrowserOf(o)->Backend()->ReadyState() == 1 ? QStringLiteral("1") : QStringLiteral("0");
}
QString ReadStatus(KivObject* o, const SettingRequest&) { return SinkOf(o).Web_Status; }
QString ReadSource(KivObject* o, const SettingRequest&) {
  return PageScript(o, QStringLiteral("document.documentElement ? document.documentElement.outerHTML : ''"));
}
// Waits for the load first, unlike ソース and 内容, which read the page as it stands.
QString ReadBody(KivObject* o, const SettingRequest&) {
  WaitWhileLoading(o);
  return PageScript(o, QStringLiteral("document.body ? document.body.innerHTML : ''"));
}
void WriteBody(KivObject* o, const SettingRequest& r) {
  WaitWhileLoading(o);
  // The closing '' makes the script end in a string whatever the branch did. The result is
  // dropped, so a write to a page without a body passes silently.
  PageScript(o, QStringLiteral("if (document.body) document.body.innerHTML = %1; ''").arg(JsonText(r.ValueText)));
}
QString ReadText(KivObject* o, const SettingRequest&) {
  return PageScript(o, QStringLiteral("document.documentElement ? document.documentElement.innerText : ''"));
}
void WriteText(KivObject* o, const SettingRequest& r) {
  PageScript(o, QStringLiteral("if (document.documentElement) document.documentElement.innerText = %1; ''")
                    .arg(JsonText(r.ValueText)));
}
QString ReadOffline(KivObject* o, const SettingRequest&) { return BoolText(BrowserOf(o)->Offline); }
void WriteOffline(KivObject* o, const SettingRequest& r) { BrowserOf(o)->Offline = r.Number != 0; }
QString ReadTheater(KivObject* o, const SettingRequest&) { return BoolText(BrowserOf(o)->TheaterMode); }
void WriteTheater(KivObject* o, const SettingRequest& r) { BrowserOf(o)->TheaterMode = r.Number != 0; }
QString ReadBack(KivObject* o, const SettingRequest&) { return BoolText(SinkOf(o).Web_CanBack); }
QString ReadForward(KivObject* o, const SettingRequest&) { return BoolText(SinkOf(o).Web_CanForward); }

// Word, direction, reader and writer; read-only words carry no writer.
const SettingRows kBrowserRows = {
    {u"アドレス", ReadWrite, ReadAddress, WriteAddress},
    {u"新アドレス", ReadOnly, ReadNewUrl, nullptr},
    {u"タイトル", ReadOnly, ReadTitle, nullptr},
    {u"状態", ReadOnly, ReadState, nullptr},
    {u"状況", ReadOnly, ReadStatus, nullptr},
    {u"ソース", ReadOnly, ReadSource, nullptr},
    {u"本文ソース", ReadWrite, ReadBody, WriteBody},
    {u"内容", ReadWrite, ReadText, WriteText},
    {u"オフライン", ReadWrite, ReadOffline, WriteOffline},
    {u"フルスクリーン", ReadWrite, ReadTheater, WriteTheater},
    {u"戻る", ReadOnly, ReadBack, nullptr},
    {u"進む", ReadOnly, ReadForward, nullptr},
};

}  // namespace

// The order matters for 内容, which is also a common word: here it must mean the page's text, not
// the member the common table would pick.
int BrowserSetting(int mode, KivObject* obj, SettingRequest& req, SettingReply& reply) {
  return OwnWordsFirst(kBrowserRows, mode, obj, req, reply);
}

// A null object fails the cast and gives -1 like any other non-browser. 更新 is looked for first, so
// a verb holding both words reloads.
int BrowserVerb(QObject* browser, const QString& verb) {
  auto* b = qobject_cast<KivBrowserObject*>(browser);
  if (!b) return -1;
  if (verb.contains(QStringLiteral("更新"))) {
    // The failure is swallowed and 0 still returned: the verb was understood, even if the page
    // could not be reloaded.
    SkipFailure([&] { b->reload(); });
    return 0;
  }
  if (verb.contains(QStringLiteral("ホーム"))) {
    SkipFailure([&] { b->home(); });
    return 0;
  }
  return -1;
}

bool RunBrowserVerb(StatementRecord& rec) { return BrowserVerb(FindBrowserObject(rec.WoArg), rec.Verb) != -1; }

}  // namespace kiv
