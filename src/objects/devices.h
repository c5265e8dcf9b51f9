// The objects without a control that names reach: the common-dialog object
// 選択ウィンドウ, the current printer (プリンタ) and the drive (ドライブＣ).
#pragma once
#include <QStorageInfo>

#include "platform/printers.h"
#include "window/kivobject.h"

namespace kiv {

class KivDialogObject : public KivObject {
  Q_OBJECT
  Q_PROPERTY(QString DialogTitle READ DialogTitle WRITE SetDialogTitle)
  Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
  Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
  Q_PROPERTY(bool Cancel READ Cancel)
 public:
  KivDialogObject() : KivObject(nullptr, QString(), -1, nullptr) {}
  QString DialogTitle() const;
  void SetDialogTitle(const QString& t);
  QString Filter() const;
  void SetFilter(const QString& f);
  QString FileName() const;
  void SetFileName(const QString& f);
  bool Cancel() const;
};

// The current printer; a PDF printer stands in when none is installed.
class KivPrinterObject : public KivObject {
  Q_OBJECT
  Q_PROPERTY(QString DeviceName READ DeviceName)
  Q_PROPERTY(QString DriverName READ DriverName)
  Q_PROPERTY(QString Port READ Port)
 public:
  KivPrinterObject() : KivObject(nullptr, QString(), -1, nullptr) {}
  QString DeviceName() const;
  QString DriverName() const;
  QString Port() const { return QString(); }
};

// The current printer's name: the one Objects().CurrentPrinter chooses, else the first.
QString CurrentPrinterName();


// The drive C of this platform: the root folder.
class KivDriveObject : public KivObject {
  Q_OBJECT
  Q_PROPERTY(QString DriveLetter READ DriveLetter)
  Q_PROPERTY(QString Path READ Path)
  Q_PROPERTY(QString RootFolder READ RootFolder)
  Q_PROPERTY(double FreeSpace READ FreeSpace)
  Q_PROPERTY(double AvailableSpace READ AvailableSpace)
  Q_PROPERTY(double TotalSize READ TotalSize)
  Q_PROPERTY(bool IsReady READ IsReady)
  Q_PROPERTY(QString VolumeName READ VolumeName)
  Q_PROPERTY(QString FileSystem READ FileSystem)
  Q_PROPERTY(int DriveType READ DriveType)
 public:
  KivDriveObject() : KivObject(nullptr, QString(), -1, nullptr), info_(QStringLiteral("/")) {}
  QString DriveLetter() const { return QStringLiteral("C"); }
  QString Path() const { return QStringLiteral("C:"); }
  QString RootFolder() const { return QStringLiteral("/"); }
  double FreeSpace() const { return Fresh().bytesFree(); }
  double AvailableSpace() const { return Fresh().bytesAvailable(); }
  double TotalSize() const { return Fresh().bytesTotal(); }
  bool IsReady() const { return Fresh().isReady(); }
  QString VolumeName() const { return Fresh().name(); }
  QString FileSystem() const { return QString::fromUtf8(Fresh().fileSystemType()); }
  int DriveType() const { return 2; }  // fixed

 private:
  const QStorageInfo& Fresh() const {
    info_.refresh();
    return info_;
  }
  mutable QStorageInfo info_;
};

// The drive object of a drive text (C, c:, c:\ …); none for any other drive.
KivObject* DriveObjectOf(const QString& drive);

}  // namespace kiv
