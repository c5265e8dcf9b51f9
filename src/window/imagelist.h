// Image lists: the pictures list views, tree views and toolbars show, one
// holder of up to three lists per owner control, and the registry of holders.
#pragma once
#include <QColor>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>

namespace kiv {

class KivObject;
class KivWindow;

// Keyed pictures counted from 1. Pixels of the mask colour added with a
// picture are drawn transparent; once the list has an image size, every
// picture added is scaled to it (the first picture gives the size of a list
// made without one).
class KivImageList : public QObject {
  Q_OBJECT
 public:
  explicit KivImageList(QObject* parent = nullptr) : QObject(parent) {}
  int Count() const { return int(images_.size()); }
  // Index 1 … Count(); a null pixmap outside.
  QPixmap Image(int index) const;
  QString Key(int index) const;
  // The index of the image of that key; 0 when none (an empty key has none).
  int IndexOfKey(const QString& key) const;
  // Appends the picture under the key (empty: none) and gives its index.
  int Add(const QPixmap& picture, const QString& key = QString());
  // The image at the index takes the picture, keeping its place and key.
  void Replace(int index, const QPixmap& picture);
  QSize ImageSize() const { return size_; }
  void SetImageSize(const QSize& size) { size_ = size; }
  QColor MaskColor() const { return mask_; }
  void SetMaskColor(const QColor& c) { mask_ = c; }

 signals:
  // An image was added or replaced: the owner's items showing it repaint.
  void Changed(int index);

 private:
  QPixmap Prepared(const QPixmap& picture);
  struct Entry {
    QPixmap picture;
    QString key;
  };
  QList<Entry> images_;
  QSize size_;
  QColor mask_ = QColor(128, 128, 0);
};

// The image lists of one owner control: slot 0 (a list view's large icons,
// a tree view's or toolbar's pictures), slot 1 (a list view's small icons), slot 2.
class xImgList {
 public:
  quint64 BasehWnd = 0;          // the owner's handle, part of the lists' names
  QPointer<KivWindow> BaseForm;  // the owner's window
  QPointer<KivObject> Owner;     // the lists go with it

  // Makes the list of the slot, named "Img" & ID & BasehWnd. A size (pixels,
  // square) fixes the image size and puts the window's icon in as image 1.
  // An ID outside 0 … 2 gives a list kept in no slot.
  KivImageList* Create(int ID, int Size);
  // The list of the slot; none before Create. An ID outside 0 … 2 fails.
  KivImageList* GetIL(int ID) const;

 private:
  QPointer<KivImageList> ImageListSlots[3];
};

// The key of a control's holder: "c" and its handle.
QString ImgListKey(const KivObject* control);
// A new holder for the control, registered under its key; when the key is
// taken the holder is returned unregistered (the caller uses it all the same).
std::shared_ptr<xImgList> NewObjImgList(KivObject* control);
// The holder registered under the key; none when missing or its control is gone.
std::shared_ptr<xImgList> GetObjImgList(const QString& key);
// The index of the picture the picture text names in the list, loaded and
// appended the first time (keyed by that text, or by replaceKey, whose image it replaces in
// place; a picture of a program object gets no key). 0 when nothing loads.
int AddListImage(KivImageList* list, const QString& pictureText, const QString& replaceKey);
// AddListImage into a slot of the holder registered for the control handle;
// an empty picture text, a missing holder or slot give 0.
int LoadObjImage(const QString& pictureText, quint64 hWnd, int slot, const QString& replaceKey);
// A list view's icon in both its lists (slot 0 large, slot 1 small) from a
// file and icon index: gives the index in the large list, 0 when the large
// picture does not load. A small picture that does not load is the large one
// scaled, so both lists keep the same indices.
int AddIconPair(xImgList& holder, const QString& file, int index);

}  // namespace kiv
