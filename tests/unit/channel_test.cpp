// The channel's slot folder and slot files: private folders only, unsendable
// texts leave the slot alone, stamps always grow.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "objects/channel.h"

using namespace kiv;

namespace {

// Points XDG_RUNTIME_DIR at a test's own folder for the length of a scope. The member initialiser
// saves the old value before the constructor body overwrites it.
struct RuntimeDir {
  QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  explicit RuntimeDir(const QByteArray& value) { qputenv("XDG_RUNTIME_DIR", value); }
  ~RuntimeDir() { qputenv("XDG_RUNTIME_DIR", saved); }
};

// A slot that cannot be opened reads as empty, so a test has to check for content before comparing
// two reads.
QByteArray SlotBytes(const QString& name) {
  QFile f(ChannelSlotPath(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(Channel, SlotFolderIsPrivateAndAnOpenFolderIsRefused) {
  QTemporaryDir dir;
  // Declared after the temporary folder and so destroyed first: the variable is restored before
  // the folder is removed.
  RuntimeDir runtime(QFile::encodeName(dir.path()));
  const QString folder = ChannelFolder();
  ASSERT_EQ(folder, dir.path() + QStringLiteral("/kivaro-channel"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
  // The mask drops the file type bits, leaving the permissions alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // a folder others may enter is not used
  ::chmod(QFile::encodeName(folder).constData(), 0755);
  EXPECT_NE(ChannelFolder(), folder);
  ::chmod(QFile::encodeName(folder).constData(), 0700);
  // The name goes in as the hex of its UTF-8 bytes, so these three characters become 18 digits and
  // no character of a name can act as a path separator.
  EXPECT_EQ(ChannelSlotPath(QStringLiteral("会議室")),
            folder + QStringLiteral("/KIV_") + QString::fromLatin1(QStringLiteral("会議室").toUtf8().toHex()));
}

TEST(Channel, UnsendableTextsKeepTheSlotAndStampsGrow) {
  QTemporaryDir dir;
  RuntimeDir runtime(QFile::encodeName(dir.path()));
  ChannelStateRecord& c = ChannelState();
  c.Name = QStringLiteral("unit");
  // The channel state outlives a single test, so a path kept from earlier use is cleared.
  c.slotPath.clear();
  ChannelSend(QStringLiteral("一"));
  const QByteArray first = SlotBytes(c.Name);
  ASSERT_FALSE(first.isEmpty());
  // The stamp in front varies, so only the rest is compared; it ends with the process number and
  // the text in code page 932, where 一 is 88 EA.
  EXPECT_TRUE(first.endsWith("\n3\n" + QByteArray::number(qint64(::getpid())) + "\n" + QByteArray("\x88\xea")));
  ChannelSend(QString());
  ChannelSend(QString(256, u'x'));
  EXPECT_EQ(SlotBytes(c.Name), first) << "an empty or too long text changes nothing";
  // The longest text that is still sent; 256 characters were refused above.
  ChannelSend(QString(255, u'x'));
  const QByteArray second = SlotBytes(c.Name);
  ChannelSend(QStringLiteral("y"));
  const QByteArray third = SlotBytes(c.Name);
  // The stamp is the decimal number before the first line break.
  const quint64 s1 = first.left(first.indexOf('\n')).toULongLong();
  const quint64 s2 = second.left(second.indexOf('\n')).toULongLong();
  const quint64 s3 = third.left(third.indexOf('\n')).toULongLong();
  // This also proves the 255 characters were sent, since an untouched slot would give equal
  // stamps.
  EXPECT_LT(s1, s2);
  EXPECT_LT(s2, s3) << "two sends in one millisecond keep distinct stamps";
}
