/*
 * Matches the beginning of a text against two fixed word tables and hands back the row that fits.
 * The first match wins, so the order of the rows is part of the result. The answers point into the
 * static tables: they stay valid for the whole run and are not the caller's to free.
 */
#include "objects/windowkinds.h"

#include "objects/creation.h"

namespace kiv {

namespace {

// Tested in this order at the beginning of the text.
const WindowKind kWindowKinds[] = {
    {u"ウィンドウ", 0}, {u"固定ウィンドウ", 1}, {u"縁無しウィンドウ", 2},
    {u"ツールウィンドウ", 3}, {u"固定ツールウィンドウ", 4}, {u"フルスクリーン", 5},
};

// Tested in this order; each matches when the name begins with the word.
const TypeWord kTypeWords[] = {
    {u"プリンタ", NameRow::Printer}, {u"ドライブリスト", NameRow::Plain}, {u"フォルダリスト", NameRow::Plain},
    {u"ドライブ", NameRow::Drive},   {u"カメ", NameRow::Turtle},          {u"タイマー", NameRow::Timer},
    {u"ボタン", NameRow::Plain},     {u"テキスト", NameRow::Plain},       {u"文章テキスト", NameRow::Plain},
    {u"ピクチャー", NameRow::Plain}, {u"イメージ", NameRow::Plain},       {u"ラベル", NameRow::Plain},
    {u"選択リスト", NameRow::Plain}, {u"入力選択リスト", NameRow::Plain}, {u"縦スクロールバー", NameRow::Plain},
    {u"横スクロールバー", NameRow::Plain}, {u"チェック", NameRow::Plain}, {u"オプション", NameRow::Plain},
    {u"リストビュー", NameRow::Plain}, {u"リスト", NameRow::Plain},       {u"フレーム", NameRow::Plain},
    {u"シェイプ", NameRow::Plain},   {u"ライン", NameRow::Plain},         {u"ツールバー", NameRow::Plain},
    {u"プログレスバー", NameRow::Plain}, {u"ツリービュー", NameRow::Plain}, {u"ステータスバー", NameRow::Plain},
    {u"タブ", NameRow::Plain},       {u"スライダ", NameRow::Plain},       {u"拡張テキスト", NameRow::Plain},
    {u"ブラウザ", NameRow::Plain},   {u"表", NameRow::Plain},
};

}  // namespace

const WindowKind* WindowKindOf(const QString& text) {
  for (const WindowKind& k : kWindowKinds)
    if (text.startsWith(QStringView(k.word))) return &k;
  return nullptr;
}

bool IsWindowKindText(const QString& text) { return WindowKindOf(text) != nullptr; }

// A longer word has to stand before a shorter one that begins it. 「ドライブリスト1」 meets ドライブリスト first
// and is Plain; were ドライブ tested earlier, the same name would come out as Drive.
const TypeWord* TypeWordOf(const QString& text) {
  for (const TypeWord& row : kTypeWords)
    if (text.startsWith(QStringView(row.word))) return &row;
  return nullptr;
}

}  // namespace kiv
