// The web-browser control's verbs reached from statements (「ブラウザ１を更新」).
#pragma once
#include <QString>

#include "engine/core.h"

class QObject;

namespace kiv {

// 更新 refreshes the page, ホーム goes to the home page; -1 when the verb is neither.
int BrowserVerb(QObject* browser, const QString& verb);
// 「ブラウザ１を更新」 as a line nothing else knows: true when a browser took the verb.
bool RunBrowserVerb(StatementRecord& rec);

}  // namespace kiv
