// The one road of every setting access: 「ボタン１の幅は　100」, 「ボタン１の幅」.
#pragma once
#include <QString>

#include "objects/handler.h"

namespace kiv {

// The object's handler from the type table; the HandlerCache entry of the
// object is replaced (none when no row has a handler).
SettingHandler SettingHandlerOf(KivObject* obj);

}  // namespace kiv
