// The table of run-time control classes. A class missing here is not
// installed: 「…を作る」 makes nothing for it.
#include "window/runtimeclasses.h"

#include <QString>

#include "window/browser.h"
#include "window/listview.h"

namespace kiv {

namespace {

const RuntimeClassRow kRuntimeClasses[] = {
    {"MSComctlLib.ListViewCtrl", MakeListView, ConnectListView, &kListViewEvents},
    // the page takes its own keys, clicks and drops; focus comes from the module
    {"Shell.Explorer.2", MakeBrowser, ConnectBrowserSink, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

std::span<const RuntimeClassRow> RuntimeClassRows() {
  return std::span<const RuntimeClassRow>(kRuntimeClasses, std::size(kRuntimeClasses) - 1);
}

const RuntimeClassRow* RuntimeClassOf(const QString& classId) {
  for (const RuntimeClassRow& r : RuntimeClassRows())
    if (classId == QLatin1String(r.classId)) return &r;
  return nullptr;
}

}  // namespace kiv
