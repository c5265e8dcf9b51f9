// The matches of a regular expression as list or table text: shared by the
// functions パターン取り出し and the pattern commands.
#pragma once
#include <QString>
#include <QStringList>

#include "platform/regex.h"

namespace kiv {

// One escaped item per match of `re` (already given its pattern, IgnoreCase and
// Global) in `text`: the match, or with wantGroups its one group, or its groups
// joined by ",". The separator, when still empty, becomes "," (matches, single
// groups) or CRLF (several groups). A pattern the matcher rejects raises message
// 38 and gives no items; groups asked of a pattern without any raise message 28.
QStringList RegExpMatches(Regex& re, const QString& text, bool wantGroups, QString& separator);

}  // namespace kiv
