// The push button of the template: a standard button keeps the style's face;
// a graphical one (a background colour or a picture of its own) is painted
// flat in its background, with its picture in the middle and its caption below.
#pragma once
#include <QImage>
#include <QPushButton>

namespace kiv {

class KivGraphicButton : public QPushButton {
  Q_OBJECT
 public:
  explicit KivGraphicButton(QWidget* parent);
  bool Graphical() const { return graphical_; }
  void SetGraphical(bool on);
  QColor Back() const { return back_; }
  void SetBack(const QColor& c);
  void SetFace(const QImage& picture);
  // the colour left out of the picture, while on
  void SetMask(const QColor& c, bool on);

 protected:
  void paintEvent(QPaintEvent* e) override;
  // the whole box takes a click, whatever bevel the style draws
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

 private:
  bool graphical_ = false;
  QColor back_;
  QImage face_;
  QColor mask_;
  bool useMask_ = false;
};

}  // namespace kiv
