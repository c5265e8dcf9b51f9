// Image lists of the rich controls: the holder's slots, the keyed pictures and
// the registry of holders by owner control.
#include <gtest/gtest.h>

#include "headless_fixture.h"

#include <QImage>
#include <QTemporaryDir>

#include "engine/engine.h"
#include "objects/creation.h"
#include "window/imagelist.h"
#include "window/kivobject.h"

using namespace kiv;

namespace {

// The controls are made by running a small program, so they are registered with the engine and
// have ids. Each test builds its own holders and lists on top of them.
class ImageLists : public HeadlessEngineTest {
 protected:
  void SetUp() override {
    HeadlessEngineTest::SetUp();
    KIVEngine& e = KIV();
    e.Run(QStringLiteral("ウィンドウ２を作る\r\nピクチャー１を作る\r\nピクチャー２を作る"), 0, QString(), false);
    e.ErrorMode = 2;
    // Found by name and not owned by the fixture; a test that deletes the control must not use
    // this pointer afterwards.
    owner = Named(QStringLiteral("ピクチャー１"));
    ASSERT_NE(owner, nullptr);
  }
  // Gives nullptr for an unknown name and for an object of another class, since qobject_cast
  // checks both.
  static KivObject* Named(const QString& name) {
    return qobject_cast<KivObject*>(KIV().GetSetInfo(QStringLiteral("オブジェクト"), name).value<QObject*>());
  }
  // A picture file of one colour, with a dark-yellow pixel at (0, 0).
  QString Picture(const QString& name, QColor colour, int size = 8) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    // This is the lists' mask colour. PNG stores it without loss, so the pixel still matches
    // exactly when the file is loaded.
    image.setPixelColor(0, 0, QColor(128, 128, 0));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }
  QTemporaryDir dir;
  KivObject* owner = nullptr;
};

TEST_F(ImageLists, CreateNamesSizesAndSeedsTheSlots) {
  auto holder = NewObjImgList(owner);
  KivImageList* large = holder->Create(0, 32);
  ASSERT_NE(large, nullptr);
  // The name is "Img", the slot number and the owner's id: slot 0 of a control with id 12 gives
  // Img012.
  EXPECT_EQ(large->objectName(), QStringLiteral("Img0%1").arg(owner->Id()));
  EXPECT_EQ(large->ImageSize(), QSize(32, 32));
  EXPECT_EQ(large->Count(), 1) << "image 1 is the window's icon";
  EXPECT_EQ(large->MaskColor(), QColor(128, 128, 0));
  // A size of 0 leaves the list empty, without the icon that a sized list starts with; the first
  // picture then sets the size.
  KivImageList* free = holder->Create(2, 0);
  EXPECT_EQ(free->Count(), 0);
  EXPECT_EQ(holder->GetIL(1), nullptr);
  // Slots run from 0 to 2. A list for slot 3 is still made and returned, but no slot keeps it, and
  // asking for slot 3 throws.
  KivImageList* stray = holder->Create(3, 16);
  EXPECT_NE(stray, nullptr);
  EXPECT_EQ(holder->GetIL(0), large);
  EXPECT_EQ(holder->GetIL(2), free);
  EXPECT_THROW(holder->GetIL(3), EngineFailure);
}

TEST_F(ImageLists, PicturesAreMaskedAndTakeTheListsSize) {
  auto holder = NewObjImgList(owner);
  KivImageList* list = holder->Create(0, 0);
  EXPECT_EQ(AddListImage(list, Picture(QStringLiteral("a.png"), Qt::red, 8), QString()), 1);
  EXPECT_EQ(list->ImageSize(), QSize(8, 8)) << "the first picture gives the size";
  // Once the size is set, later pictures are scaled to it: this one shrinks from 20 to 8 pixels.
  EXPECT_EQ(AddListImage(list, Picture(QStringLiteral("b.png"), Qt::blue, 20), QString()), 2);
  const QImage second = list->Image(2).toImage();
  EXPECT_EQ(second.size(), QSize(8, 8));
  const QImage first = list->Image(1).toImage();
  EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0) << "the mask colour is transparent";
  EXPECT_EQ(first.pixelColor(4, 4), QColor(Qt::red));
}

TEST_F(ImageLists, KeysFindPicturesLoadedOnceAndReplaceInPlace) {
  auto holder = NewObjImgList(owner);
  KivImageList* list = holder->Create(0, 16);
  const QString a = Picture(QStringLiteral("a.png"), Qt::red), b = Picture(QStringLiteral("b.png"), Qt::blue);
  // Index 2, because a list created with a size already holds the window's icon as image 1.
  EXPECT_EQ(AddListImage(list, a, QString()), 2);
  EXPECT_EQ(AddListImage(list, a, QString()), 2) << "the picture text is the image's key";
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(AddListImage(list, a, QStringLiteral("Default")), 2) << "a picture text that is a key wins over the replace key";

  // The call before did not store the key, since the picture was found by its text. The key is new
  // here, so the image is appended as 3 and keeps "Default" as its key, not the file path.
  EXPECT_EQ(AddListImage(list, b, QStringLiteral("Default")), 3);
  EXPECT_EQ(list->Key(3), QStringLiteral("Default"));
  const QString c = Picture(QStringLiteral("c.png"), Qt::green);
  EXPECT_EQ(AddListImage(list, c, QStringLiteral("Default")), 3) << "replaced in place: no index shifts";
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(list->Image(3).toImage().pixelColor(8, 8), QColor(Qt::green));

  // 0 stands for no image; real indices start at 1.
  EXPECT_EQ(AddListImage(list, dir.filePath(QStringLiteral("missing.png")), QStringLiteral("Default")), 0);
  EXPECT_EQ(list->IndexOfKey(QStringLiteral("Default")), 3) << "a failed load keeps the keyed image";
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(AddListImage(nullptr, a, QString()), 0);
}

TEST_F(ImageLists, TheRegistryKeepsOneHolderPerLivingControl) {
  EXPECT_EQ(LoadObjImage(QStringLiteral("x.png"), owner->Id(), 0, QString()), 0) << "no holder: nothing made";
  EXPECT_EQ(GetObjImgList(ImgListKey(owner)), nullptr);
  auto holder = NewObjImgList(owner);
  holder->Create(0, 0);
  auto again = NewObjImgList(owner);
  EXPECT_NE(again, holder);
  EXPECT_EQ(GetObjImgList(ImgListKey(owner)), holder) << "a taken key keeps the first holder";
  const QString a = Picture(QStringLiteral("a.png"), Qt::red);
  EXPECT_EQ(LoadObjImage(a, owner->Id(), 0, QString()), 1);
  // The holder exists, but slot 1 was never created, so there is no list to load into.
  EXPECT_EQ(LoadObjImage(a, owner->Id(), 1, QString()), 0) << "an empty slot";
  EXPECT_EQ(LoadObjImage(QString(), owner->Id(), 0, QString()), 0);

  KivObject* other = Named(QStringLiteral("ピクチャー２"));
  ASSERT_NE(other, nullptr);
  EXPECT_NE(NewObjImgList(other), holder);
  DeleteObj(owner);
  // Deferred deletions wait for an event loop, which does not run here. Delivering them by hand
  // completes the removal of the control before the checks.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The key is rebuilt from the holder's stored number because the control is gone and can no
  // longer be asked. The test's own handle keeps the holder usable, but its slots are empty.
  EXPECT_EQ(GetObjImgList(QStringLiteral("c%1").arg(holder->BasehWnd)), nullptr) << "a holder goes with its control";
  EXPECT_EQ(holder->GetIL(0), nullptr);
  EXPECT_NE(GetObjImgList(ImgListKey(other)), nullptr);
}

TEST_F(ImageLists, IconPairsKeepBothListsInStep) {
  auto holder = NewObjImgList(owner);
  holder->Create(0, 32);
  holder->Create(1, 16);
  // Both lists start with one icon, so the pair lands on index 2 in each, and one index serves for
  // the large and the small image.
  EXPECT_EQ(AddIconPair(*holder, QStringLiteral("shell32.dll"), 3), 2);
  EXPECT_EQ(holder->GetIL(1)->Count(), 2);
  EXPECT_EQ(holder->GetIL(1)->Image(2).size(), QSize(16, 16));
  // If the icon cannot be loaded, neither list grows; a single addition would shift all later
  // pairs against each other.
  EXPECT_EQ(AddIconPair(*holder, dir.filePath(QStringLiteral("none.ico")), 0), 0);
  EXPECT_EQ(holder->GetIL(0)->Count(), 2);
  EXPECT_EQ(holder->GetIL(1)->Count(), 2);
}

TEST_F(ImageLists, FolderIconsComeFromTheStyle) {
  auto holder = NewObjImgList(owner);
  KivImageList* list = holder->Create(0, 0);
  EXPECT_EQ(AddListImage(list, QStringLiteral("shell32.dll,3,小"), QStringLiteral("Folder1")), 1);
  // The file part before the first comma is empty and an icon is still added. Its image measures
  // 16 by 16 although the list was created with size 0.
  EXPECT_EQ(AddListImage(list, QStringLiteral(",4,小"), QStringLiteral("Folder2")), 2);
  EXPECT_EQ(list->Image(2).size(), QSize(16, 16));
  EXPECT_EQ(list->IndexOfKey(QStringLiteral("Folder2")), 2);
}

}  // namespace
