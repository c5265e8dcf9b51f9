// Item references inside the settings of the rich controls: 「…の選択の内容」,
// 「…の3番目の太字」, 「…の「書類\見積」の展開」, 「…の見出しの2番目の幅」.
// The handler cuts the setting name its own way, reads the item part, finds
// the item in its own store and hands the sub-word to its item handler.
#pragma once
#include <QString>
#include <functional>

namespace kiv {

enum class ItemCut {
  EveryTopLevel,  // list view, tab strip: split at every の outside brackets; first and second piece
  FirstTopLevel,  // tree view: the first の outside brackets; the sub-word is all the rest
  FirstAnywhere,  // toolbar: the first の, brackets not considered
  BeforeBanme,    // status bar: the first 番目の; the item part is the text before 番目
};

struct ItemName {
  QString itemPart;  // for a list-view column: the column part
  QString subWord;
  bool column = false;  // 見出し/カラム on a list view
};

// False when the name holds no cut: it is one of the control's own words.
bool CutItemName(const QString& name, ItemCut cut, ItemName& out);

struct ItemPart {
  enum Form { Selection, Position, Key } form = Key;
  qint16 position = 0;   // Position: the evaluated number, from 1
  QString positionText;  // Position: the evaluated text before 番目
  QString key;           // Key: the evaluated item part
};

// 選択 / <expr>番目 / an evaluated key, in that order. A position that is no
// 16-bit whole number fails as an overflow.
ItemPart ReadItemPart(const QString& part);

// Message 108 「「%1」と言う項目は、ありません。」 with the control's icon.
void ReportNoItem(const QString& subject, int icon);

// Runs an item's word handler: its 438 becomes message 102 with the sub-word;
// any other failure ends the access silently. True when it completed.
bool RunItemWord(const QString& subWord, const std::function<void()>& handler);

}  // namespace kiv
