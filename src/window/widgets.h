// The template's own widgets, where no Qt widget fits: windowless shapes,
// lines and images (lowered, no focus), the picture box, the folder list and
// the turtle picture.
#pragma once
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QRadioButton>
#include <QWidget>

#include "window/drawattrs.h"
#include "window/eventstate.h"

namespace kiv {

// The outline of a rectangle, square, oval, circle or one of the rounded
// rectangles (Shape 0 to 5), in its border colour, width and line style.
class KivShapeWidget : public QWidget {
  Q_OBJECT
 public:
  explicit KivShapeWidget(QWidget* parent);
  int shape = 0;
  QColor border = Qt::black;
  int borderWidth = 1;
  int borderStyle = 1;

 protected:
  void paintEvent(QPaintEvent*) override;
};

// A line from (x1, y1) to (x2, y2) in the container's pixels; the widget
// covers the box between the two ends.
class KivLineWidget : public QWidget {
  Q_OBJECT
 public:
  explicit KivLineWidget(QWidget* parent);
  void SetEnds(int x1, int y1, int x2, int y2);
  int X1() const { return x1_; }
  int Y1() const { return y1_; }
  int X2() const { return x2_; }
  int Y2() const { return y2_; }
  QColor border = Qt::black;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};

// A windowless picture; Stretch scales the picture to the widget.
class KivImageWidget : public QLabel {
  Q_OBJECT
 public:
  explicit KivImageWidget(QWidget* parent);
};

// A picture box: a frame over a persistent white picture.
class KivPictureBox : public QFrame, public TurtleCanvasView {
  Q_OBJECT
 public:
  explicit KivPictureBox(QWidget* parent);
  QImage& Surface() { return surface_; }
  DrawingAttributes& Attributes() { return attributes_; }

  // TurtleCanvasView: the sprite lives on windows only
  qint32 Point(int x, int y) override;
  QString DisplayName() const override;
  bool SpriteVisible() const override { return false; }
  void SetSpriteVisible(bool) override {}
  // The drawing starts again: white, the picture at the top left.
  void ResetSurface(const QImage& picture);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  // a new background colour clears the picture to it
  void changeEvent(QEvent*) override;

 private:
  QImage surface_;
  QColor background_ = Qt::white;
  DrawingAttributes attributes_;
};

// A check box and an option button take a click anywhere in their box, not
// only on the mark and the caption.
class KivCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  using QCheckBox::QCheckBox;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class KivOptionButton : public QRadioButton {
  Q_OBJECT
 public:
  using QRadioButton::QRadioButton;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A folder list: the folders from the root down to the open folder, then the
// open folder's subfolders. A double click opens the folder clicked.
class KivFolderList : public QListWidget {
  Q_OBJECT
 public:
  explicit KivFolderList(QWidget* parent);
  QString Path() const { return path_; }
  // false when there is no such folder (the list stays)
  bool SetPath(const QString& path);
  int Subfolders() const { return count() - depth_; }
  // -1 the open folder, -2 its parent …, 0 and above the subfolders; false beyond them
  int ListIndex() const;
  bool SetListIndex(int i);
  QString FolderAt(int i) const;

 signals:
  // Another folder is the current one, by the program or by the user.
  void PathChanged();

 private:
  QString path_;
  int depth_ = 0;  // rows from the root to the open folder
};

// Our own turtle, seen from above, heading up: 32 × 32 pixels.
QPixmap TurtlePicture();

}  // namespace kiv
