// The formatting of a rich text's selection, and the colouring of addresses.
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>

#include "window/richtext.h"

namespace kiv {

namespace {

// The one value a getter gives over every character of the selection; nothing
// when they differ. An empty selection reads what the next character typed gets.
template <class T, class Get>
std::optional<T> Uniform(const QTextEdit* e, Get get) {
  const QTextCursor c = e->textCursor();
  if (!c.hasSelection()) return get(c.charFormat());
  const int start = c.selectionStart(), end = c.selectionEnd();
  std::optional<T> found;
  // Starts at the block holding the selection's start and stops at the first block that begins at
  // or after its end.
  for (QTextBlock b = e->document()->findBlock(start); b.isValid() && b.position() < end; b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      // A fragment that only touches the selection does not count: for a selection from 5 to 8,
      // one covering 2 to 5 and one starting at 8 are both skipped.
      if (f.position() + f.length() <= start || f.position() >= end) continue;
      const T v = get(f.charFormat());
      if (found && *found != v) return std::nullopt;
      found = v;
    }
  // A selection can hold no fragment at all, for example just the break between two empty
  // paragraphs; the cursor's own format answers then.
  if (!found) return get(c.charFormat());
  return found;
}

// The paragraph counterpart of Uniform. It reads whole blocks, including the one the selection's
// end lies in, even if the end is at that block's very start. Without a selection both ends are
// the cursor position, so just the current paragraph is read.
template <class T, class Get>
std::optional<T> UniformBlocks(const QTextEdit* e, Get get) {
  const QTextCursor c = e->textCursor();
  const QTextDocument* d = e->document();
  const QTextBlock last = d->findBlock(c.selectionEnd());
  std::optional<T> found;
  for (QTextBlock b = d->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
    const T v = get(b.blockFormat());
    if (found && *found != v) return std::nullopt;
    found = v;
    // Tested after the read, so that the last paragraph counts too.
    if (b == last) break;
  }
  return found;
}

// Merging changes only the properties set in f, so making mixed text bold keeps each character's
// size and colour. textCursor() returns a copy, so the cursor is put back to carry the merged
// format over to the next character typed when nothing is selected.
void MergeChar(QTextEdit* e, const QTextCharFormat& f) {
  QTextCursor c = e->textCursor();
  c.mergeCharFormat(f);
  e->setTextCursor(c);
}

void MergeBlock(QTextEdit* e, const QTextBlockFormat& f) {
  QTextCursor c = e->textCursor();
  c.mergeBlockFormat(f);
  e->setTextCursor(c);
}

bool SwitchOf(const QTextCharFormat& f, RichSwitch which) {
  switch (which) {
    // Any weight from DemiBold up reads as bold, although SetSwitch writes only Bold or Normal.
    case RichSwitch::Bold: return f.fontWeight() >= QFont::DemiBold;
    case RichSwitch::Italic: return f.fontItalic();
    case RichSwitch::Underline: return f.fontUnderline();
    case RichSwitch::StrikeOut: return f.fontStrikeOut();
    // A format that never had this property reads as false.
    case RichSwitch::Protected: return f.boolProperty(kProtectedProperty);
  }
  return false;
}

}  // namespace

std::optional<bool> RichSelection::Switch(const QTextEdit* e, RichSwitch which) {
  return Uniform<bool>(e, [which](const QTextCharFormat& f) { return SwitchOf(f, which); });
}

void RichSelection::SetSwitch(QTextEdit* e, RichSwitch which, bool on) {
  QTextCharFormat f;
  switch (which) {
    case RichSwitch::Bold: f.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
    case RichSwitch::Italic: f.setFontItalic(on); break;
    case RichSwitch::Underline: f.setFontUnderline(on); break;
    case RichSwitch::StrikeOut: f.setFontStrikeOut(on); break;
    case RichSwitch::Protected: f.setProperty(kProtectedProperty, on); break;
  }
  MergeChar(e, f);
}

std::optional<QColor> RichSelection::Colour(const QTextEdit* e) {
  const QColor plain = e->palette().color(QPalette::Text);
  return Uniform<QColor>(e, [plain](const QTextCharFormat& f) {
    // Text without a colour of its own reads as the palette's text colour, so it counts as equal
    // to text set to that same colour explicitly.
    return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : plain;
  });
}

void RichSelection::SetColour(QTextEdit* e, const QColor& c) {
  QTextCharFormat f;
  f.setForeground(c);
  MergeChar(e, f);
}

std::optional<QString> RichSelection::FontName(const QTextEdit* e) {
  const QString plain = e->font().family();
  return Uniform<QString>(e, [plain](const QTextCharFormat& f) {
    // Only the first family of the list is compared; a format without a list takes the widget's
    // family.
    return f.fontFamilies().toStringList().value(0, plain);
  });
}

void RichSelection::SetFontName(QTextEdit* e, const QString& name) {
  QTextCharFormat f;
  f.setFontFamilies(QStringList{name});
  MergeChar(e, f);
}

std::optional<double> RichSelection::FontSize(const QTextEdit* e) {
  const double plain = e->font().pointSizeF();
  return Uniform<double>(e, [plain](const QTextCharFormat& f) {
    // Qt gives 0 for a format without a point size, which stands here for the widget's own size.
    return f.fontPointSize() > 0 ? f.fontPointSize() : plain;
  });
}

void RichSelection::SetFontSize(QTextEdit* e, double points) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused along with
  // zero, negative sizes and sizes above 1638. The selection then keeps its size.
  if (!(points > 0 && points <= 1638)) return;
  QTextCharFormat f;
  f.setFontPointSize(points);
  MergeChar(e, f);
}

std::optional<int> RichSelection::Alignment(const QTextEdit* e) {
  return UniformBlocks<int>(e, [](const QTextBlockFormat& f) {
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    // Justified text and paragraphs without an alignment read as 0, the same as left.
    return a & Qt::AlignHCenter ? 2 : a & Qt::AlignRight ? 1 : 0;
  });
}

void RichSelection::SetAlignment(QTextEdit* e, int alignment) {
  QTextBlockFormat f;
  f.setAlignment(alignment == 2 ? Qt::AlignHCenter : alignment == 1 ? Qt::AlignRight : Qt::AlignLeft);
  MergeBlock(e, f);
}

std::optional<double> RichSelection::Indent(const QTextEdit* e, bool right) {
  return UniformBlocks<double>(e, [right](const QTextBlockFormat& f) { return right ? f.rightMargin() : f.leftMargin(); });
}

void RichSelection::SetIndent(QTextEdit* e, bool right, double pixels) {
  QTextBlockFormat f;
  if (right) f.setRightMargin(pixels);
  else f.setLeftMargin(pixels);
  MergeBlock(e, f);
}

// ------------------------------------------------------------------ addresses

namespace {

// Only what the box shows changes: the marks are the layout's, not the text's.
class AddressHighlighter : public QSyntaxHighlighter {
 public:
  explicit AddressHighlighter(QTextDocument* d) : QSyntaxHighlighter(d) {
    // SetAddressColouring finds the highlighter by this name, so the two strings must stay equal.
    setObjectName(QStringLiteral("address-colouring"));
    mark_.setForeground(QColor(0, 0, 255));
    mark_.setFontUnderline(true);
  }

 protected:
  // Qt calls this for a block whenever it needs new marks; a match cannot run over into the next
  // block.
  void highlightBlock(const QString& text) override {
    static const QRegularExpression address(
        QStringLiteral(R"((?:https?|ftp|file|news|telnet|gopher)://[^\s<>"]+|mailto:[^\s<>"]+|www\.[^\s<>"]+)"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = address.globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      setFormat(int(m.capturedStart()), int(m.capturedLength()), mark_);
    }
  }

 private:
  QTextCharFormat mark_;
};

}  // namespace

void SetAddressColouring(QTextEdit* e, bool on) {
  // The document's child is the only record that colouring is on. Looking it up first makes a
  // repeated call with the same value do nothing, where a second highlighter would otherwise be
  // added.
  auto* current = e->document()->findChild<QSyntaxHighlighter*>(QStringLiteral("address-colouring"),
                                                                 Qt::FindDirectChildrenOnly);
  // the marks change no text: the box reports no change for them
  const QSignalBlocker quiet(e);
  if (on && !current) (new AddressHighlighter(e->document()))->rehighlight();  // the whole text now, not at the next pump
  // Deleting the highlighter also takes its marks off the layout. If colouring stays on, the
  // document owns it and frees it at its own end.
  if (!on && current) delete current;
}

}  // namespace kiv
