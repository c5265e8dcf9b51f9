// The engine's resource text tables (lines of name=value built into the binary),
// the expression form that lets a table's names stand for their values, and the
// texts kept per window, picture or icon handle.
#pragma once
#include <QHash>
#include <QString>
#include <QVector>
#include <unordered_map>
#include <utility>

namespace kiv {

// Table ids of the resource text tables.
enum ResourceTableId : int {
  ResDriveProperties = 105,  // setting words → drive-information property names
  ResErrorMessages = 106,    // the numbered run-time messages
  ResMessageBoxWords = 201,  // 情報, 警告 … はいといいえ
  ResArchiverSwitches = 202, // LHA非表示 … (every value ends in a space)
  ResApplicationNames = 203, // メモ帳 → notepad.exe …
  ResFileAttributes = 204,   // 通常ファイル … アーカイブ
  ResOnOffAnswers = 205,     // オン, オフ and the answers of message boxes
  ResColourNames = 206,
  ResMousePointers = 207,
  ResColourDialogFlags = 208,
  ResFontDialogFlags = 209,
  ResFileDialogFlags = 210,
  ResComponentFiles = 211,   // plug-in library prefix → component file
  ResNoteNames = 104,        // asked for by the music-text performer; not among the resources
};

// One table as loaded: its lines in order, and the first line of every name.
struct ResourceTable {
  QVector<std::pair<QString, QString>> Lines;  // name, value (trailing spaces kept)
  QHash<QString, int> FirstLine;               // NameKey(name) → index into Lines
};

// What this service keeps between calls.
struct ResourceState {
  // The ResourceCache: one entry per table used, never emptied; entries keep their
  // address, so a table handed out stays valid.
  std::unordered_map<int, ResourceTable> Cache;
  QHash<qint64, QString> HandleTexts;    // the HandleTextStore
};
// The one store of this process.
ResourceState& ResTextState();

// The table of that id, loaded and cached on first use; a table that is not
// among the resources is empty.
const ResourceTable& LoadResTable(int id);

// The value of the first line of the name; empty text when absent.
QString GetResText(int id, const QString& name);
inline QString GetResText(int id, int number) { return GetResText(id, QString::number(number)); }

// The value as a whole number; -1 when absent, 0 when the value is not a number.
int GetResNumber(int id, const QString& name);

// Evaluates the expression while the names of the table stand for their values
// (警告＋はいといいえ under 201 gives 52); the constants are gone afterwards.
QString EvalWithResNames(int id, QString& expression);
inline QString EvalWithResNames(int id, const QString& expression) {
  QString e = expression;
  return EvalWithResNames(id, e);
}

// The texts that produced the picture, icon or pointer behind a handle.
void InitHandleTexts();
QString GetHandleText(qint64 handle);
void SetHandleText(qint64 handle, const QString& text);


}  // namespace kiv
