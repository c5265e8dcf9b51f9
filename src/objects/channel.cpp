#include "objects/channel.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/engine.h"
#include "engine/helpers.h"
#include "engine/procedures.h"
#include "objects/objects.h"
#include "platform/codepage.h"
#include "platform/textfile.h"

namespace kiv {

ChannelStateRecord& ChannelState() {
  static ChannelStateRecord state;
  return state;
}

namespace {

constexpr int MaxTextBytes = 255;

// A folder we made or already own, no link, nobody else may enter.
bool PrivateFolder(const QByteArray& path) {
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

struct Slot {
  quint64 stamp = 0;
  int size = 0;
  qint64 pid = 0;
  QByteArray text;
};

// The slot's four lines: stamp, size of the cp932 text + 1, sender pid, text.
bool ReadSlot(const QString& path, Slot& slot) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = f.read(4096);
  const QList<QByteArray> parts = data.split('\n');
  if (parts.size() < 4) return false;
  bool ok1 = false, ok2 = false, ok3 = false;
  slot.stamp = parts[0].toULongLong(&ok1);
  slot.size = parts[1].toInt(&ok2);
  slot.pid = parts[2].toLongLong(&ok3);
  if (!ok1 || !ok2 || !ok3 || slot.size < 1) return false;
  const qsizetype start = parts[0].size() + parts[1].size() + parts[2].size() + 3;
  slot.text = data.mid(start, slot.size - 1);
  return true;
}

}  // namespace

QString ChannelFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty()) {
    const QByteArray path = runtime + "/kivaro-channel";
    if (PrivateFolder(path)) return QString::fromLocal8Bit(path);
  }
  const QByteArray fallback = "/tmp/kivaro-channel-" + QByteArray::number(::getuid());
  return PrivateFolder(fallback) ? QString::fromLocal8Bit(fallback) : QString();
}

QString ChannelSlotPath(const QString& name) {
  const QString folder = ChannelFolder();
  if (folder.isEmpty()) return QString();
  return folder + QStringLiteral("/KIV_") + QString::fromLatin1(name.toUtf8().toHex());
}

// The open channel's slot, so that a poll of an unchanged slot is one stat().
const QString& OpenSlotPath(ChannelStateRecord& c) {
  if (c.slotPath.isEmpty() || c.slotName != c.Name) {
    c.slotPath = ChannelSlotPath(c.Name);
    c.slotName = c.Name;
  }
  return c.slotPath;
}

void ChannelSend(const QString& text) {
  const QByteArray bytes = ToCp932(text);
  if (bytes.isEmpty() || bytes.size() > MaxTextBytes) return;
  const QString path = OpenSlotPath(ChannelState());
  if (path.isEmpty()) return;
  // a later stamp than the slot's, so two sends within one millisecond both count
  // nor the stamp this process saw last, which may come from another slot
  quint64 stamp = qMax(quint64(QDateTime::currentMSecsSinceEpoch()), ChannelState().LastTime + 1);
  Slot old;
  if (ReadSlot(path, old) && old.stamp >= stamp) stamp = old.stamp + 1;
  QByteArray data = QByteArray::number(stamp) + '\n' + QByteArray::number(bytes.size() + 1) + '\n' +
                    QByteArray::number(qint64(::getpid())) + '\n' + bytes;
  // what this program printed comes before what the receivers print in answer
  std::fflush(stdout);
  std::fflush(stderr);
  WriteFileAtomic(path, data);
}

bool ChannelIsOn() { return ChannelState().Open; }

void ChannelPoll() {
  ChannelStateRecord& c = ChannelState();
  const QString& path = OpenSlotPath(c);
  if (path.isEmpty()) return;
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return;
  const qint64 change = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  if (quint64(st.st_dev) == c.seenDevice && quint64(st.st_ino) == c.seenInode && change == c.seenChange) return;
  Slot slot;
  if (!ReadSlot(path, slot)) return;
  c.seenDevice = quint64(st.st_dev);
  c.seenInode = quint64(st.st_ino);
  c.seenChange = change;
  if (slot.stamp == c.LastTime) return;
  c.Message = CutAtNul(FromCp932(slot.text));
  c.LastTime = slot.stamp;
  KIVEngine& e = KIV();
  QString args;
  StatementRecord statement = e.CurrentStatementRecord();
  SkipFailure([&] { CallProcedure(c.Receiver, args, true, statement); });
}

void ChannelClose() {
  ChannelStateRecord& c = ChannelState();
  const QString path = OpenSlotPath(c);
  if (!path.isEmpty()) QFile::remove(path);
  c.Open = false;
  c.seenChange = -1;
}

void CloseChannelAtEnd() {
  if (ChannelIsOn()) ChannelClose();
}

}  // namespace kiv
