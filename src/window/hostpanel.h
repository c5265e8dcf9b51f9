// The host panel of a control plug-in (Picture2): the container the plug-in
// draws itself in. It holds the plug-in's wrapper and tells it, quietly, when
// its size changes.
#pragma once
#include <QFrame>
#include <QPointer>

namespace kiv {

class KivObject;

class KivHostPanel : public QFrame {
  Q_OBJECT
 public:
  explicit KivHostPanel(QWidget* parent);
  // The wrapper of the plug-in the panel hosts; none until the plug-in is made.
  void SetWrapper(KivObject* wrapper);
  KivObject* Wrapper() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QPointer<KivObject> wrapper_;
};

}  // namespace kiv
