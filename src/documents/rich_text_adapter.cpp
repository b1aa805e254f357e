#include "documents/rich_text_adapter.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

namespace tenvora {
namespace {

using richtext::Alignment;
using richtext::RunFormat;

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
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    richtext::Paragraph paragraph;
    paragraph.alignment = FromQt(block.blockFormat().alignment());
    paragraph.mark_format = FromQt(block.charFormat(), default_font);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid() || fragment.text().isEmpty()) continue;
      QString text = fragment.text();
      text.replace(QChar::LineSeparator, QLatin1Char('\n'));
      richtext::TextRun run{text.toStdString(), FromQt(fragment.charFormat(), default_font)};
      // Fragments can differ in what the letter does not keep; such neighbours are one run.
      if (!paragraph.runs.empty() && paragraph.runs.back().format == run.format) {
        paragraph.runs.back().text += run.text;
      } else {
        paragraph.runs.push_back(std::move(run));
      }
    }
    styled.paragraphs.push_back(std::move(paragraph));
  }
  return styled;
}

void SetStyledDocument(QTextDocument& document, const richtext::StyledDocument& styled) {
  document.clear();
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  bool first = true;
  for (const richtext::Paragraph& paragraph : styled.paragraphs) {
    QTextBlockFormat block_format;
    block_format.setAlignment(ToQt(paragraph.alignment));
    const QTextCharFormat mark = ToQt(paragraph.mark_format);
    if (first) {
      cursor.setBlockFormat(block_format);
      cursor.setBlockCharFormat(mark);
      first = false;
    } else {
      cursor.insertBlock(block_format, mark);
    }
    for (const richtext::TextRun& run : paragraph.runs) {
      QString text = QString::fromStdString(run.text);
      text.replace(QLatin1Char('\n'), QChar::LineSeparator);
      cursor.insertText(text, ToQt(run.format));
    }
  }
  cursor.endEditBlock();
}

}  // namespace tenvora
