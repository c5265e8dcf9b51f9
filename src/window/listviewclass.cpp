// 「リストビュー」 as a run-time control class: its widget, its facade and
// the events its sink runs.
#include <QHeaderView>
#include <QPointer>

#include "window/events.h"
#include "window/eventsink.h"
#include "window/kivwindow.h"
#include "window/listview.h"

namespace kiv {

namespace {

// A header click runs 「…の項目<caption>をクリック」; without that procedure
// the rows sort by the clicked column, the order flipped each time.
void ColumnClick(QPointer<xEventHandle> sink, QPointer<KivListView> lv, int column) {
  if (!sink || !lv) return;
  const QString suffix = QStringLiteral("の項目") + lv->ColumnCaption(column) + QStringLiteral("をクリック");
  if (sink->Plain(ListViewTypeWord(), suffix) == -1 || !lv) return;
  lv->HoldSort();
  lv->SetSortKey(column);
  lv->SetSortOrder(1 - lv->SortOrder());
  lv->SetSorted(true);
  lv->ReleaseSort();
}

// Both views take the window's input routing, as a template control's widget
// and viewport do.
void RouteInput(KivWindow* w, KivListView* lv) {
  if (!w || !w->Router()) return;
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(lv->IconView()),
                               static_cast<QAbstractItemView*>(lv->DetailView())}) {
    for (QWidget* i : {static_cast<QWidget*>(v), v->viewport()}) {
      i->installEventFilter(w->Router());
      i->setMouseTracking(true);
      i->setAcceptDrops(true);
    }
  }
}

}  // namespace

const FamilyEventSpec kListViewEvents{u"リストビュー", ClickSource::None, false, ChangeSource::None, false, true,
                                      KeyMode::All, true, true, false, false, false};

KivObject* MakeListView(KivWindow* window, QWidget* parent, const QString& controlName, int index) {
  auto* lv = new KivListView(parent);
  lv->resize(200, 150);
  return new KivListViewObject(lv, controlName, index, window);
}

void ConnectListView(xEventHandle& sink, KivObject* obj) {
  KivListView* lv = ListViewOf(obj);
  if (!lv) return;
  sink.xListView = lv;
  RouteInput(sink.OwnerWindow(), lv);
  QPointer<xEventHandle> s = &sink;
  QPointer<KivListView> view = lv;
  auto plain = [s](const char16_t* suffix) {
    if (s) s->Plain(ListViewTypeWord(), QString::fromUtf16(suffix));
  };
  QObject::connect(lv, &KivListView::Clicked, &sink, [plain] { plain(u"をクリック"); });
  QObject::connect(lv, &KivListView::DoubleClicked, &sink, [plain] { plain(u"をダブルクリック"); });
  QObject::connect(lv, &KivListView::ItemChecked, &sink, [plain] { plain(u"をチェック"); });
  QObject::connect(lv, &KivListView::ColumnClicked, &sink, [s, view](int c) { ColumnClick(s, view, c); });
}

}  // namespace kiv
