// The find and replace dialog on a text box: our own modeless dialog, which
// 検索 and 置き換え wait on until it closes. It reaches the text only through
// the text, the caret and the selection.
#pragma once
#include <QString>

namespace kiv {

class KivObject;

enum FindFlags : int {
  FrMatchCase = 4,
  FrFindNext = 8,
  FrReplace = 16,
  FrReplaceAll = 32,
  FrHideUpDown = 16384,
  FrHideWholeWord = 65536,
};

// The flag word of 検索 and 置き換え: forward only, never by whole words.
constexpr int kFindCommandFlags = FrHideUpDown | FrHideWholeWord;

// One press of the dialog on the text object: find next, replace (only a
// selection that is the find text; then the next match), or replace all
// (the caret goes back where it was). Not found: 「すべて検索しました」.
void HandleFindMessage(KivObject* target, int flags, const QString& findText, const QString& replaceText);

// Opens the dialog (the replace form in replace mode) and returns when it has
// closed or the run stops; returns at once while one is open. Headless, each
// answer is one press: 次を検索, 置換, すべて置換, 大文字と小文字を区別 (toggles
// the box); 閉じる, an empty or unknown answer, or none closes it.
void ShowFindDialog(KivObject* target, int flags, const QString& findText, bool replaceMode,
                    const QString& replaceText);

}  // namespace kiv
