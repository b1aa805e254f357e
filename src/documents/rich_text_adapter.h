#pragma once

#include "richtext/styled_text.h"

class QTextDocument;

namespace tenvora {

// Between the letter editor's QTextDocument and the styled paragraphs the RTF files are
// written from and read into. A block is a paragraph (its alignment, and the block's
// character format as the format of its mark); each fragment a run with its font family,
// size, bold, italic, underline, strikeout and colour, settings the fragment leaves unset
// coming from the document's default font. A line break inside a block (U+2028) is "\n".
richtext::StyledDocument ToStyledDocument(const QTextDocument& document);

// Replaces the document's whole content.
void SetStyledDocument(QTextDocument& document, const richtext::StyledDocument& styled);

}  // namespace tenvora
