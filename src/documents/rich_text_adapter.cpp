/*
 * Converts letters between a Qt QTextDocument and richtext::StyledDocument in both directions.
 * ToStyledDocument walks blocks and their fragments: each fragment becomes a run, and each block
 * ends a paragraph with its alignment and block character format. SetStyledDocument rebuilds a
 * QTextDocument from paragraphs and runs, converting each interned format once into a table
 * indexed by format id. Line breaks inside a paragraph are '\n' in the model and
 * QChar::LineSeparator in Qt. Only font family, size, bold, italic, underline, strike-out and
 * foreground colour cross between the two.
 */
#include "documents/rich_text_adapter.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <vector>

namespace tenvora {
namespace {

using richtext::Alignment;
using richtext::RunFormat;

// Center is tested before justify and right. Any mask without those bits, including one with no
// horizontal flag, maps to kLeft.
Alignment FromQt(Qt::Alignment alignment) {
  if (alignment & Qt::AlignHCenter) return Alignment::kCenter;
  if (alignment & Qt::AlignJustify) return Alignment::kJustify;
  if (alignment & (Qt::AlignRight | Qt::AlignTrailing)) return Alignment::kRight;
  return Alignment::kLeft;
}

Qt::Alignment ToQt(Alignment alignment) {
  switch (alignment) {
    case Alignment::kCenter:
      return Qt::AlignHCenter;
    case Alignment::kRight:
      return Qt::AlignRight;
    case Alignment::kJustify:
      return Qt::AlignJustify;
    case Alignment::kLeft:
      break;
  }
  return Qt::AlignLeft;
}

// resolve fills attributes the fragment leaves unset from the document's default font. A size that
// is not positive, as with a pixel-sized font, falls back to the default's size. If that is not
// positive either, RunFormat's own default is kept. 10.25 points becomes lround(20.5), which is 21
// half points.
RunFormat FromQt(const QTextCharFormat& format, const QFont& default_font) {
  const QFont font = format.font().resolve(default_font);
  RunFormat run;
  run.font = font.family().toStdString();
  const double points = font.pointSizeF() > 0 ? font.pointSizeF() : default_font.pointSizeF();
  run.half_points =
      points > 0 ? static_cast<int>(std::lround(points * 2)) : RunFormat{}.half_points;
  run.bold = font.bold();
  run.italic = font.italic();
  run.underline = font.underline();
  run.strike = font.strikeOut();
  // A colour is stored only when the format sets a real brush, so "no colour" stays distinct from
  // black. Alpha is dropped.
  if (format.hasProperty(QTextFormat::ForegroundBrush) &&
      format.foreground().style() != Qt::NoBrush) {
    const QColor color = format.foreground().color();
    run.color = richtext::Color{static_cast<std::uint8_t>(color.red()),
                                static_cast<std::uint8_t>(color.green()),
                                static_cast<std::uint8_t>(color.blue())};
  }
  return run;
}

QTextCharFormat ToQt(const RunFormat& run) {
  QTextCharFormat format;
  // An empty family leaves the family unset, so Qt uses the document default. The size is halved
  // back: 21 half points is 10.5 points.
  if (!run.font.empty()) format.setFontFamilies({QString::fromStdString(run.font)});
  format.setFontPointSize(run.half_points / 2.0);
  format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(run.italic);
  format.setFontUnderline(run.underline);
  format.setFontStrikeOut(run.strike);
  if (run.color) format.setForeground(QColor(run.color->red, run.color->green, run.color->blue));
  return format;
}

}  // namespace

richtext::StyledDocument ToStyledDocument(const QTextDocument& document) {
  const QFont default_font = document.defaultFont();
  richtext::StyledDocument styled;
  // Empty fragments are skipped, but every block still ends a paragraph, so empty lines survive
  // with their mark format.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid() || fragment.text().isEmpty()) continue;
      QString text = fragment.text();
      text.replace(QChar::LineSeparator, QLatin1Char('\n'));
      // Fragments can differ in what the letter does not keep; such neighbours join into
      // one run as they are added.
      styled.AddText(text.toStdString(), FromQt(fragment.charFormat(), default_font));
    }
    styled.EndParagraph(FromQt(block.blockFormat().alignment()),
                        styled.Intern(FromQt(block.charFormat(), default_font)));
  }
  return styled;
}

void SetStyledDocument(QTextDocument& document, const richtext::StyledDocument& styled) {
  // A loaded letter is where editing starts, not a step to undo; keeping every insertion on
  // the undo stack would also cost more than the letter itself.
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  document.clear();
  std::vector<QTextCharFormat> formats;
  formats.reserve(styled.FormatCount());
  // Formats are converted once per id, so each run below takes its format by index instead of
  // converting it again.
  for (richtext::StyledDocument::FormatId id = 0; id < styled.FormatCount(); ++id) {
    formats.push_back(ToQt(styled.Format(id)));
  }
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  for (std::size_t p = 0; p < styled.ParagraphCount(); ++p) {
    QTextBlockFormat block_format;
    block_format.setAlignment(ToQt(styled.AlignmentOf(p)));
    const QTextCharFormat& mark = formats[styled.MarkFormatOf(p)];
    // A cleared document already holds one block, so the first paragraph formats that block. Each
    // later paragraph inserts a new block with its format and mark.
    if (p == 0) {
      cursor.setBlockFormat(block_format);
      cursor.setBlockCharFormat(mark);
    } else {
      cursor.insertBlock(block_format, mark);
    }
    for (std::size_t run = styled.FirstRun(p); run < styled.EndRun(p); ++run) {
      const std::string_view utf8 = styled.RunText(run);
      QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
      text.replace(QLatin1Char('\n'), QChar::LineSeparator);
      cursor.insertText(text, formats[styled.RunFormatOf(run)]);
    }
  }
  cursor.endEditBlock();
  // Restores whatever undo setting the document had before the load.
  document.setUndoRedoEnabled(undo);
}

}  // namespace tenvora
