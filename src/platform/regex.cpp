#include "platform/regex.h"

#include <pcre2.h>

#include <QHash>
#include <QList>
#include <algorithm>

namespace kiv {

struct Regex::Compiled {
  pcre2_code* code = nullptr;
  // The same pattern without the tolerance of invalid UTF: on a text known valid
  // it matches alike and needs no check of the text at each search (the tolerant
  // form checks the rest of the text every time). Made at first need.
  pcre2_code* plain = nullptr;
  bool plainTried = false;
  // \A, \G, an anchored pattern or one that starts only at line starts: where a
  // search begins is part of what it finds, so a fragment of the text, searched
  // from its own start, cannot stand for the text
  bool tiedToStart = false;
  pcre2_match_data* data = nullptr;  // reused: matching never re-enters itself
  int groups = 0;
  RegexError error;
  ~Compiled() {
    if (data) pcre2_match_data_free(data);
    if (plain) pcre2_code_free(plain);
    if (code) pcre2_code_free(code);
  }
};

namespace {

QString ErrorText(int number) {
  PCRE2_UCHAR16 buf[256];
  int n = pcre2_get_error_message(number, buf, sizeof buf / sizeof buf[0]);
  if (n < 0) return QStringLiteral("regular expression error %1").arg(number);
  return QString(reinterpret_cast<const QChar*>(buf), n);
}

// The contexts and the cache of compiled patterns, shared by every Regex.
class RegexService {
 public:
  static RegexService& Get() {
    static RegexService service;
    return service;
  }

  std::shared_ptr<Regex::Compiled> Compile(const QString& pattern, const RegexOptions& o) {
    int flags = (o.IgnoreCase ? 1 : 0) | (o.Multiline ? 2 : 0);
    Key key{pattern, flags};
    auto it = cache_.constFind(key);
    if (it != cache_.constEnd()) return *it;
    auto compiled = Build(pattern, o);
    if (cache_.size() >= Regex::CacheSize) cache_.remove(order_.takeFirst());
    cache_.insert(key, compiled);
    order_.append(key);
    return compiled;
  }

  pcre2_match_context* MatchContext() const { return match_; }

  pcre2_code* Plain(Regex::Compiled& c, const QString& pattern, const RegexOptions& o) {
    if (!c.plainTried) {
      c.plainTried = true;
      int err = 0;
      PCRE2_SIZE offset = 0;
      c.plain = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), PCRE2_SIZE(pattern.size()),
                              Options(o) & ~uint32_t(PCRE2_MATCH_INVALID_UTF), &err, &offset, compile_);
    }
    return c.plain;
  }

 private:
  struct Key {
    QString pattern;
    int flags;
    bool operator==(const Key& k) const { return flags == k.flags && pattern == k.pattern; }
  };
  friend size_t qHash(const Key& k, size_t seed) { return qHash(k.pattern, seed) ^ size_t(k.flags); }

  RegexService() {
    compile_ = pcre2_compile_context_create(nullptr);
    // JavaScript's line breaks: ^, $ and . treat CR and LF alike (CRLF text).
    pcre2_set_newline(compile_, PCRE2_NEWLINE_ANYCRLF);
    pcre2_set_bsr(compile_, PCRE2_BSR_ANYCRLF);
    // \q is the letter q, as in VBScript, not an error.
    pcre2_set_compile_extra_options(compile_, PCRE2_EXTRA_BAD_ESCAPE_IS_LITERAL);
    match_ = pcre2_match_context_create(nullptr);
    pcre2_set_match_limit(match_, Regex::MatchLimit);
    pcre2_set_depth_limit(match_, Regex::DepthLimit);
  }
  ~RegexService() {
    cache_.clear();
    pcre2_match_context_free(match_);
    pcre2_compile_context_free(compile_);
  }

  // UTF mode for Unicode case folding (Ａ = ａ); lone surrogates in a text are
  // tolerated. \d \w \s stay ASCII as in VBScript (no UCP).
  static uint32_t Options(const RegexOptions& o) {
    uint32_t opts = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF |
                    PCRE2_ALLOW_EMPTY_CLASS | PCRE2_NEVER_BACKSLASH_C;
    if (o.IgnoreCase) opts |= PCRE2_CASELESS;
    if (o.Multiline) opts |= PCRE2_MULTILINE;
    else opts |= PCRE2_DOLLAR_ENDONLY;
    return opts;
  }

  std::shared_ptr<Regex::Compiled> Build(const QString& pattern, const RegexOptions& o) {
    auto c = std::make_shared<Regex::Compiled>();
    int err = 0;
    PCRE2_SIZE offset = 0;
    c->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), PCRE2_SIZE(pattern.size()), Options(o),
                            &err, &offset, compile_);
    if (!c->code) {
      c->error = {err, ErrorText(err), int(offset)};
      return c;
    }
    uint32_t groups = 0;
    pcre2_pattern_info(c->code, PCRE2_INFO_CAPTURECOUNT, &groups);
    c->groups = int(groups);
    c->data = pcre2_match_data_create_from_pattern(c->code, nullptr);
    uint32_t all = 0, first = 0;
    pcre2_pattern_info(c->code, PCRE2_INFO_ALLOPTIONS, &all);
    pcre2_pattern_info(c->code, PCRE2_INFO_FIRSTCODETYPE, &first);
    c->tiedToStart = (all & PCRE2_ANCHORED) || first == 2 || pattern.contains(QStringLiteral("\\A")) ||
                     pattern.contains(QStringLiteral("\\G"));
    return c;
  }

  pcre2_compile_context* compile_ = nullptr;
  pcre2_match_context* match_ = nullptr;
  QHash<Key, std::shared_ptr<Regex::Compiled>> cache_;
  QList<Key> order_;
};

// Where the search goes on after an empty match: one character further (a
// surrogate pair is one character in UTF mode).
int StepPast(const QString& text, int pos) {
  if (pos < text.size() - 1 && text[pos].isHighSurrogate() && text[pos + 1].isLowSurrogate()) return pos + 2;
  return pos + 1;
}

// The code units PCRE2 holds for invalid UTF-16, in order: lone surrogates.
QVector<int> LoneSurrogates(const QString& text) {
  QVector<int> lone;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (!c.isSurrogate()) continue;
    if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) ++i;
    else lone.append(int(i));
  }
  return lone;
}

// One search as the tolerant form makes it, on the plain form without checks:
// the text is matched fragment by fragment between its lone surrogates, a
// fragment after one not beginning a line, a fragment before one not ending a
// line (a search from a lone first half may still match empty before it).
// `shift` receives where the matched fragment begins.
int SearchFragments(pcre2_code* plain, pcre2_match_data* data, const QString& text, int from,
                    const QVector<int>& lone, int& shift) {
  const int n = int(text.size());
  // the tolerant form starts a search past the second halves under its start
  while (from < n && text[from].isLowSurrogate()) ++from;
  const auto* units = reinterpret_cast<PCRE2_SPTR>(text.utf16());
  auto next = std::lower_bound(lone.begin(), lone.end(), from);
  int start = next == lone.begin() ? 0 : *(next - 1) + 1;
  int end = next == lone.end() ? n : *next;
  // the next fragment, past the lone surrogates after this one; an empty one is
  // not tried (a search from the end of the text itself is)
  auto moveOn = [&] {
    do {
      if (end >= n) return false;
      start = end + 1;
      while (next != lone.end() && *next < start) ++next;
      while (next != lone.end() && *next == start) ++start, ++next;
      end = next == lone.end() ? n : *next;
    } while (start == end);
    from = start;
    return true;
  };
  for (;;) {
    const uint32_t opts = PCRE2_NO_UTF_CHECK | (start > 0 ? PCRE2_NOTBOL : 0) | (end < n ? PCRE2_NOTEOL : 0);
    const int rc = pcre2_match(plain, units + start, PCRE2_SIZE(end - start), PCRE2_SIZE(from - start), opts, data,
                               RegexService::Get().MatchContext());
    shift = start;
    if (rc != PCRE2_ERROR_NOMATCH || !moveOn()) return rc;
  }
}

}  // namespace

struct Regex::SubjectScan {
  QVector<int> lone;
};

Regex::Regex(const QString& pattern, RegexOptions options) : pattern_(pattern), options_(options) {
  code_ = RegexService::Get().Compile(pattern, options);
  error_ = code_->error;
}

bool Regex::IsValid() const { return code_ && code_->code; }

int Regex::GroupCount() const { return IsValid() ? code_->groups : 0; }

bool Regex::MatchAt(const QString& text, int from, RegexMatch& match, const SubjectScan* scan) {
  if (!IsValid()) {
    error_ = code_ ? code_->error : RegexError{};
    return false;
  }
  error_ = {};
  if (from < 0 || from > text.size()) return false;
  pcre2_code* plain = scan ? RegexService::Get().Plain(*code_, pattern_, options_) : nullptr;
  int rc = 0, shift = 0;
  // a search from a second half would start further on: its start stays as given
  const bool fromSecondHalf = from < text.size() && text[from].isLowSurrogate();
  if (plain && !fromSecondHalf && (scan->lone.isEmpty() || !code_->tiedToStart)) {
    rc = SearchFragments(plain, code_->data, text, from, scan->lone, shift);
  } else {
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.utf16());
    rc = pcre2_match(code_->code, subject, PCRE2_SIZE(text.size()), PCRE2_SIZE(from), 0, code_->data,
                     RegexService::Get().MatchContext());
  }
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc < 0) {
    error_ = {rc, ErrorText(rc), -1};
    return false;
  }
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(code_->data);
  for (int i = 0; i < 2 * rc; ++i)
    if (ov[i] != PCRE2_UNSET) ov[i] += PCRE2_SIZE(shift);
  match.Start = int(ov[0]);
  match.Length = int(ov[1] - ov[0]);
  match.Value = text.mid(match.Start, match.Length);
  match.SubMatches.clear();
  match.SubStarts.clear();
  for (int g = 1; g <= code_->groups; ++g) {
    PCRE2_SIZE s = g < rc ? ov[2 * g] : PCRE2_UNSET;
    if (s == PCRE2_UNSET) {
      match.SubMatches.append(QString());
      match.SubStarts.append(-1);
    } else {
      match.SubMatches.append(text.mid(int(s), int(ov[2 * g + 1] - s)));
      match.SubStarts.append(int(s));
    }
  }
  return true;
}

bool Regex::Search(const QString& text, RegexMatch& match, int from) { return MatchAt(text, from, match); }

bool Regex::Test(const QString& text) {
  RegexMatch m;
  return MatchAt(text, 0, m);
}

QVector<RegexMatch> Regex::Execute(const QString& text) {
  QVector<RegexMatch> all;
  RegexMatch m;
  int from = 0;
  // the text is looked over once for the whole run of searches, not at each
  const SubjectScan scan{Options().Global ? LoneSurrogates(text) : QVector<int>{}};
  const SubjectScan* known = Options().Global ? &scan : nullptr;
  while (from <= text.size() && MatchAt(text, from, m, known)) {
    all.append(m);
    if (!options_.Global) break;
    from = m.Length == 0 ? StepPast(text, m.Start) : m.End();
  }
  return all;
}

QString Regex::Replace(const QString& text, const QString& replacement) {
  QVector<RegexMatch> matches = Execute(text);
  if (error_.IsError()) return text;
  if (matches.isEmpty()) return text;
  QString out;
  out.reserve(text.size() + replacement.size());
  int done = 0;
  for (const RegexMatch& m : matches) {
    out += QStringView(text).mid(done, m.Start - done);
    out += ExpandReplacement(replacement, m, text);
    done = m.End();
  }
  out += QStringView(text).mid(done);
  return out;
}

QString Regex::ExpandReplacement(const QString& replacement, const RegexMatch& match, const QString& text) {
  if (!replacement.contains(u'$')) return replacement;
  const int groups = int(match.SubMatches.size());
  QString out;
  const int n = int(replacement.size());
  for (int i = 0; i < n; ++i) {
    QChar c = replacement[i];
    if (c != u'$' || i + 1 >= n) {
      out += c;
      continue;
    }
    QChar d = replacement[i + 1];
    if (d == u'$') {
      out += u'$';
      ++i;
    } else if (d == u'&') {
      out += match.Value;
      ++i;
    } else if (d == u'`') {
      out += QStringView(text).left(match.Start);
      ++i;
    } else if (d == u'\'') {
      out += QStringView(text).mid(match.End());
      ++i;
    } else if (d >= u'0' && d <= u'9') {
      // $nn when nn names a group, else $n when n does; otherwise literal.
      int one = d.unicode() - '0';
      int two = -1;
      if (i + 2 < n && replacement[i + 2] >= u'0' && replacement[i + 2] <= u'9')
        two = one * 10 + (replacement[i + 2].unicode() - '0');
      if (two >= 1 && two <= groups) {
        out += match.SubMatches[two - 1];
        i += 2;
      } else if (one >= 1 && one <= groups) {
        out += match.SubMatches[one - 1];
        ++i;
      } else {
        out += c;
      }
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace kiv
