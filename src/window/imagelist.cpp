/*
 * Stores pictures at a common size with the mask colour cleared, and finds the lists of a control
 * through a registry keyed by its id. A holder creates its lists as children of the owner control
 * and keeps only weak pointers to them, so they vanish with that control. Loading by text runs
 * from the registered holder to its slot and then to the list, where a known key saves the load.
 * Index 0 means no image throughout, since images count from 1.
 */
#include "window/imagelist.h"

#include <QIcon>

#include "engine/core.h"
#include "window/kivobject.h"
#include "window/kivwindow.h"
#include "window/objectstate.h"
#include "window/windowhooks.h"

namespace kiv {

QPixmap KivImageList::Image(int index) const {
  if (index < 1 || index > Count()) return QPixmap();
  return images_[index - 1].picture;
}

QString KivImageList::Key(int index) const {
  if (index < 1 || index > Count()) return QString();
  return images_[index - 1].key;
}

int KivImageList::IndexOfKey(const QString& key) const {
  if (key.isEmpty()) return 0;
  for (int i = 0; i < Count(); ++i)
    if (images_[i].key == key) return i + 1;
  return 0;
}

// Pixels of the mask colour become transparent; a picture's own transparency stays.
QPixmap KivImageList::Prepared(const QPixmap& picture) {
  // The first picture with a real size settles an unset list size; later ones, replacements
  // included, are stretched to it without keeping their proportions.
  if (size_.isEmpty()) size_ = picture.size();
  const QPixmap sized =
      picture.size() == size_ ? picture : picture.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // This format has 32-bit pixels with colours not multiplied by alpha, so a scan line can be read
  // as QRgb and compared with the mask directly.
  QImage image = sized.toImage().convertToFormat(QImage::Format_ARGB32);
  // Alpha is left out of the comparison: the default mask 128, 128, 0 matches 0x808000 at any
  // opacity, and a match becomes 0, fully transparent.
  const QRgb masked = mask_.rgb() & 0xFFFFFF;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] & 0xFFFFFF) == masked) line[x] = 0;
  }
  return QPixmap::fromImage(image);
}

int KivImageList::Add(const QPixmap& picture, const QString& key) {
  images_.append({Prepared(picture), key});
  emit Changed(Count());
  return Count();
}

void KivImageList::Replace(int index, const QPixmap& picture) {
  if (index < 1 || index > Count()) return;
  images_[index - 1].picture = Prepared(picture);
  emit Changed(index);
}

KivImageList* xImgList::Create(int ID, int Size) {
  if (!Owner) return nullptr;
  auto* list = new KivImageList(Owner.data());
  list->setObjectName(QStringLiteral("Img%1%2").arg(ID).arg(BasehWnd));
  if (Size != 0) {
    // The size must be set before the icon is added, because QIcon may return a smaller pixmap
    // than asked for and Add then scales it up. With Size 0 the list starts empty.
    list->SetImageSize(QSize(Size, Size));
    const QIcon icon = BaseForm ? BaseForm->windowIcon() : QIcon();
    QPixmap first = icon.isNull() ? QPixmap() : icon.pixmap(Size, Size);
    // image 1 is there even when the window shows no icon: later indices count from 2
    if (first.isNull()) {
      first = QPixmap(Size, Size);
      first.fill(Qt::transparent);
    }
    list->Add(first);
  }
  // Refilling a slot does not delete its former list, which remains a child of the owner.
  if (ID >= 0 && ID <= 2) ImageListSlots[ID] = list;
  return list;
}

KivImageList* xImgList::GetIL(int ID) const {
  if (ID < 0 || ID > 2) Fail(QStringLiteral("subscript out of range"));
  return ImageListSlots[ID].data();
}

QString ImgListKey(const KivObject* control) {
  return control ? QStringLiteral("c%1").arg(control->Id()) : QString();
}

std::shared_ptr<xImgList> NewObjImgList(KivObject* control) {
  auto holder = std::make_shared<xImgList>();
  if (!control) return holder;
  holder->Owner = control;
  holder->BaseForm = control->Window();
  holder->BasehWnd = control->Id();
  auto& registry = Objects().ImgListRegistry;
  const QString key = ImgListKey(control);
  // The lookup also drops an entry whose control is gone. If a live holder has the key, the new
  // one lasts only as long as the caller's pointer, though its lists stay with the control.
  if (!GetObjImgList(key)) registry.insert(key, holder);
  return holder;
}

std::shared_ptr<xImgList> GetObjImgList(const QString& key) {
  auto& registry = Objects().ImgListRegistry;
  auto it = registry.find(key);
  if (it == registry.end()) return nullptr;
  // a holder goes with its control
  if (!it.value() || !it.value()->Owner) {
    registry.erase(it);
    return nullptr;
  }
  return it.value();
}

int AddListImage(KivImageList* list, const QString& pictureText, const QString& replaceKey) {
  if (!list) return 0;
  if (const int known = list->IndexOfKey(pictureText)) return known;
  // The loader gets a copy, so the key used below is the text exactly as passed in.
  QString text = pictureText;
  bool isObject = false;
  const KivPicture picture = WindowSide().LoadPicture(text, isObject);
  // a picture that does not load leaves the list as it was, the replaced image included
  if (picture.IsEmpty()) return 0;
  const QPixmap pixmap = QPixmap::fromImage(picture.Image);
  if (const int old = list->IndexOfKey(replaceKey)) {
    list->Replace(old, pixmap);
    return old;
  }
  // A picture stored under replaceKey is not found by its own text, so asking for it again loads
  // it and replaces the image in place. An object's picture has no key and is appended anew.
  return list->Add(pixmap, isObject ? QString() : replaceKey.isEmpty() ? pictureText : replaceKey);
}

int LoadObjImage(const QString& pictureText, quint64 hWnd, int slot, const QString& replaceKey) {
  if (pictureText.isEmpty()) return 0;
  // The key must be spelled as in ImgListKey, or the holder is not found.
  const auto holder = GetObjImgList(QStringLiteral("c%1").arg(hWnd));
  // The slot is checked here so that a bad one gives 0 instead of reaching the failure in GetIL.
  if (!holder || slot < 0 || slot > 2) return 0;
  return AddListImage(holder->GetIL(slot), pictureText, replaceKey);
}

int AddIconPair(xImgList& holder, const QString& file, int index) {
  KivImageList* large = holder.GetIL(0);
  KivImageList* small = holder.GetIL(1);
  if (!large || !small) return 0;
  bool isObject = false;
  QString pictureText = QStringLiteral("%1,%2,大").arg(file).arg(index);
  const KivPicture big = WindowSide().LoadPicture(pictureText, isObject);
  // Leaving before either list is touched keeps their counts in step. The shared index holds only
  // if both lists were equally long beforehand.
  if (big.IsEmpty()) return 0;
  const QPixmap bigPixmap = QPixmap::fromImage(big.Image);
  large->Add(bigPixmap);
  pictureText = QStringLiteral("%1,%2,小").arg(file).arg(index);
  const KivPicture little = WindowSide().LoadPicture(pictureText, isObject);
  small->Add(little.IsEmpty() ? bigPixmap : QPixmap::fromImage(little.Image));
  return large->Count();
}

}  // namespace kiv
