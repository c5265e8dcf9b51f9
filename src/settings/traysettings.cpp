// 「タスクトレイ」: the one notification-area icon has no control behind it;
// its アイコン and 説明 live in the icon record, and a shown icon takes each
// write at once.
#include <QPixmap>

#include "engine/argsplit.h"
#include "engine/core.h"
#include "engine/textkit.h"
#include "media/pictures.h"
#include "settings/devicesettings.h"
#include "window/tray.h"

namespace kiv {

namespace {

// 「file」 or 「file,index」 (double quotes dropped); the index is evaluated
// once more. A file without that icon leaves the icon empty.
void WriteIcon(KivObject*, const SettingRequest& r) {
  QString file, indexText;
  qint16 index = 0;
  SplitQuoted(r.ValueText, u",", {file, indexText});
  if (!indexText.isEmpty()) ToInt16(RoundHalfEven(EvalNumber(indexText)), index);
  TrayIconRecord& record = TrayIcon();
  FileIcons icons;
  const bool found = !file.isEmpty() && ExtractFileIcons(file, index, icons) == IconLookup::Found;
  record.Icon = found ? QIcon(QPixmap::fromImage(icons.Small)) : QIcon();
  record.IconText = file;
  UpdateTrayIcon();
}

void WriteTip(KivObject*, const SettingRequest& r) {
  TrayIcon().Tip = r.ValueText;
  UpdateTrayIcon();
}

const SettingRows kTrayRows = {
    {u"アイコン", ReadWrite, [](KivObject*, const SettingRequest&) { return TrayIcon().IconText; }, WriteIcon},
    {u"説明", ReadWrite, [](KivObject*, const SettingRequest&) { return TrayIcon().Tip; }, WriteTip},
};

}  // namespace

int TraySetting(int mode, SettingRequest& req, SettingReply& reply) {
  if (RunSettingRows(kTrayRows, mode == SettingWrite ? SettingWrite : SettingRead, nullptr, req, reply)) return 0;
  FailNoSetting();
}

}  // namespace kiv
