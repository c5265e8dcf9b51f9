// The builders of list-view rows and icons, for 追加, 一覧 and 詳細一覧.
#include <QFileInfo>
#include <QPointer>

#include "engine/commands.h"
#include "engine/core.h"
#include "engine/listtext.h"
#include "engine/textkit.h"
#include "platform/textfile.h"
#include "window/imagelist.h"
#include "window/listview.h"
#include "window/windowhooks.h"

namespace kiv {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// file[,icon index[,…]]: the first comma outside double quotes ends the file,
// whose quotes go; the index is a whole number, 0 when missing.
void SplitPictureSpec(const QString& spec, QString& file, int& index) {
  const qsizetype comma = InStrUnquoted(spec, u",");
  file = comma > 0 ? spec.left(comma - 1) : spec;
  file.remove(u'"');
  index = 0;
  if (comma <= 0) return;
  const QString rest = spec.mid(comma).section(u',', 0, 0);
  qint32 n = 0;
  if (IsNumeric(rest) && ToInt32(RoundHalfEven(ToNumber(rest)), n)) index = n;
}

}  // namespace

void AddListViewRow(KivObject* listView, const QString& rowText, int icon) {
  KivListView* lv = ListViewOf(listView);
  if (!lv) return;
  QString text = rowText;
  QStringList cells = ListToArray(text);
  if (cells.isEmpty()) cells << QString();
  lv->HoldSort();
  const int row = lv->AddRow(cells[0], icon);
  lv->SetRowKey(row, cells[0]);  // a key in use: the row stays without one
  const int n = std::min<int>(cells.size() - 1, lv->ColumnCount() - 1);
  for (int j = 1; j <= n; ++j) lv->Cell(row, j)->setText(cells[j]);
  lv->ReleaseSort();
}

void AddListViewLines(KivObject* listView, const QString& text, int icon, bool listMode) {
  KivListView* lv = ListViewOf(listView);
  if (!lv) return;
  QStringList rows;
  if (listMode && !text.contains(kLineEnd)) {
    QString items = text;
    rows = ListToArray(items);  // an item holding an escaped comma is a row of several cells
  } else {
    rows = text.split(kLineEnd);
  }
  lv->HoldSort();
  for (const QString& row : rows)
    if (!row.isEmpty()) AddListViewRow(listView, row, icon);
  lv->ReleaseSort();
  // one full repaint of the new rows; the program's events may run meanwhile
  lv->ShownView()->viewport()->update();
  PumpMessages();
}

int AddListViewIcon(KivObject* listView, const QString& pictureSpec) {
  KivListView* lv = ListViewOf(listView);
  if (pictureSpec.isEmpty() || !lv) return 0;
  std::shared_ptr<xImgList> holder;
  if (!lv->Icons) {
    // each list starts with the window's icon: the first picture is image 2
    holder = NewObjImgList(listView);
    KivImageList* large = holder->Create(0, 32);
    lv->SetImageLists(large, holder->Create(1, 16));
  } else {
    holder = GetObjImgList(ImgListKey(listView));
  }
  if (!holder || !lv->Icons || !lv->SmallIcons) return 0;
  QString file;
  int index = 0;
  SplitPictureSpec(pictureSpec, file, index);
  if (QFileInfo(ToFsPath(file)).isFile()) return AddIconPair(*holder, file, index);
  // an object's picture, or a name that is no file: the same picture in both lists
  QString spec = pictureSpec;
  bool isObject = false;
  const KivPicture picture = WindowSide().LoadPicture(spec, isObject);
  if (picture.IsEmpty()) return 0;
  const QPixmap pixmap = QPixmap::fromImage(picture.Image);
  lv->SmallIcons->Add(pixmap);
  return lv->Icons->Add(pixmap);
}

void AddListViewPicture(KivObject* listView, const QString& pictureSpec, int slot) {
  KivListView* lv = ListViewOf(listView);
  if (!lv) return;
  KivImageList* list = slot == 0 ? lv->Icons.data() : lv->SmallIcons.data();
  if (!list) Fail(QStringLiteral("ImageList must be initialized before it can be used"));
  QString file;
  int index = 0;
  SplitPictureSpec(pictureSpec, file, index);
  QString spec = QStringLiteral("%1,%2,%3").arg(file).arg(index).arg(slot == 0 ? u'大' : u'小');
  bool isObject = false;
  const KivPicture picture = WindowSide().LoadPicture(spec, isObject);
  if (picture.IsEmpty()) Fail(QStringLiteral("Invalid picture"));
  list->Add(QPixmap::fromImage(picture.Image));
}

void SetListRowIcon(KivObject* listView, int row, const QString& pictureSpec, int slot) {
  KivListView* lv = ListViewOf(listView);
  QStandardItem* cell = lv ? lv->Cell(row, 0) : nullptr;
  if (!cell) return;
  qint16 index = 0;
  if (!ToInt16(LoadObjImage(pictureSpec, listView->Id(), slot, QString()), index)) FailOverflow();
  cell->setData(int(index), slot == 0 ? KivListView::IconRole : KivListView::SmallIconRole);
  lv->ShownView()->viewport()->update();
}

}  // namespace kiv
