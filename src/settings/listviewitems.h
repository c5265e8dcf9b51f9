// The word handlers of one list-view row and one list-view column, called by
// the list view's handler once it found the item a setting name begins with.
#pragma once
#include "objects/handler.h"

namespace kiv {

class KivListView;

// The list view behind the object; a failing step (340) when it has gone.
KivListView* ListOf(KivObject* listView);

// Raise 438 for a word the row or column does not have; set WrongDirection
// for a word used the way it cannot be.
void ListItemSetting(int mode, KivObject* listView, int row, const QString& word, SettingRequest& req,
                     SettingReply& reply);
void ColumnSetting(int mode, KivObject* listView, int column, const QString& word, SettingRequest& req,
                   SettingReply& reply);

// One word of a row or a column: `at` is the row or column, from 0.
struct ListPartRow {
  const char16_t* word;
  SettingDirection direction;
  QString (*read)(KivObject* listView, int at);
  void (*write)(KivObject* listView, int at, const SettingRequest& req);
};

// The row whose word is `word`: it reads, writes or sets WrongDirection; a
// write without a function is accepted and changes nothing. 438 when none has it.
void RunListPartRows(std::initializer_list<ListPartRow> rows, int mode, KivObject* listView, int at,
                     const QString& word, const SettingRequest& req, SettingReply& reply);

}  // namespace kiv
