// Conditions of the language: 「Ａが　５」, 「Ａ＞＝５」, ranges, または, quoted predicates, ［…］ groups.
#pragma once
#include <QString>

#include "engine/shared.h"
#include "platform/jpconv.h"

namespace kiv {

enum ComparisonCode : int {
  CmpEqual = 0, CmpNotEqual = 1, CmpGreater = 2, CmpLess = 3, CmpGreaterEqual = 4, CmpLessEqual = 5,
  CmpRange = 6, CmpAlternatives = 7,
};

// The codes of the quoted predicate words (「Ａが　"数字"」) and of a quoted pattern.
enum PredicateCode : int {
  CmpExists = 10,     // 存在する
  CmpUpper = 11,      // 大文字
  CmpLower = 12,      // 小文字
  CmpHiragana = 13,   // ひらがな
  CmpKatakana = 14,   // カタカナ
  CmpHalfWidth = 15,  // 半角
  CmpFullWidth = 16,  // 全角
  CmpNumeric = 17,    // 数字
  CmpText = 18,       // 文字
  CmpPattern = 19,    // any other quoted text: a regular expression
  CmpObject = 20,     // オブジェクト
  CmpEmpty = 21,      // 空
  CmpFile = 101,      // ファイル
  CmpFolder = 102,    // フォルダ
};

// The kinds of IsKanaOnly.
enum KanaKind : int { KanaKatakana = 16, KanaHiragana = 32 };

bool EvalConditionGroups(QString& condition, int comparison, int any);
// EvalConditionGroups with comparison 0 for a caller that keeps, beside a
// condition text of its own, how that text splits (`split`, made at first use
// and kept from then on: the caller holds what it lives in while this runs).
bool EvalConditionKept(const QString& condition, int any, Shared<const void>& split);
bool EvalSimpleCondition(QString& condition, int comparison);
bool CompareValues(QString& left, QString& right, int comparison);
bool CompareWithSuffix(QString& left, QString& right);
bool IsKanaOnly(const QString& text, int kind);

// The code of a trailing comparison word (より上 2, より下 3, 以上 4, 以下 5, でない 1,
// tested in this order), which is cut off together with the spaces before it;
// `otherwise` when the text ends in none of them.
int TakeSuffixCode(QString& text, int otherwise);

// The key of the comparison chosen by 区別しない: upper and lower case, full- and
// half-width forms and hiragana and katakana of the same character give the same
// key. Two texts compare equal in that mode when their keys are equal.
QString CompareFoldKey(const QString& text);
inline bool EqualsFolded(const QString& a, const QString& b) { return CompareFoldKey(a) == CompareFoldKey(b); }

// The full-width and half-width forms of the Japanese system: ASCII and the space
// become full-width (half-width katakana with ﾞ/ﾟ become one full-width
// katakana), and back; hiragana, kanji and what has no other form stay.
inline QString WideForm(const QString& text) { return FullWidthOf(text); }
inline QString NarrowForm(const QString& text) { return HalfWidthOf(text); }

}  // namespace kiv
