// The events script of the GUI test host and its player.
#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QWidget;

namespace kiv {

class KivObject;
class KivWindow;

class EventPlayer : public QObject {
  Q_OBJECT
 public:
  explicit EventPlayer(const QString& scriptPath);
  // After the run: says so when lines were left.
  void RunEnded();

 private:
  void Tick();
  void Play(const QStringList& words);
  void Problem(const QString& reason);
  // The object a name gives, found as the program finds it, leaving それ,
  // ResultValue and CurrentWindow alone; a problem line when none.
  KivObject* Find(const QString& name);
  // Where a user's input goes: a control's input widget, a window's canvas.
  QWidget* InputOf(KivObject* obj, const QString& name);
  QString Read(const QString& name, const QString& setting);
  void Pump(int ms);
  void Mouse(const QStringList& words);
  void MouseOnItem(KivObject* obj, const QStringList& words);
  void Path(const QStringList& words, bool drag);
  void Keys(const QStringList& words, bool typed);
  void Drop(const QStringList& words, bool files);
  void WindowAct(const QStringList& words);
  void Picture(const QStringList& words);
  void Select(const QStringList& words);
  void Menu(const QStringList& words);
  void Tray(const QStringList& words);

  struct Line {
    int number;
    QStringList words;
  };
  QList<Line> lines_;
  int next_ = 0;
  int current_ = 0;  // the line being played, 1-based
  bool playing_ = false;
  quint64 lastRound_ = 0;
  QElapsedTimer sinceAction_;
  QTimer timer_;
};

// Splits a script line at blanks; 「」 hold a word with blanks; # starts a comment.
QStringList SplitEventLine(const QString& line);

}  // namespace kiv
