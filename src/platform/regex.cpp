#include "platform/regex.h"

#include <pcre2.h>

#include <QHash>
#include <QList>

namespace kiv {

struct Regex::Compiled {
  pcre2_code* code = nullptr;
  pcre2_match_data* data = nullptr;  // reused: matching never re-enters itself
  int groups = 0;
  RegexError error;
  ~Compiled() {
    if (data) pcre2_match_data_free(data);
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

  std::shared_ptr<Regex::Compiled> Build(const QString& pattern, const RegexOptions& o) {
    auto c = std::make_shared<Regex::Compiled>();
    // UTF mode for Unicode case folding (Ａ = ａ); lone surrogates in a text are
    // tolerated. \d \w \s stay ASCII as in VBScript (no UCP).
    uint32_t opts = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF |
                    PCRE2_ALLOW_EMPTY_CLASS | PCRE2_NEVER_BACKSLASH_C;
    if (o.IgnoreCase) opts |= PCRE2_CASELESS;
    if (o.Multiline) opts |= PCRE2_MULTILINE;
    else opts |= PCRE2_DOLLAR_ENDONLY;
    int err = 0;
    PCRE2_SIZE offset = 0;
    c->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.utf16()), PCRE2_SIZE(pattern.size()), opts,
                            &err, &offset, compile_);
    if (!c->code) {
      c->error = {err, ErrorText(err), int(offset)};
      return c;
    }
    uint32_t groups = 0;
    pcre2_pattern_info(c->code, PCRE2_INFO_CAPTURECOUNT, &groups);
    c->groups = int(groups);
    c->data = pcre2_match_data_create_from_pattern(c->code, nullptr);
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

}  // namespace

Regex::Regex(const QString& pattern, RegexOptions options) : pattern_(pattern), options_(options) {
  code_ = RegexService::Get().Compile(pattern, options);
  error_ = code_->error;
}

bool Regex::IsValid() const { return code_ && code_->code; }

int Regex::GroupCount() const { return IsValid() ? code_->groups : 0; }

bool Regex::MatchAt(const QString& text, int from, RegexMatch& match) {
  if (!IsValid()) {
    error_ = code_ ? code_->error : RegexError{};
    return false;
  }
  error_ = {};
  if (from < 0 || from > text.size()) return false;
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.utf16());
  int rc = pcre2_match(code_->code, subject, PCRE2_SIZE(text.size()), PCRE2_SIZE(from), 0, code_->data,
                       RegexService::Get().MatchContext());
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc < 0) {
    error_ = {rc, ErrorText(rc), -1};
    return false;
  }
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(code_->data);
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
  while (from <= text.size() && MatchAt(text, from, m)) {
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
