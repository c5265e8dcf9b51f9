// Regular expressions with the behaviour of "VBScript.RegExp", on PCRE2's 16-bit
// library: positions and lengths are UTF-16 units of the text, as everywhere in
// the engine. A malformed pattern or a pattern that backtracks without end is an
// error with a number and a description, never an exception or a hang.
#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace kiv {

struct RegexOptions {
  bool IgnoreCase = false;
  bool Global = false;     // Execute and Replace: every match, not only the first
  bool Multiline = false;  // ^ and $ also at line breaks
};

struct RegexError {
  // PCRE2's number: 100 and above for a pattern it rejects, negative for a
  // failure while matching (-47 match limit, -53 depth limit, -63 heap limit).
  int Number = 0;
  QString Text;         // PCRE2's description
  int Offset = -1;      // pattern position of a compile error, else -1
  bool IsError() const { return Number != 0; }
};

struct RegexMatch {
  int Start = 0;   // 0-based, UTF-16 units
  int Length = 0;
  QString Value;
  // The bracketed groups, in order; a group that took no part is the empty
  // text with SubStarts -1 (as VBScript's SubMatches give Empty).
  QStringList SubMatches;
  QVector<int> SubStarts;
  int End() const { return Start + Length; }
};

class Regex {
 public:
  // Compiles through a bounded cache keyed by (pattern, options); the error, if
  // any, is in Error().
  Regex(const QString& pattern, RegexOptions options = {});

  bool IsValid() const;
  // The last failure: of the compilation, or of the last search or replacement.
  const RegexError& Error() const { return error_; }
  int GroupCount() const;
  const RegexOptions& Options() const { return options_; }
  const QString& Pattern() const { return pattern_; }

  // The first match starting at or after `from`. False when there is none or a
  // failure (Error() then says which).
  bool Search(const QString& text, RegexMatch& match, int from = 0);
  // Does the pattern match anywhere? False on failure too (see Error()).
  bool Test(const QString& text);
  // VBScript's Execute: every match with Global, else at most the first. An
  // empty match moves the next search on by one character. On failure the
  // matches found before it are returned and Error() is set.
  QVector<RegexMatch> Execute(const QString& text);
  // VBScript's Replace: the first match, or every match with Global, replaced by
  // the replacement, in which $1 … $99, $&, $`, $' and $$ stand for the groups,
  // the match, the text before and after it and a "$". On failure the text is
  // returned unchanged and Error() is set.
  QString Replace(const QString& text, const QString& replacement);

  // The replacement text for one match (the $ forms above), for callers that
  // build the result themselves.
  static QString ExpandReplacement(const QString& replacement, const RegexMatch& match,
                                   const QString& text);

  // Limits that turn a runaway pattern into an error (PCRE2 match and depth limits).
  static constexpr unsigned MatchLimit = 5'000'000;
  static constexpr unsigned DepthLimit = 20'000;
  static constexpr int CacheSize = 64;

  struct Compiled;

 private:
  // What a run of searches over one text found in it once.
  struct SubjectScan;
  bool MatchAt(const QString& text, int from, RegexMatch& match, const SubjectScan* scan = nullptr);

  QString pattern_;
  RegexOptions options_;
  std::shared_ptr<Compiled> code_;
  RegexError error_;
};

}  // namespace kiv
