// The contract of every setting handler: one access (write or read) of one
// setting word of one object, and the ordered word rows a handler walks.
#pragma once
#include <QString>
#include <QVariant>
#include <initializer_list>

#include "window/controltypes.h"

namespace kiv {

class KivObject;

enum SettingMode { SettingWrite = 0, SettingRead = -1 };

struct SettingRequest {
  QString Name;       // the setting word (it may begin with an item part)
  QString RawText;    // the value as written; empty on reads
  QString ValueText;  // the evaluated value, or RawText itself for a list
  double Number = 0;  // the number of ValueText; a double, so plug-ins get whole 32-bit values
};

struct SettingReply {
  QString Text;            // the value read
  int WrongDirection = 0;  // -1: the word cannot be used this way
};

// SettingHandler (window/controltypes.h) fails with 438 (FailNoSetting) for a
// word it does not have. Objects without a control are handled with no object.

enum SettingDirection { ReadWrite, ReadOnly, WriteOnly };

// One word of a handler. `read` gives the text; `write` takes the request.
struct SettingRow {
  const char16_t* word;
  SettingDirection direction;
  QString (*read)(KivObject* obj, const SettingRequest& req);
  void (*write)(KivObject* obj, const SettingRequest& req);
};

using SettingRows = std::initializer_list<SettingRow>;

// The row whose word is the request's Name exactly: it reads or writes, or sets
// WrongDirection. False when no row has the word.
bool RunSettingRows(SettingRows rows, int mode, KivObject* obj, SettingRequest& req,
                    SettingReply& reply);

// The failures a handler reports to the dispatch.
[[noreturn]] void FailNoSetting();  // 438
[[noreturn]] void FailGone();       // 340

// Members of the facade by name. A member the facade lacks fails with 438; a
// facade that has gone fails with 340. Never creates a dynamic property.
QVariant ReadMember(const KivObject* obj, const char* member);
void WriteMember(KivObject* obj, const char* member, const QVariant& value);
// A member the facade has but cannot be written: a read-only setting, not a missing one.
bool IsReadOnlyMember(const KivObject* obj, const char* member);
// A member value as the language reads it: numbers as number text, switches "1"/"0".
QString MemberText(const QVariant& value);

}  // namespace kiv
