/*
 * Puts a filter before Qt's message handler that drops warnings with one fixed beginning and
 * passes the rest to the earlier handler.
 */
#include "platform/notices.h"

#include <QString>
#include <QtGlobal>

#include "platform/dialogs.h"

namespace kiv {

namespace {

// Set once at start-up, before any other thread can log.
QtMessageHandler& PassedOnTo() {
  static QtMessageHandler handler = nullptr;
  return handler;
}

bool IsMissingStandIn(QtMsgType type, const QString& text) {
  return type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support"));
}

void FilterNotice(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (IsMissingStandIn(type, text)) return;
  if (QtMessageHandler next = PassedOnTo()) next(type, context, text);
}

}  // namespace

void DropHeadlessNotices() {
  // A second installation would store the filter as its own successor, and it would call itself
  // without end.
  if (!IsHeadless() || PassedOnTo()) return;
  PassedOnTo() = qInstallMessageHandler(FilterNotice);
}

}  // namespace kiv
