// What each rich control does when 追加 gives it items: one row per control-name
// prefix (ExLV, ExTV, ExTB, ExTS, ExSB, Grid …). 追加 walks these rows after
// the list and combo boxes (commands/additems).
#pragma once
#include <QString>
#include <span>

namespace kiv {

class KivObject;

// The texts of one 追加: the item (or items) already evaluated, the sub-text
// after the object's name (a tree's parent), the evaluated で picture spec and
// the として kind word as written.
struct ItemAddition {
  QString subText;
  QString item;
  QString pictureSpec;
  QString kindWord;
};

// An adder fails with the platform's description (Fail(text)) for an item it
// cannot take; the dispatch reports it as message 999 and gives −1.
struct ItemAdderRow {
  const char* prefix;
  void (*addOne)(KivObject* obj, const ItemAddition& a);
  // none: the items are split at CRLF (else ",") and added one by one
  void (*addMany)(KivObject* obj, const ItemAddition& a);
};

std::span<const ItemAdderRow> ItemAdderRows();
const ItemAdderRow* ItemAdderOf(const KivObject* obj);

}  // namespace kiv
