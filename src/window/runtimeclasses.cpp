// The table of run-time control classes. A class missing here is not
// installed: 「…を作る」 makes nothing for it.
#include "window/runtimeclasses.h"

#include <QString>

#include "window/browser.h"
#include "window/gridobject.h"
#include "window/listview.h"
#include "window/progressbar.h"
#include "window/richtext.h"
#include "window/slider.h"
#include "window/statusbar.h"
#include "window/tabstrip.h"
#include "window/toolbar.h"
#include "window/treeview.h"

namespace kiv {

namespace {

const RuntimeClassRow kRuntimeClasses[] = {
    {"MSComctlLib.TreeCtrl", MakeTreeView, ConnectTreeView, &kTreeViewEvents},
    {"MSComctlLib.Toolbar", MakeToolbar, ConnectToolbar, &kToolbarEvents},
    {"MSComctlLib.ProgCtrl", MakeProgressBar, nullptr, nullptr},
    {"MSComctlLib.SBarCtrl", MakeStatusBar, nullptr, nullptr},
    {"MSComctlLib.Slider", MakeSlider, ConnectSlider, &kSliderEvents},
    {"MSComctlLib.TabStrip", MakeTabStrip, ConnectTabStrip, &kTabStripEvents},
    {"Kivscript.xExText", MakeRichText, ConnectRichText, &kRichTextEvents},
    // the page takes its own keys, clicks and drops; focus comes from the module
    {"Shell.Explorer.2", MakeBrowser, ConnectBrowserSink, nullptr},
    {"MSComctlLib.ListViewCtrl", MakeListView, ConnectListView, &kListViewEvents},
    {"MSFlexGridLib.MSFlexGrid", MakeGrid, ConnectGrid, &kGridEvents},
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
